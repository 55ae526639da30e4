/*
 * Writes real save files into a temporary folder and checks what the save list draws from them:
 * captions, party faces and play times. The slots form two columns, 440 apart, with rows 90 apart.
 * DrawSaveSlotContents draws captions and faces and returns false if a save fails validation;
 * DrawSaveSlotTimes draws the times separately.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/CLoadFile.h"
#include "menu/CMenuVqDX.h"
#include "menu/MenuTestSupport.h"
#include "menu/SaveSlotFiles.h"
#include "platform/WStr.h"
#include "support/BadSave.h"
#include "support/TempDir.h"

namespace {

using menutest::Drawn;

class SaveSlotListTest : public menutest::MenuFixture {
  protected:
    void SetUp() override {
        MenuFixture::SetUp();
        wstr::Copy(sys().programFolder, kPathUnits, dir.ProgramPath() + u"\\");
        const int party[kPartySlotCount] = {40, 41, 42, 43, 44};
        for (int k = 0; k < kPartySlotCount; ++k) vars().partyOrder[k] = party[k];
        view = std::make_unique<CMenuVqDX>();
    }
    // The live state written into slot s.
    void Save(int slot, uint32_t framesLow = 0, uint32_t framesHigh = 0) {
        // The play time is one frame count split into two 32-bit halves, and it is stored with the
        // save.
        sys().runtime.playFramesLow = framesLow;
        sys().runtime.playFramesHigh = framesHigh;
        const SaveSlotPath path = MakeSaveSlotPath(sys(), slot);
        ASSERT_TRUE(CLoadFile(&sys(), &world()).WriteSaveFile(wstr::View(path.units), slot));
    }
    void SetCaption(int line, const std::u16string& text) {
        SystemTextTable& t = world().GetTables().systemText;
        for (size_t i = 0; i < text.size(); ++i) t.Row(line)[i] = text[i];
        t.lengths[line] = static_cast<int>(text.size());
    }
    std::vector<Drawn> SpritesOf(int slot) {
        std::vector<Drawn> out;
        for (const Drawn& d : Sprites())
            if (d.slot == slot) out.push_back(d);
        return out;
    }
    // The play-time characters drawn at the time position of a slot.
    std::string TimeText(int slot) {
        const int x = 314 + 440 * (slot % 2), y = 60 + 90 * (slot / 2);
        std::string text;
        for (const Drawn& d : SpritesOf(6))
            if (d.y == y && d.x >= x && d.x < x + 100)
                text += static_cast<char>(d.srcY / 32 * 16 + d.srcX / 16);
        // Turns a sprite's source cell back into its character: cells are 16 wide and 32 high, 16
        // to a row. Source (16, 96) gives 3 x 16 + 1 = 49, the '1'.
        return text;
    }

    TempDir dir;
    std::unique_ptr<CMenuVqDX> view;
    CMenuVqDX& list() { return *view; }
};

// The captions do not depend on a save: slot 15 has no file and still shows its Z, at x 314 + 440
// and y 4 + 90 x 7 = 634. Faces are 48 apart by party slot, so the absent third member leaves a
// gap at x 1032.
TEST_F(SaveSlotListTest, CaptionsForEverySlotFacesOnlyForSavedOnes) {
    SetCaption(76, u"\u30BB1");
    SetCaption(91, u"Z");
    vars().absent[42] = 1;
    Save(3);
    ClearSprites();
    EXPECT_TRUE(list().DrawSaveSlotContents());
    const std::vector<Drawn> s = Sprites();
    GlyphCell se{u'\u30BB', 0, 0, 0};
    list().LocateGlyph(&se);
    const std::vector<Drawn> expected = {
        {se.slot, 314, 4, 25, 25, se.srcX, se.srcY, 25, 25, 0xFFFFFFFF},
        {424, 334, 4, 25, 25, 25 * 17, 25 * 0, 25, 25, 0xFFFFFFFF},    // '1' is index 17
        {424, 754, 634, 25, 25, 25 * 18, 25 * 2, 25, 25, 0xFFFFFFFF},  // 'Z' is index 58
        // Slot 3 (row 1, column 1): party slots 0, 1, 3, 4; character 42 is absent.
        {131, 936, 94, 32, 80, 0, 400, 32, 80, 0xFFFFFFFF},
        {131, 984, 94, 32, 80, 32, 400, 32, 80, 0xFFFFFFFF},
        {131, 1080, 94, 32, 80, 96, 400, 32, 80, 0xFFFFFFFF},
        {131, 1128, 94, 32, 80, 128, 400, 32, 80, 0xFFFFFFFF},
    };
    EXPECT_EQ(s, expected);
}

TEST_F(SaveSlotListTest, PlayTimesAreHoursMinutesSecondsCappedAt9999) {
    struct Case {
        uint32_t low, high;
        const char* shown;
    };
    // Sixty frames make a second and 216000 an hour: 223380 is 216000 + 2 x 3600 + 3 x 60, or
    // 1:2:3. Leftover frames are dropped, so 3599 shows 59 seconds. The value 2147483648 must be
    // read as unsigned, and a high half of 1 is already past the cap.
    const Case cases[] = {
        {223380, 0, "   1: 2: 3"},
        {0, 0, "   0: 0: 0"},
        {2159999940u, 0, "9999:59:59"},
        {2160000000u, 0, "9999:59:59"},
        {2147483648u, 0, "9942: 3:14"},
        {5, 1, "9999:59:59"},
        {216000u * 123 + 3599, 0, " 123: 0:59"},
    };
    for (const Case& c : cases) {
        Save(0, c.low, c.high);
        ClearSprites();
        list().DrawSaveSlotTimes();
        EXPECT_EQ(TimeText(0), c.shown) << c.low << " " << c.high;
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(SaveSlotListTest, ASlotFailingValidationIsEmptyAndTheOthersStillDraw) {
    Save(1, 3600);
    Save(2, 7200);
    PutWeaponPastTheItemTable(wstr::View(MakeSaveSlotPath(sys(), 2).units));  // fails validation
    Save(5, 60);
    ClearSprites();
    // The result is false for the one bad slot, yet drawing continues past it: slot 5 comes after
    // slot 2 and still gets its five faces.
    EXPECT_FALSE(list().DrawSaveSlotContents());
    const std::vector<Drawn> faces = SpritesOf(131);
    ASSERT_EQ(faces.size(), 10u);  // slots 1 and 5
    EXPECT_EQ(faces[0].y, 4);
    EXPECT_EQ(faces[5].y, 184);
    EXPECT_TRUE(boxes.empty());

    ClearSprites();
    list().DrawSaveSlotTimes();
    EXPECT_EQ(TimeText(1), "   0: 1: 0");
    EXPECT_EQ(TimeText(2), "");
    EXPECT_EQ(TimeText(5), "   0: 0: 1");
}

TEST_F(SaveSlotListTest, ADeletedSaveLosesItsTimeAndFacesButKeepsItsCaption) {
    SetCaption(77, u"B");
    Save(1, 3600);
    ClearSprites();
    list().DrawSaveSlotContents();
    list().DrawSaveSlotTimes();
    EXPECT_EQ(SpritesOf(131).size(), 5u);
    // File numbers are one above the slot, so save0002.dat is slot 1.
    std::filesystem::remove(dir / "save0002.dat");
    ClearSprites();
    // The times are drawn first here, so the time has to vanish without the contents having been
    // drawn again.
    list().DrawSaveSlotTimes();
    EXPECT_TRUE(list().DrawSaveSlotContents());
    const std::vector<Drawn> s = Sprites();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].x, 754);  // the caption of slot 1
}

}  // namespace
