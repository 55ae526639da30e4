// The generated folder read by the program's own readers: every file is found, no message
// shows, and the tables hold what the sources say.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/System.h"
#include "data/CLoadFile.h"
#include "data/MapSceneEntity.h"
#include "platform/MessageBox.h"
#include "platform/WStr.h"
#include "support/MessageLog.h"
#include "tools/DataFolder.h"

namespace {

// Each test gets its own world. The loaders from Loader() fill that world's tables, Row and Name
// turn table rows into strings to compare, and boxes collects the messages shown meanwhile.
class SampleReadBack : public ::testing::Test {
  protected:
    void SetUp() override { world = std::make_unique<MapSceneEntity>(); }

    static std::u16string Path(const std::u16string& rel) { return datafolder::ProgramPath(rel); }
    CLoadFile Loader() { return CLoadFile(&sys, world.get()); }
    GameTables& T() { return world->GetTables(); }
    SceneTables& S() { return world->GetSceneTables(); }

    template <class Table>
    std::u16string Row(const Table& t, int r) {
        // The row's stored length decides where the text ends. A negative length is raised to 0,
        // since as a string size it would become a huge count.
        return std::u16string(t.Row(r), std::max(0, t.lengths[r]));
    }
    static std::u16string Name(const FileNameList& l, int r) {
        // Names such as ogg\bgm_0000.ogg take 16 characters, so a bound of 17 leaves room for a
        // terminator.
        return std::u16string(wstr::View(l.rows[r], 17));
    }

    System sys;
    std::unique_ptr<MapSceneEntity> world;
    std::vector<testsupport::Box> boxes;
    // Declared after boxes because it is built on that vector; members are destroyed in reverse
    // order, so the vector outlives it.
    testsupport::RecordBoxes recordBoxes{boxes};
};

TEST_F(SampleReadBack, StartUpTablesLoadWithoutAMessage) {
    CLoadFile f = Loader();
    EXPECT_TRUE(f.ReadItemDescriptions(Path(u"sys\\item0001.txt")));
    EXPECT_TRUE(f.ReadMagicDescriptions(Path(u"sys\\magi0001.txt")));
    EXPECT_TRUE(f.ReadSoundList(Path(u"ogg\\ogg_0000.txt")));
    EXPECT_TRUE(f.ReadEventText(Path(u"scn\\talk0000.txt")));
    EXPECT_TRUE(f.ReadGraphicsList(Path(u"grp\\grp_0003.txt")));
    EXPECT_TRUE(f.ReadScenarioGraphicsList(Path(u"scn\\scn000_1.txt")));
    EXPECT_TRUE(f.ReadSharedGraphicsList(Path(u"scn\\scn000_2.txt")));
    EXPECT_TRUE(f.ReadItemNames(Path(u"sys\\item0000.txt")));
    EXPECT_TRUE(f.ReadMagicNames(Path(u"sys\\magi0000.txt")));
    EXPECT_TRUE(f.ReadMonsterNames(Path(u"sys\\mons0000.txt")));
    EXPECT_TRUE(f.ReadSystemText(Path(u"sys\\sys_0000.txt")));
    EXPECT_TRUE(f.ReadCharacterNames(Path(u"sys\\name0003.txt")));
    EXPECT_TRUE(boxes.empty()) << testing::PrintToString(boxes);

    EXPECT_EQ(Row(T().characterNames, 40), u"アルト");
    EXPECT_EQ(Row(T().characterNames, 44), u"セレス");
    EXPECT_EQ(Row(T().systemText, 1), u"アイテム");
    EXPECT_EQ(Row(T().systemText, 12), u"▼");
    EXPECT_EQ(Row(T().systemText, 91), u"ファイル１６");
    EXPECT_EQ(Row(T().itemNames, 1), u"やくそう");
    EXPECT_EQ(Row(T().magicNames, 1), u"いやし");
    EXPECT_EQ(Row(T().monsterNames, 1), u"ぷるぷる");
    // Event record 19 begins with its speaker's line.
    EXPECT_EQ(std::u16string(T().eventText.records[19], 6), u"町の若者\r\n");

    EXPECT_EQ(Name(S().soundList, 0), u"ogg\\bgm_0000.ogg");
    // Row 95 is the last named sound; row 96 must read back as an empty string.
    EXPECT_EQ(Name(S().soundList, 95), u"ogg\\se_00031.ogg");
    EXPECT_EQ(Name(S().soundList, 96), u"");
    EXPECT_EQ(Name(S().graphicsList, 2), u"grp\\title_sh.png");
    EXPECT_EQ(Name(S().graphicsList, 160), u"grp\\town_000.png");
    EXPECT_EQ(Name(S().graphicsList, 185), u"grp\\objs0000.png");
    EXPECT_EQ(Name(S().graphicsList, 423), u"grp\\blank000.png");
    // The glyph atlas rows stay empty.
    for (int r = 424; r < 544; ++r) ASSERT_EQ(Name(S().graphicsList, r), u"") << r;
    // Every row 0..423 names a file that exists.
    for (int r = 0; r < 424; ++r)
        EXPECT_TRUE(std::filesystem::exists(datafolder::Resolve(Name(S().graphicsList, r)))) << r;
}

TEST_F(SampleReadBack, EverySpellTheHeroesLearnIsNamedAndDescribed) {
    world->InitWorldData();
    CLoadFile f = Loader();
    ASSERT_TRUE(f.ReadMagicNames(Path(u"sys\\magi0000.txt")));
    ASSERT_TRUE(f.ReadMagicDescriptions(Path(u"sys\\magi0001.txt")));
    const auto records = datafolder::ReadBytes(datafolder::DataDir() / "sys/magi0001.dat");
    // 64 leading bytes and 121 records of 256 make 31040 bytes. Checking the size first keeps the
    // record lookups below in range for ids 0 to 120.
    ASSERT_EQ(records.size(), 64u + 121u * 256u);
    for (int c = 40; c <= 44; ++c) {
        const CharacterRecord& ch = world->GetCharacters()[c];
        // A learn list ends at its first zero id, or at the table size when it is full.
        for (int k = 0; k < kLearnTableSize && ch.learnMagic[k] != 0; ++k) {
            const int id = ch.learnMagic[k];
            EXPECT_GT(T().magicNames.lengths[id], 0) << "hero " << c << " magic " << id;
            // Descriptions sit one record after the id while names use the id itself: magic 1 has
            // its name in row 1 and its description in record 2. A record that opens with a
            // carriage return has an empty first line.
            EXPECT_NE(T().magicDescriptions.records[id + 1][0], u'\r') << "magic " << id;
            // The kind is the second byte of the record, so for magic 1 it is byte 64 + 256 + 1 =
            // 321.
            EXPECT_NE(records[64 + 256 * id + 1], 0) << "magic " << id << " has no kind";
        }
    }
}

TEST_F(SampleReadBack, Area901FileListNamesItsFiles) {
    CLoadFile f = Loader();
    ASSERT_TRUE(f.ReadScenarioFileList(Path(u"scn\\scn901_0.txt")));
    ASSERT_TRUE(f.ReadScenarioGraphicsList(Path(u"scn\\scn901_1.txt")));
    // Checked before the rows, so a message from either list is reported even when the files it
    // names exist.
    EXPECT_TRUE(boxes.empty());
    for (int r = 0; r < 10; ++r)
        EXPECT_TRUE(std::filesystem::exists(datafolder::Resolve(Name(S().scenarioFileList, r))))
            << r;
    // The area's own pictures are checked in rows 160 to 183, 24 in all, by resolving each name to
    // a file in the generated folder.
    for (int r = 160; r < 184; ++r)
        EXPECT_TRUE(std::filesystem::exists(datafolder::Resolve(Name(S().graphicsList, r)))) << r;
}

}  // namespace
