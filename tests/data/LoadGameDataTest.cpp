// The start-up data loader against the generated data folder and against
// broken copies of it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/System.h"
#include "audio/CXa2.h"
#include "audio/OggTrack.h"
#include "data/MapSceneEntity.h"
#include "data/MonsterTables.h"
#include "data/SoundEffectsAhead.h"
#include "platform/Audio.h"
#include "platform/FontRaster.h"
#include "platform/FontRasterTestSupport.h"
#include "platform/Gpu.h"
#include "platform/MessageBox.h"
#include "platform/WStr.h"
#include "render/CDx_Gr.h"
#include "render/CReSur.h"
#include "render/StepPrefetch.h"
#include "support/GameFixture.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// The tests share this folder, so a test that damages or removes a data file works on the
// duplicate that Copy() makes and leaves this one alone.
const fs::path kGenerated = fs::path(TAVO_BUILD_DIR) / "data";
// Starts with a space because Missing() appends it straight to the shown path.
constexpr char16_t kNotFound[] = u" ファイルが見つかりません";

using testsupport::Box;

// Row n of a file list of the data folder ("sys\name.ext" form).
std::u16string ListRow(const fs::path& file, int n) {
    std::ifstream f(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(f)), {});
    std::u16string text;
    // The list is UTF-16 with the low byte first, so the bytes 41 00 become u'A'. Reading starts
    // at index 2 to step over the byte order mark, and an odd byte at the end is dropped.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
        text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                      static_cast<unsigned char>(bytes[i + 1]) << 8);
    size_t start = 0;
    // Each pass moves start just past the next line end, so row 0 needs no pass. The list must
    // have at least n line ends.
    for (int row = 0; row < n; ++row) start = text.find(u"\r\n", start) + 2;
    // A last row without a line end still comes back whole: find gives npos and substr cuts the
    // length down to what is left.
    return text.substr(start, text.find(u"\r\n", start) - start);
}

// The name is taken by value so that its separators can be changed in place. "sys\name.ext"
// becomes sys/name.ext under the folder, which std::filesystem can open.
fs::path NativeIn(const fs::path& folder, std::u16string name) {
    for (char16_t& c : name)
        if (c == u'\\') c = u'/';
    return folder / wstr::ToUtf8(name);
}

// Leaves a game ready for LoadGameData with sound off and the generated folder selected. A test
// that needs another start calls Copy() or SoundOn() before it loads, since the loader takes both
// the folder and the sound mode from the system object.
class LoadGameDataTest : public ::testing::Test, public testsupport::GameFixture {
  protected:
    void SetUp() override {
        plat::SetAudioDevice(plat::AudioDevice::Loopback);
        ASSERT_TRUE(plat::AddFontFile(kTestFontPath));
        UseRecordingDevice();
        ASSERT_TRUE(theGame->graphics->GetDevice()->IsCreated());
        theGame->sound->AttachSystem(theGame->system);
        theGame->sound->MarkTracksClosed();
        rt().fontStyle = 1;
        rt().soundMode = kSoundOff;
        UseFolder(kGenerated);
    }
    void TearDown() override {
        // The audio device and the font are set through plat functions and not through the game
        // object, so they are put back here for the tests that follow.
        theGame->sound->Release();
        theGame->sound->CloseAllTracks();
        plat::RemoveFontFile(kTestFontPath);
        plat::SetAudioDevice(plat::AudioDevice::Default);
    }

    RuntimeState& rt() { return theGame->system->runtime; }
    MapSceneEntity& world() { return *theGame->mapScene; }
    void UseFolder(const fs::path& folder) {
        // The trailing backslash lets a name from a list be appended directly. The expected
        // messages are built from this same string, so they name the folder the loader was really
        // given.
        dataFolder = ProgramForm(folder) + u"\\";
        ASSERT_TRUE(wstr::Copy(theGame->system->dataFolder, kPathUnits, dataFolder));
    }
    // A copy of the generated folder this test may break.
    fs::path Copy() {
        const fs::path to = copyDir / "data";
        // Call this once per test: fs::copy has no overwrite option here and fails on files that
        // already exist.
        fs::copy(kGenerated, to, fs::copy_options::recursive);
        UseFolder(to);
        return to;
    }
    void SoundOn() {
        rt().soundMode = kSoundOgg;
        // The load skips the sounds when audioFailed is set, so a test of the sound step would
        // prove nothing without an engine. The next check makes sure there is one.
        ASSERT_TRUE(theGame->sound->Init());
        ASSERT_EQ(rt().audioFailed, 0);
    }
    // name is the backslash form from the lists, relative to the data folder, and not a native
    // path.
    Box Missing(const std::u16string& name) {
        return {ShownForm(dataFolder + name) + kNotFound, u"Message"};
    }

    // Files that tests set aside or prepare lie here beside the copied data folder, so fs::rename
    // can move them in and out of it within one directory tree.
    TempDir copyDir;
    gpu::Recording& rec = recording;
    std::u16string dataFolder;
};

TEST_F(LoadGameDataTest, GeneratedFolderLoadsEveryTable) {
    // These two start away from zero so that the zeros checked after the load show that it resets
    // them.
    rt().currentBgm = 5;
    world().GetVariables().scenarioNumber = 901;
    ASSERT_TRUE(theGame->LoadGameData());
    // boxes[0] is evaluated only when the check fails, which is when there is a first box to
    // print.
    EXPECT_TRUE(boxes.empty()) << boxes[0];

    const SceneTables& st = world().GetSceneTables();
    // The angles fit 256 steps to a turn: entry 64 is a quarter turn, where the sine is 1, and
    // entry 128 a half turn, where the cosine is -1.
    EXPECT_NEAR(st.SinTable[64], 1.0, 1e-12);
    EXPECT_NEAR(st.CosTable[128], -1.0, 1e-12);
    EXPECT_EQ(st.SinTable[0], 0.0);
    const GameTables& t = world().GetTables();
    for (int i = 0; i < kItemCount; ++i) ASSERT_EQ(t.items[i].id, i);
    for (int i = 0; i < kMagicCount; ++i) ASSERT_EQ(t.magic[i].id, i);
    // The threshold of a level is the sum of 2 x k x k over the levels k below it. Level 4 gives 2
    // + 8 + 18 = 28 and level 5 adds 32 to make 60. Levels 0 and 1 both need nothing.
    struct {
        int level, threshold;
    } const exp[] = {{0, 0},  {1, 0},    {2, 2},      {3, 10},     {4, 28},
                     {5, 60}, {10, 570}, {50, 80850}, {99, 637098}};
    for (auto e : exp) EXPECT_EQ(t.expTable.thresholds[e.level], e.threshold) << e.level;
    EXPECT_EQ(t.expTable.steps[99], 2 * 99 * 99);
    // The pairs are the edges of code ranges laid end to end. Index 95 is 0x20 + 95 = 0x7F, and
    // index 96 already jumps to 0x2160. The last range has 240 codes, 21488 to 21727, and the zero
    // after it ends the repertoire.
    struct {
        int index;
        char16_t code;
    } const glyphs[] = {{0, 0x20},       {95, 0x7F},      {96, 0x2160}, {496, 0x4E00},
                        {21488, 0xFF00}, {21727, 0xFFEF}, {21728, 0}};
    for (auto g : glyphs) EXPECT_EQ(t.GlyphRepertoire[g.index], g.code) << g.index;
    // Deriving monster 0 again from its parameters must give the same bytes as the record the load
    // left in the world.
    const MonsterStats derived = DeriveMonsterStats(world().GetVariables().monsterParams[0]);
    EXPECT_EQ(std::memcmp(&world().GetMonsterStats()[0], &derived, sizeof derived), 0);

    EXPECT_NE(t.itemNames.Row(1)[0], 0);
    EXPECT_NE(t.characterNames.Row(40)[0], 0);
    // Three list files share this one table: the first fills it from row 0, the second from row
    // 160 and the third from row 184. A non-zero first unit shows that the row was filled.
    EXPECT_NE(st.graphicsList.rows[0][0], 0);    // grp_0003
    EXPECT_NE(st.graphicsList.rows[160][0], 0);  // scn000_1
    EXPECT_NE(st.graphicsList.rows[184][0], 0);  // scn000_2
    EXPECT_EQ(st.soundList.rows[0][0], 0);       // sound off: no list read
    EXPECT_EQ(rt().currentBgm, 0);
    EXPECT_EQ(world().GetVariables().scenarioNumber, 0);
    EXPECT_EQ(world().GetVariables().previousScenario, 0);

    // The first load step: rows 0..9 and atlas page 0.
    EXPECT_EQ(loadStepCount, 1);
    for (int r = 0; r < 10; ++r) EXPECT_TRUE(theGame->graphics->HasTexture(r)) << r;
    // Slot 424 holds atlas page 0. The empty slots 10 and 425 show that the step stops after its
    // own rows and page.
    EXPECT_FALSE(theGame->graphics->HasTexture(10));
    EXPECT_TRUE(theGame->graphics->HasTexture(424));
    EXPECT_FALSE(theGame->graphics->HasTexture(425));
}

// Started before the data is read, the load-step worker's schedule is the
// loader's own, so the steps after the first go on being prepared.
TEST_F(LoadGameDataTest, TheScheduleStartedBeforeTheLoadCarriesOnPastTheFirstStep) {
    // The CReSur is a temporary that is gone after this statement. The schedule it starts is
    // reached through TheStepPrefetch(), so it outlives the object.
    CReSur().PrefetchBeforeLoad();
    ASSERT_EQ(TheStepPrefetch().FirstStep(), 0);
    ASSERT_TRUE(theGame->LoadGameData());
    EXPECT_TRUE(boxes.empty()) << boxes[0];
    EXPECT_EQ(loadStepCount, 1);
    // Still 0 after the load, so the loader kept the running schedule and did not begin another
    // one from a later step.
    EXPECT_EQ(TheStepPrefetch().FirstStep(), 0);
}

TEST_F(LoadGameDataTest, ItemAndMagicRecordsComeFromTheirBytes) {
    const fs::path data = Copy();
    // The file is a 64-byte header and then 256 bytes for each of 304 items, so record 5 starts at
    // byte 64 + 5 x 256 = 1344.
    std::vector<unsigned char> items(64 + 256 * 304, 0);
    unsigned char* rec5 = items.data() + 64 + 5 * 256;
    // Int 0 of a loaded record is its id, so byte n of this leading part lands in int n + 1. The
    // value 200 also shows that the byte is read unsigned, since a signed read would give -56.
    rec5[0] = 200;                    // target side
    rec5[9] = 2;                      // sell lock, int 10
    rec5[10] = 1;                     // consumable, int 11
    std::memset(rec5 + 16, 0xFF, 4);  // power -1
    // Low byte first: 45 23 01 00 reads as 0x12345.
    const unsigned char price[] = {0x45, 0x23, 0x01, 0x00};
    std::memcpy(rec5 + 20, price, 4);
    // Bytes 32 to 79 are one equip flag for each of 48 characters. The first and the last are set,
    // and byte 80 is the first one past them.
    rec5[32] = 1;  // character 0 may not equip it
    rec5[79] = 7;  // character 47
    rec5[80] = 9;  // not read
    copyDir.Write("data/sys/item0003.dat", items);
    // Only the length of a header, with no record behind it. The 0xAB filling would show up in the
    // checks below if header bytes were taken for record data.
    copyDir.Write("data/sys/magi0001.dat", std::vector<unsigned char>(64, 0xAB));
    ASSERT_TRUE(theGame->LoadGameData());

    const GameTables& t = world().GetTables();
    const int* ints = t.items[5].Ints();
    EXPECT_EQ(ints[1], 200);
    EXPECT_EQ(ints[10], 2);
    EXPECT_EQ(ints[11], 1);
    EXPECT_EQ(t.items[5].power, -1);
    EXPECT_EQ(t.items[5].price, 0x12345);
    EXPECT_EQ(t.items[5].equipForbidden[0], 1);
    EXPECT_EQ(t.items[5].equipForbidden[47], 7);
    // The first item, the one right after record 5 and the last one, so a shift in the record
    // position would show. Counting starts at 1 because int 0 holds the id.
    for (int i : {0, 6, 303})
        for (int k = 1; k < kItemRecordInts; ++k)
            ASSERT_EQ(t.items[i].Ints()[k], 0) << i << " " << k;
    // A 64-byte magic file: ids only.
    for (int m = 0; m < kMagicCount; ++m) {
        ASSERT_EQ(t.magic[m].id, m);
        for (int k = 1; k < kMagicRecordInts; ++k) ASSERT_EQ(t.magic[m].Ints()[k], 0);
    }
}

TEST_F(LoadGameDataTest, MissingFileEndsTheLoadWithItsMessages) {
    struct Case {
        // The same file twice: with a slash for the file system, and below it with a backslash as
        // the message shows it.
        const char* file;
        const char16_t* name;
        const char16_t* stepMessage;  // the loader's own box after the file's, if any
    };
    const Case cases[] = {
        {"sys/item0003.dat", u"sys\\item0003.dat", nullptr},
        {"sys/magi0001.dat", u"sys\\magi0001.dat", nullptr},
        {"sys/item0001.txt", u"sys\\item0001.txt", nullptr},
        {"scn/talk0000.txt", u"scn\\talk0000.txt", nullptr},
        {"grp/grp_0003.txt", u"grp\\grp_0003.txt", u"失敗しました。1"},
        {"scn/scn000_1.txt", u"scn\\scn000_1.txt", u"失敗しました。2"},
        {"scn/scn000_2.txt", u"scn\\scn000_2.txt", u"失敗しました。3"},
        {"sys/mons0000.txt", u"sys\\mons0000.txt", nullptr},
        {"sys/name0003.txt", u"sys\\name0003.txt", nullptr},
    };
    // One copy serves the whole table, because each case moves its file away and puts it back
    // before the next case.
    const fs::path data = Copy();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path kept = copyDir / "kept";
        fs::rename(data / c.file, kept);
        // Both the boxes and the step count pile up over loads, so they are cleared for each case.
        boxes.clear();
        loadStepCount = 0;
        EXPECT_FALSE(theGame->LoadGameData());
        // The order counts: the box for the file comes first, then the loader's own numbered box
        // for the three lists that have one.
        std::vector<Box> expected{Missing(c.name)};
        if (c.stepMessage) expected.push_back({c.stepMessage, u"Error"});
        EXPECT_EQ(boxes, expected);
        // A file missing here ends the load before the first load step is counted.
        EXPECT_EQ(loadStepCount, 0);
        fs::rename(kept, data / c.file);
    }
}

TEST_F(LoadGameDataTest, BadPictureFailsTheFirstLoadStep) {
    const fs::path data = Copy();
    // Row 3 is one of rows 0 to 9, which the first load step turns into textures. The name is read
    // from the list, so the test follows whatever picture the folder has there.
    const std::u16string row3 = ListRow(data / "grp" / "grp_0003.txt", 3);
    ASSERT_FALSE(row3.empty());
    // The file still exists but cannot be decoded, which leads to another message than a missing
    // file. The temporary stream is closed at the end of this statement, so the text is on disk
    // before the load.
    std::ofstream(NativeIn(data, row3), std::ios::binary | std::ios::trunc) << "not a picture";
    EXPECT_FALSE(theGame->LoadGameData());
    const std::vector<Box> expected{
        {ShownForm(dataFolder + row3) + u" PNG構造体を初期化出来ません", u"Message"},
        {u"失敗しました。4", u"Error"}};
    EXPECT_EQ(boxes, expected);
    EXPECT_EQ(loadStepCount, 0);
}

TEST_F(LoadGameDataTest, WithSoundOnEveryTrackOpensAndTheThreadRuns) {
    SoundOn();
    ASSERT_TRUE(theGame->LoadGameData());
    EXPECT_TRUE(boxes.empty()) << boxes[0];
    EXPECT_NE(world().GetSceneTables().soundList.rows[0][0], 0);
    EXPECT_TRUE(theGame->sound->bgmVoice != nullptr);
    // A joinable thread is one that was started and not yet joined.
    EXPECT_TRUE(theGame->sound->streamThread.joinable());
    EXPECT_EQ(rt().currentBgm, 0);
}

TEST_F(LoadGameDataTest, MissingLoopFileEndsTheSoundStep) {
    const fs::path data = Copy();
    const std::u16string track17 = ListRow(data / "ogg" / "ogg_0000.txt", 17);
    ASSERT_FALSE(track17.empty());
    // The loop file's name is the full track name with .sli added, as in bgm_0010.ogg.sli. The
    // track itself stays in place, so only the loop file can stop the load.
    fs::remove(NativeIn(data, track17 + u".sli"));
    SoundOn();
    EXPECT_FALSE(theGame->LoadGameData());
    EXPECT_EQ(boxes, std::vector<Box>{Missing(track17 + u".sli")});
    EXPECT_FALSE(theGame->sound->streamThread.joinable());
    EXPECT_EQ(world().GetSceneTables().graphicsList.rows[0][0], 0);  // nothing after the sounds
}

TEST_F(LoadGameDataTest, SoundListIsReadOnlyWithTheEnginePresent) {
    const fs::path data = Copy();
    // The list stays away for both loads below. The first fails on it, and the second gets through
    // because it never asks for it.
    fs::remove(data / "ogg" / "ogg_0000.txt");
    SoundOn();
    EXPECT_FALSE(theGame->LoadGameData());
    EXPECT_EQ(boxes, std::vector<Box>{Missing(u"ogg\\ogg_0000.txt")});

    boxes.clear();
    loadStepCount = 0;
    // The sound mode is still Ogg, so this flag alone makes the loader leave the sounds out.
    rt().audioFailed = 1;  // no engine: the game runs silent
    EXPECT_TRUE(theGame->LoadGameData());
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(theGame->sound->streamThread.joinable());
}

TEST_F(LoadGameDataTest, SoundRowsOpenedTogetherReportAndEndAsIfOpenedOneByOne) {
    // Effects are rows 0..31, tracks 32..95; two faults in the middle rows, and
    // only the first row that fails speaks, as in a load that goes row by row.
    enum Fault { Damaged, NoLoopFile, Missing };
    // The row counts effects and tracks together: 32 + 17 is track 17.
    struct RowFault {
        int row;
        Fault fault;
    };
    // What a failed row leaves behind: either a message box, or text for the error output with box
    // false and no box text.
    struct Held {
        bool box;
        std::u16string boxText;  // after the data folder
        std::string error;
    };
    struct Case {
        const char* name;
        RowFault first, second;
        std::vector<Held> messages;
        int tracksOpen;  // tracks 0 .. tracksOpen - 1 stay open
    };
    const std::string notOgg = "Input does not appear to be an Ogg bitstream.\n";
    // How far a track got decides the count. A damaged track 17 never opens, which leaves tracks 0
    // to 16, so 17 of them. Track 10 without its loop file does open before the loop file is
    // missed, which leaves 11. A failing effect comes before the tracks, so none is open, and a
    // missing effect ends the load without a word.
    const Case cases[] = {
        {"damaged effect, then a track without its loop file",
         {5, Damaged},
         {32 + 17, NoLoopFile},
         {{false, u"", notOgg}},
         0},
        {"damaged track, then a track without its loop file",
         {32 + 17, Damaged},
         {32 + 40, NoLoopFile},
         {{false, u"", notOgg}},
         17},
        {"track without its loop file, then a damaged track",
         {32 + 10, NoLoopFile},
         {32 + 30, Damaged},
         {{true, u"ogg\\bgm_0010.ogg.sli ファイルが見つかりません", ""}},
         11},
        {"missing effect, then a damaged effect", {20, Missing}, {25, Damaged}, {}, 0},
    };
    const fs::path data = Copy();
    const fs::path kept = copyDir / "kept";
    fs::create_directory(kept);
    const fs::path list = data / "ogg" / "ogg_0000.txt";
    // The list holds the tracks from row 0 and the effects from row 64, the other way round from
    // the load order. Load row 5 is list row 69, and load row 49 is list row 17.
    auto fileOf = [&](int row) {
        return NativeIn(data, ListRow(list, row < kSeCount ? 64 + row : row - kSeCount));
    };
    auto apply = [&](const RowFault& f) {
        fs::path file = fileOf(f.row);
        if (f.fault == NoLoopFile) file += ".sli";
        // The file is saved before it is damaged or removed, under its own file name, so the two
        // faults of a case must concern files with different names.
        fs::copy_file(file, kept / file.filename(), fs::copy_options::overwrite_existing);
        if (f.fault == Damaged)
            std::ofstream(file, std::ios::binary | std::ios::trunc) << "not an ogg";
        else
            fs::remove(file);
    };
    // Finds the same path again through the list, which no case changes, and overwrites the
    // damaged file or brings back the removed one.
    auto undo = [&](const RowFault& f) {
        fs::path file = fileOf(f.row);
        if (f.fault == NoLoopFile) file += ".sli";
        fs::copy_file(kept / file.filename(), file, fs::copy_options::overwrite_existing);
    };
    SoundOn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        apply(c.first);
        apply(c.second);
        loadStepCount = 0;
        int loopStart[kMusicTrackCount];
        // -7 marks each loop start, so a track that was not opened can be seen to have kept its
        // old value.
        for (int t = 0; t < kMusicTrackCount; ++t) loopStart[t] = rt().loopStart[t] = -7;

        plat::HeldMessages held;
        bool loaded;
        {
            // While this object lives, messages are collected in held. The inner braces end its
            // life before the messages are read.
            plat::HoldMessages hold(held);
            loaded = theGame->LoadGameData();
        }
        EXPECT_FALSE(loaded);
        std::vector<plat::HeldMessages::Held> expected;
        // Only a box has a caption and the data folder in front of its text. An error line leaves
        // both strings empty.
        for (const Held& m : c.messages)
            expected.push_back({m.box, m.box ? ShownForm(dataFolder + m.boxText) : u"",
                                m.box ? u"Message" : u"", m.error});
        EXPECT_EQ(held.Messages(), expected);
        for (int t = 0; t < kMusicTrackCount; ++t) {
            EXPECT_EQ(oggTracks[t].isOpen, t < c.tracksOpen ? 1 : 0) << "track " << t;
            if (t >= c.tracksOpen) {
                EXPECT_EQ(rt().loopStart[t], loopStart[t]) << "track " << t;
            }
        }
        EXPECT_FALSE(theGame->sound->streamThread.joinable());
        EXPECT_EQ(world().GetSceneTables().graphicsList.rows[0][0], 0);

        // The sound object is used again by the next case, which must start with no track open for
        // its own count to be right.
        theGame->sound->CloseAllTracks();
        undo(c.first);
        undo(c.second);
    }
}

TEST_F(LoadGameDataTest, AnEffectReadAheadIsTakenOnlyForTheSameFileUnchanged) {
    const fs::path data = Copy();
    SoundOn();
    // The full path in the program's own form, as Take and ReadSe get it. Effect n is list row 64
    // + n.
    auto effectPath = [&](int n) {
        return dataFolder + ListRow(data / "ogg" / "ogg_0000.txt", 64 + n);
    };
    // A separate object and not the shared one the loader uses, so each Take can be tried by
    // itself.
    SoundEffectsAhead ahead;
    ahead.Begin(*theGame->system);
    // The reading must be over before the file is replaced, or effect 7 might be read in its new
    // form and would then count as unchanged.
    ahead.Wait();
    // Effect 7's file replaced by effect 8's after it was read.
    const fs::path file7 = NativeIn(data, ListRow(data / "ogg" / "ogg_0000.txt", 64 + 7));
    fs::copy_file(NativeIn(data, ListRow(data / "ogg" / "ogg_0000.txt", 64 + 8)),
                  copyDir / "new.ogg");
    fs::rename(copyDir / "new.ogg", file7);

    SeRead taken, direct;
    ASSERT_TRUE(ahead.Take(3, effectPath(3), kSoundOgg, taken));
    ASSERT_TRUE(CXa2::ReadSe(effectPath(3), kSoundOgg, direct));
    // The sizes must agree before the contents are compared, because memcmp below uses one size
    // for both buffers.
    ASSERT_EQ(taken.bytes, direct.bytes);
    EXPECT_EQ(std::memcmp(taken.data.get(), direct.data.get(), direct.bytes), 0);
    EXPECT_EQ(taken.flags, direct.flags);
    EXPECT_FALSE(ahead.Take(3, effectPath(3), kSoundOgg, taken));   // taken once
    EXPECT_FALSE(ahead.Take(7, effectPath(7), kSoundOgg, taken));   // changed
    EXPECT_FALSE(ahead.Take(4, effectPath(5), kSoundOgg, taken));   // another file
    EXPECT_FALSE(ahead.Take(4, effectPath(4), kSoundWave, taken));  // another mode
    // The two refusals above did not use effect 4 up: it is still handed out when path and mode
    // match.
    EXPECT_TRUE(ahead.Take(4, effectPath(4), kSoundOgg, taken));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(LoadGameDataTest, AnEffectDamagedAfterItWasReadAheadFailsTheLoadAsARowByRowLoad) {
    const fs::path data = Copy();
    SoundOn();
    // Begin gets the system object, so it has to follow Copy() and SoundOn(), which set the folder
    // and the sound mode there. This is the shared object, the one the loader takes effects from.
    TheSoundEffectsAhead().Begin(*theGame->system);
    TheSoundEffectsAhead().Wait();
    const fs::path file5 = NativeIn(data, ListRow(data / "ogg" / "ogg_0000.txt", 64 + 5));
    std::ofstream(copyDir / "bad.ogg", std::ios::binary) << "not an ogg";
    fs::rename(copyDir / "bad.ogg", file5);
    plat::HeldMessages held;
    bool loaded;
    {
        plat::HoldMessages hold(held);
        loaded = theGame->LoadGameData();
    }
    EXPECT_FALSE(loaded);
    const std::vector<plat::HeldMessages::Held> expected{
        {false, u"", u"", "Input does not appear to be an Ogg bitstream.\n"}};
    EXPECT_EQ(held.Messages(), expected);
    // Effect 4 has its voice and effect 6 has none, so the load went up to the damaged effect 5
    // and stopped there, although later effects had been read ahead.
    EXPECT_TRUE(theGame->sound->seVoices[4] != nullptr);
    EXPECT_TRUE(theGame->sound->seVoices[6] == nullptr);
}

}  // namespace
