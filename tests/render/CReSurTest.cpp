// The texture load steps on the recording device: which rows and pages each
// step loads, the leader's sheet, the reload of changed rows and the textures
// brought back after a device re-creation.
#include "render/CReSur.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/System.h"
#include "data/MapSceneEntity.h"
#include "platform/FontRaster.h"
#include "platform/FontRasterTestSupport.h"
#include "platform/Gpu.h"
#include "platform/MessageBox.h"
#include "platform/WStr.h"
#include "render/CDx_Gr.h"
#include "render/CLoadTex.h"
#include "render/DecodedImages.h"
#include "render/StepPrefetch.h"
#include "support/GameFixture.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

constexpr int kLeaderSlot = 184;
constexpr int kAtlas = 424;
constexpr int kHero = 40;

class CReSurTest : public ::testing::Test, public testsupport::GameFixture {
  protected:
    void SetUp() override {
        const fs::path grp = fs::path(TAVO_BUILD_DIR) / "data" / "grp";
        for (const char* name : {"a.png", "null0000.png"})
            fs::copy_file(grp / "blank000.png", dir / name);
        fs::copy_file(grp / "hero0041.png", dir / "b.png");
        fs::copy_file(grp / "hero0042.png", dir / "c.png");

        UseRecordingDevice();
        ASSERT_TRUE(gr().GetDevice()->IsCreated());
        ASSERT_TRUE(plat::AddFontFile(kTestFontPath));
        ASSERT_TRUE(wstr::Copy(sys().dataFolder, kPathUnits, dir.ProgramPath()));
        sys().runtime.fontStyle = 1;
        vars().loadPending = 1;
        vars().partyCount = 1;
        vars().partyOrder[0] = kHero;
        vars().absent[kHero] = 0;
        for (int r = 0; r < 424; ++r) Name(r, u"a.png");
        Name(24 + kHero, u"b.png");
    }
    void TearDown() override { plat::RemoveFontFile(kTestFontPath); }

    System& sys() { return *theGame->system; }
    GameVariables& vars() { return theGame->mapScene->GetVariables(); }
    SceneTables& tables() { return theGame->mapScene->GetSceneTables(); }
    CDx_Gr& gr() { return *theGame->graphics; }
    void Name(int row, std::u16string_view name) {
        char16_t* units = tables().graphicsList.rows[row];
        std::fill(units, units + kFileListRowUnits, 0);
        std::copy(name.begin(), name.end(), units);
    }
    std::u16string Loaded(int row) {
        return std::u16string(wstr::View(tables().loadedGraphics.rows[row], kFileNameUnits));
    }
    void ReleaseEverything() {
        for (int s = 0; s < texslot::kSlotCount; ++s) gr().ReleaseTexture(s);
    }
    std::set<int> Held() {
        std::set<int> held;
        for (int s = 0; s < texslot::kSlotCount; ++s)
            if (gr().HasTexture(s)) held.insert(s);
        return held;
    }
    const std::vector<uint8_t>& Texels(int slot) { return rec.slots[slot]->texels; }
    // The slots one step fills, on a device emptied before it.
    std::set<int> StepLoads(int kind, bool expectOk = true) {
        ReleaseEverything();
        EXPECT_EQ(CReSur().LoadStep(kind), expectOk);
        return Held();
    }

    TempDir dir;
    gpu::Recording& rec = recording;
};

std::set<int> Range(int first, int last, std::set<int> extra = {}) {
    for (int r = first; r <= last; ++r) extra.insert(r);
    return extra;
}

TEST_F(CReSurTest, StartupScheduleLoadsTenRowsAndOnePagePerStep) {
    Name(13, u"null0000.png");
    for (int s = 0; s < 96; ++s) {
        std::set<int> expected{kAtlas + s, kLeaderSlot};
        if (s < 42) expected = Range(10 * s, 10 * s + 9, expected);
        if (s == 42) expected = Range(420, 423, expected);
        if (s == 1) expected.erase(13);
        ASSERT_EQ(StepLoads(0), expected) << "step " << s;
        ASSERT_EQ(loadStepCount, s + 1);
        ASSERT_EQ(vars().loadPending, 1);
    }
    // The call after the last step only ends the load.
    EXPECT_EQ(StepLoads(0), std::set<int>{});
    EXPECT_EQ(vars().loadPending, 0);
    EXPECT_EQ(loadStepCount, 96);
    EXPECT_EQ(Loaded(13), u"");
    EXPECT_TRUE(boxes.empty());

    // A later return to the title finds the schedule done.
    vars().loadPending = 1;
    EXPECT_EQ(StepLoads(0), std::set<int>{});
    EXPECT_EQ(vars().loadPending, 0);
}

TEST_F(CReSurTest, FirstStepPutsTheRenderedAsciiPagesOverRows6And7) {
    ASSERT_TRUE(CReSur().LoadStep(0));
    ASSERT_TRUE(gr().HasTexture(5) && gr().HasTexture(6) && gr().HasTexture(7));
    EXPECT_NE(Texels(6), Texels(5));  // all three rows name the same image
    EXPECT_NE(Texels(7), Texels(5));
    EXPECT_NE(Texels(7), Texels(6));
    EXPECT_EQ(Loaded(6), u"a.png");
}

TEST_F(CReSurTest, FailedImageEndsTheStepWithoutAdvancing) {
    Name(3, u"missing.png");
    EXPECT_EQ(StepLoads(0, false), Range(0, 2));
    EXPECT_EQ(loadStepCount, 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, ShownForm(dir / "missing.png") + u" ファイルが見つかりません");
    EXPECT_EQ(boxes[0].caption, u"Message");
}

TEST_F(CReSurTest, LeaderSheetIsTheFirstPresentMembersMapSheet) {
    Name(24 + 41, u"c.png");
    vars().partyCount = 3;
    vars().partyOrder[0] = 40;
    vars().partyOrder[1] = 41;
    vars().partyOrder[2] = 42;
    vars().absent[40] = 1;
    ASSERT_TRUE(CReSur().ReloadLeaderSheet());
    EXPECT_EQ(Loaded(kLeaderSlot), u"c.png");
    ASSERT_TRUE(gr().HasTexture(kLeaderSlot));
    CLoadTex direct(&gr());
    ASSERT_TRUE(direct.LoadPngTexture(1000, dir.ProgramPath("c.png")));
    ASSERT_TRUE(direct.LoadPngTexture(1001, dir.ProgramPath("b.png")));
    EXPECT_EQ(Texels(kLeaderSlot), Texels(1000));
    EXPECT_NE(Texels(kLeaderSlot), Texels(1001));
}

TEST_F(CReSurTest, WithNobodyPresentTheLeaderSheetStaysAsItWas) {
    vars().absent[kHero] = 1;
    std::vector<uint16_t> texels(512 * 512, 0x1234);
    ASSERT_TRUE(gr().GetDevice()->CreateTexture(kLeaderSlot, gpu::Format::B5G5R5A1, 512, 512,
                                                texels.data()));
    const std::vector<uint8_t> before = Texels(kLeaderSlot);
    EXPECT_TRUE(CReSur().ReloadLeaderSheet());
    EXPECT_EQ(Texels(kLeaderSlot), before);
    EXPECT_EQ(Loaded(kLeaderSlot), u"");
}

TEST_F(CReSurTest, ScenarioReloadReplacesOnlyRowsWhoseNamesChanged) {
    vars().loadPending = 0;
    tables().loadedGraphics = tables().graphicsList;
    EXPECT_EQ(StepLoads(2), std::set<int>{kLeaderSlot});  // same names: the leader only
    EXPECT_EQ(StepLoads(3), std::set<int>{kLeaderSlot});

    Name(165, u"b.png");
    Name(170, u"null0000.png");  // loaded like any other name here
    Name(300, u"c.png");
    Name(430, u"c.png");  // an atlas row: never loaded
    EXPECT_EQ(StepLoads(2), (std::set<int>{165, 170, kLeaderSlot}));
    EXPECT_EQ(StepLoads(3), (std::set<int>{300, kLeaderSlot}));
    EXPECT_EQ(Loaded(300), u"c.png");
    EXPECT_EQ(Loaded(430), u"");
    // The leader's own row now differs from slot 184's name, so a shared reload redoes it.
    EXPECT_EQ(StepLoads(2), std::set<int>{kLeaderSlot});
    EXPECT_TRUE(boxes.empty());
}

TEST_F(CReSurTest, AfterDeviceRecreationEveryHeldTextureComesBack) {
    for (int s = 0; s < 3; ++s) ASSERT_TRUE(CReSur().LoadStep(0));
    vars().loadPending = 0;
    Name(165, u"c.png");
    ASSERT_TRUE(CReSur().LoadStep(2));
    std::map<int, std::vector<uint8_t>> before;
    for (int s : Held()) before[s] = Texels(s);
    ASSERT_TRUE(before.count(6) && before.count(kAtlas + 2) && before.count(165) &&
                before.count(kLeaderSlot));

    gr().ReleaseAll();
    gr().ResetPointers();
    ASSERT_GE(gr().InitDevice(), 0);
    ASSERT_TRUE(Held().empty());
    vars().loadPending = 1;
    CReSur view;
    ASSERT_TRUE(view.ReloadHeldTextures());
    ASSERT_TRUE(view.LoadStep(0));
    // Everything held before is back, texel for texel; the schedule carried on
    // from where it was with step 3.
    std::set<int> expected = Range(30, 39, {kAtlas + 3});
    for (auto& [slot, texels] : before) {
        expected.insert(slot);
        ASSERT_TRUE(gr().HasTexture(slot)) << slot;
        EXPECT_TRUE(Texels(slot) == texels) << slot;
    }
    EXPECT_EQ(Held(), expected);
    EXPECT_EQ(loadStepCount, 4);
}

TEST_F(CReSurTest, TheLeaderSheetIsMadeAgainOnlyWhenTheLeaderOrTheSlotChanged) {
    Name(24 + 41, u"c.png");
    vars().partyCount = 2;
    vars().partyOrder[1] = 41;
    CLoadTex direct(&gr());
    ASSERT_TRUE(direct.LoadPngTexture(1000, dir.ProgramPath("b.png")));
    ASSERT_TRUE(direct.LoadPngTexture(1001, dir.ProgramPath("c.png")));
    // 1 when the call made slot 184's texture anew: a mark put on the old one is gone.
    const auto makes = [this] {
        gpu::RecordedTexture* old = rec.slots[kLeaderSlot].get();
        if (old) old->width = -1;
        EXPECT_TRUE(CReSur().ReloadLeaderSheet());
        return rec.slots[kLeaderSlot] && rec.slots[kLeaderSlot]->width == -1 ? 0 : 1;
    };
    makes();
    EXPECT_EQ(makes(), 0);  // the slot still holds the leader's sheet
    EXPECT_EQ(Texels(kLeaderSlot), Texels(1000));

    vars().absent[kHero] = 1;  // the leader changes: the new one's sheet
    EXPECT_EQ(makes(), 1);
    EXPECT_EQ(Loaded(kLeaderSlot), u"c.png");
    EXPECT_EQ(Texels(kLeaderSlot), Texels(1001));
    vars().absent[kHero] = 0;
    EXPECT_EQ(makes(), 1);
    EXPECT_EQ(Texels(kLeaderSlot), Texels(1000));

    gr().ReleaseTexture(kLeaderSlot);  // emptied, or overwritten by another load
    EXPECT_EQ(makes(), 1);
    ASSERT_TRUE(direct.LoadPngTexture(kLeaderSlot, dir.ProgramPath("a.png")));
    EXPECT_EQ(makes(), 1);
    EXPECT_EQ(Texels(kLeaderSlot), Texels(1000));
    gr().ReleaseAll();  // a new device holds nothing
    gr().ResetPointers();
    ASSERT_GE(gr().InitDevice(), 0);
    EXPECT_EQ(makes(), 1);
    EXPECT_EQ(makes(), 0);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(CReSurTest, AMissingLeaderSheetFailsEveryTimeItIsAskedFor) {
    Name(24 + kHero, u"missing.png");
    EXPECT_FALSE(CReSur().ReloadLeaderSheet());
    EXPECT_FALSE(CReSur().ReloadLeaderSheet());
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_FALSE(gr().HasTexture(kLeaderSlot));
    Name(24 + kHero, u"b.png");
    EXPECT_TRUE(CReSur().ReloadLeaderSheet());
    EXPECT_TRUE(gr().HasTexture(kLeaderSlot));
}

TEST_F(CReSurTest, RowsNamingOneFileShareOneDecode) {
    ASSERT_TRUE(CReSur().LoadStep(0));
    EXPECT_EQ(rec.shares, 9);  // rows 1..9 hold row 0's texture
    const std::vector<uint8_t> blank = Texels(0);
    // Every later row naming a.png is made from the image decoded for row 0,
    // and so is everything brought back after a device re-creation.
    fs::remove(dir / "a.png");
    EXPECT_EQ(StepLoads(0), Range(10, 19, {kAtlas + 1, kLeaderSlot}));
    for (int r = 10; r <= 19; ++r) EXPECT_EQ(Texels(r), blank) << r;
    gr().ReleaseAll();
    gr().ResetPointers();
    ASSERT_GE(gr().InitDevice(), 0);
    ASSERT_TRUE(CReSur().ReloadHeldTextures());
    for (int r = 10; r <= 19; ++r) EXPECT_EQ(Texels(r), blank) << r;
    EXPECT_EQ(Texels(0), blank);
    EXPECT_TRUE(boxes.empty());
}

// Step 0 starts the worker on the steps after it; once it is past step 1,
// that step finds its images decoded and its page painted.
void PrefetchStep1() {
    ASSERT_TRUE(CReSur().LoadStep(0));
    TheStepPrefetch().WaitPast(1);
}

TEST_F(CReSurTest, StepsPreparedByTheWorkerMakeTheSameTexturesAsStepsThatDoItAll) {
    const char16_t* names[] = {u"b.png", u"c.png", u"a.png"};
    for (int r = 10; r <= 19; ++r) Name(r, names[r % 3]);
    PrefetchStep1();
    EXPECT_EQ(StepLoads(0), Range(10, 19, {kAtlas + 1, kLeaderSlot}));
    std::map<int, std::vector<uint8_t>> prepared;
    for (int s : Held()) prepared[s] = Texels(s);

    // The same step again with no worker and nothing decoded before it.
    TheStepPrefetch().Stop();
    TheDecodedImages().Clear();
    loadStepCount = 1;
    ASSERT_EQ(StepLoads(0), Range(10, 19, {kAtlas + 1, kLeaderSlot}));
    for (auto& [slot, texels] : prepared) EXPECT_TRUE(Texels(slot) == texels) << slot;
    EXPECT_NE(Texels(10), Texels(11));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(CReSurTest, AFailingRowOfAPreparedStepGivesTheMessageOfADirectLoad) {
    struct Case {
        int missingRow, damagedRow;
        int failingRow;
        const char16_t* reason;
    };
    const Case cases[] = {
        {13, 17, 13, u" ファイルが見つかりません"},
        {15, 12, 12, u" PNG構造体を初期化出来ません"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failingRow);
        loadStepCount = 0;
        boxes.clear();
        TheDecodedImages().Clear();
        Name(c.missingRow, u"gone.png");
        Name(c.damagedRow, u"damaged.png");
        std::ofstream(dir / "damaged.png", std::ios::binary | std::ios::trunc) << "not a picture";
        PrefetchStep1();
        EXPECT_TRUE(boxes.empty());  // the worker's failures are its own

        EXPECT_EQ(StepLoads(0, false), Range(10, c.failingRow - 1));
        const std::u16string name = c.failingRow == c.missingRow ? u"gone.png" : u"damaged.png";
        EXPECT_EQ(boxes, (std::vector<testsupport::Box>{
                             {ShownForm(dir / wstr::ToUtf8(name)) + c.reason, u"Message"}}));
        EXPECT_EQ(loadStepCount, 1);
        Name(c.missingRow, u"a.png");
        Name(c.damagedRow, u"a.png");
    }
}

TEST_F(CReSurTest, AFileChangedOrRemovedAfterTheWorkerReadItIsReadAgainByItsStep) {
    Name(12, u"d.png");
    Name(14, u"c.png");
    fs::copy_file(dir / "b.png", dir / "d.png");
    fs::copy_file(dir / "c.png", dir / "c2.png");
    PrefetchStep1();
    fs::rename(dir / "c2.png", dir / "d.png");  // d.png is now the picture of c.png
    ASSERT_EQ(StepLoads(0), Range(10, 19, {kAtlas + 1, kLeaderSlot}));
    EXPECT_EQ(Texels(12), Texels(14));

    loadStepCount = 0;
    Name(12, u"e.png");
    fs::copy_file(dir / "b.png", dir / "e.png");
    PrefetchStep1();
    fs::remove(dir / "e.png");
    EXPECT_EQ(StepLoads(0, false), Range(10, 11));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, ShownForm(dir / "e.png") + u" ファイルが見つかりません");
    EXPECT_EQ(loadStepCount, 1);
}

// The three graphics lists as the loader reads them (UTF-16 after a byte-order
// mark, one row a line): the base rows, the first scenario's and the shared ones.
void WriteGraphicsLists(const fs::path& folder, const std::vector<std::u16string>& rows) {
    struct {
        const char* file;
        int first, last;
    } const lists[] = {{"grp/grp_0003.txt", 0, 159},
                       {"scn/scn000_1.txt", 160, 183},
                       {"scn/scn000_2.txt", 184, 423}};
    for (const auto& list : lists) {
        std::u16string text = u"\uFEFF";
        for (int r = list.first; r <= list.last; ++r) text += rows[r] + u"\r\n";
        const fs::path file = folder / list.file;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(text.data()),
                   static_cast<std::streamsize>(text.size() * sizeof(char16_t)));
    }
}

// Started before the loader has read the lists, the worker prepares step 0 and
// the steps after it from the list files; the steps then make the textures a
// direct load makes. When the loader's rows are the files', the worker carries
// on past step 0; when one of them has changed since, it starts again at the
// step after step 0.
TEST_F(CReSurTest, AScheduleStartedBeforeTheLoaderGivesTheTexturesOfADirectLoad) {
    const char16_t* names[] = {u"b.png", u"c.png", u"a.png"};
    for (int changedRow : {-1, 14}) {
        SCOPED_TRACE(changedRow);
        std::vector<std::u16string> rows;
        for (int r = 0; r < 424; ++r) {
            Name(r, r < 20 ? names[r % 3] : u"a.png");
            rows.emplace_back(wstr::View(tables().graphicsList.rows[r], kFileNameUnits));
        }
        if (changedRow >= 0) rows[changedRow] = u"b.png";  // the loader reads a.png
        WriteGraphicsLists(dir.path(), rows);
        loadStepCount = 0;
        boxes.clear();
        TheStepPrefetch().Stop();
        TheDecodedImages().Clear();

        CReSur().PrefetchBeforeLoad();
        TheStepPrefetch().WaitPast(1);
        EXPECT_GT(TheDecodedImages().Count(), 0u);  // the worker read the lists written
        std::map<int, std::vector<uint8_t>> prepared;
        for (int step = 0; step < 2; ++step) {
            StepLoads(0);
            for (int s : Held()) prepared[s] = Texels(s);
        }
        EXPECT_EQ(loadStepCount, 2);
        EXPECT_EQ(TheStepPrefetch().FirstStep(), changedRow < 0 ? 0 : 1);

        TheStepPrefetch().Stop();
        TheDecodedImages().Clear();
        loadStepCount = 0;
        for (int step = 0; step < 2; ++step) {
            StepLoads(0);
            for (int s : Held()) EXPECT_TRUE(Texels(s) == prepared[s]) << s;
        }
        EXPECT_EQ(prepared.count(14), 1u);
        EXPECT_TRUE(boxes.empty());
    }
}

// A list file that cannot be read only leaves the loader to do the work, with
// no message before its own.
TEST_F(CReSurTest, AScheduleStartedBeforeTheLoaderWithoutAListFileSaysNothing) {
    CReSur().PrefetchBeforeLoad();
    EXPECT_TRUE(boxes.empty());
    ASSERT_TRUE(CReSur().LoadStep(0));
    EXPECT_EQ(loadStepCount, 1);
}

}  // namespace
