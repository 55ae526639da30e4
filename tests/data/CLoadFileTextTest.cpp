/*
 * Checks the readers of UTF-16LE text files: name tables, system text, descriptions, event text
 * and file lists. Each test writes a small file into its own directory, reads it with a new
 * CLoadFile and looks at the tables of the shared world. Many tests fill a row beforehand or read
 * twice, to show which units a reader writes and which it leaves. Lines that are too long, too
 * short or unfinished must not shift the rows that follow. Message boxes are recorded, so a failed
 * load can be told from a quiet one.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/CLoadFile.h"
#include "data/MapSceneEntity.h"
#include "platform/MessageBox.h"
#include "platform/WStr.h"
#include "support/MessageLog.h"
#include "support/ProgramForm.h"

namespace {

namespace fs = std::filesystem;

using testsupport::Box;

class CLoadFileTextTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test's name is part of the directory, so tests do not see each other's files.
        dir = fs::temp_directory_path() /
              ("tavo_text_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        world = std::make_unique<MapSceneEntity>();
    }
    void TearDown() override { fs::remove_all(dir); }

    // Writes a UTF-16LE file: order mark, then the units of text.
    std::u16string Write(const std::string& name, const std::u16string& text,
                         const std::u16string& lead = u"") {
        std::FILE* f = std::fopen((dir / name).c_str(), "wb");
        // The lead goes between the order mark and the text, for readers that skip two units
        // there.
        std::u16string all = u"\xFEFF" + lead + text;
        for (char16_t u : all) {
            // The low byte goes first, so the order mark FEFF is written as FF FE.
            std::fputc(u & 0xFF, f);
            std::fputc(u >> 8, f);
        }
        std::fclose(f);
        return ProgramPath(name);
    }
    std::u16string ProgramPath(const std::string& name) { return ProgramForm(dir / name); }
    // Each call makes a new loader, but all of them write into the same world, so the results of
    // several reads add up.
    CLoadFile Loader() { return CLoadFile(nullptr, world.get()); }
    GameTables& T() { return world->GetTables(); }
    SceneTables& S() { return world->GetSceneTables(); }

    fs::path dir;
    std::unique_ptr<MapSceneEntity> world;
    std::vector<Box> boxes;
    // Declared after boxes, which it refers to, so that it is also destroyed first.
    testsupport::RecordBoxes recordBoxes{boxes};
};

// Builds numbered lines that end in CR LF. The width counts the units before the line end:
// "ogg\t0" has 6, so a width of 16 adds ten underscores. A line already that long is not cut.
std::u16string Lines(int count, const std::u16string& stem, int width = 0) {
    std::u16string out;
    for (int i = 0; i < count; ++i) {
        std::u16string line = stem + wstr::FromUtf8(std::to_string(i));
        while (static_cast<int>(line.size()) < width) line += u'_';
        out += line + u"\r\n";
    }
    return out;
}

TEST_F(CLoadFileTextTest, NameRowsKeepTheirCrLfAndLength) {
    auto path = Write("name0003.txt", u"ABC\r\n\r\nDE\r\n");
    ASSERT_TRUE(Loader().ReadCharacterNames(path));
    const CharacterNameTable& t = T().characterNames;
    EXPECT_EQ(std::u16string(t.Row(0), 5), u"ABC\r\n");
    // The length leaves out the CR LF that the row itself keeps, so an empty line has length 0 but
    // still stores two units.
    EXPECT_EQ(t.lengths[0], 3);
    EXPECT_EQ(std::u16string(t.Row(1), 2), u"\r\n");
    EXPECT_EQ(t.lengths[1], 0);
    EXPECT_EQ(std::u16string(t.Row(2), 4), u"DE\r\n");
    EXPECT_EQ(t.lengths[2], 2);
    EXPECT_EQ(t.Row(3)[0], 0);  // past the end: as it was
    EXPECT_TRUE(boxes.empty());
}

// Rows 1..119; row 0 is never written.
TEST_F(CLoadFileTextTest, SystemTextOfFiftyLines) {
    auto path = Write("sys_0000.txt", Lines(50, u"t"));
    ASSERT_TRUE(Loader().ReadSystemText(path));
    const SystemTextTable& t = T().systemText;
    // The first line of the file goes to row 1, so 50 lines end at row 50.
    EXPECT_EQ(t.lengths[0], 0);
    EXPECT_EQ(t.Row(0)[0], 0);
    EXPECT_EQ(std::u16string(t.Row(1), 4), u"t0\r\n");
    EXPECT_EQ(std::u16string(t.Row(50), 5), u"t49\r\n");
    EXPECT_EQ(t.lengths[50], 3);
    for (int r = 51; r <= 119; ++r) {
        EXPECT_EQ(t.lengths[r], 0);
        EXPECT_EQ(t.Row(r)[0], 0);
    }
}

// W = 10: eight characters is the longest line; longer ones are cut to eight and
// the later names stay on their own rows.
TEST_F(CLoadFileTextTest, OverlongNameIsCutAndLaterRowsStay) {
    struct Case {
        std::u16string line;
        std::u16string stored;
    };
    for (const Case& k :
         {Case{u"ABCDEFGH", u"ABCDEFGH\r\n"}, Case{u"ABCDEFGHI", u"ABCDEFGH\r\n"},
          Case{u"ABCDEFGHIJ", u"ABCDEFGH\r\n"}, Case{u"ABCDEFGHIJKLMNOPQRSTU", u"ABCDEFGH\r\n"}}) {
        SCOPED_TRACE(wstr::ToUtf8(k.line));
        // Clears the rows of the case before, so that leftovers cannot pass for a correct read.
        world->InitWorldData();
        // The long line stands between short ones: if its surplus ran over, Next and Last would be
        // damaged or land on other rows.
        auto path = Write("name0003.txt", u"Zed\r\n" + k.line + u"\r\nNext\r\nLast\r\n");
        ASSERT_TRUE(Loader().ReadCharacterNames(path));
        const CharacterNameTable& t = T().characterNames;
        // Eight characters and the CR LF make up the 10 units of a full row.
        EXPECT_EQ(std::u16string(t.Row(1), 10), k.stored);
        EXPECT_EQ(t.lengths[1], 8);
        EXPECT_EQ(std::u16string(t.Row(2), 6), u"Next\r\n");
        EXPECT_EQ(t.lengths[2], 4);
        EXPECT_EQ(std::u16string(t.Row(3), 6), u"Last\r\n");
        EXPECT_EQ(t.lengths[3], 4);
        EXPECT_EQ(t.lengths[0], 3);
    }
}

TEST_F(CLoadFileTextTest, NameRowUnitsAfterTheLineKeepTheirContents) {
    ItemNameTable& t = T().itemNames;
    // Item names start at row 1. The line writes 4 units there, so 8 of the 12 marks must remain.
    for (int u = 0; u < 12; ++u) t.Row(1)[u] = u'x';
    auto path = Write("item0000.txt", u"ab\r\n");
    ASSERT_TRUE(Loader().ReadItemNames(path));
    EXPECT_EQ(std::u16string(t.Row(1), 12), u"ab\r\nxxxxxxxx");
    EXPECT_EQ(t.lengths[1], 2);
}

TEST_F(CLoadFileTextTest, LastLineWithoutLineEndKeepsItsOldLength) {
    MonsterNameTable& t = T().monsterNames;
    // A value the file could not give, since "two" has 3 characters. The length is stored only
    // when a line end is met, so the text arrives but the 5 stays.
    t.lengths[2] = 5;
    auto path = Write("mons0000.txt", u"one\r\ntwo");
    ASSERT_TRUE(Loader().ReadMonsterNames(path));
    EXPECT_EQ(std::u16string(t.Row(2), 3), u"two");
    EXPECT_EQ(t.lengths[2], 5);
}

std::u16string Record(const std::u16string& tag, int extraUnits = 0) {
    std::u16string r;
    // Six lines of tag and number make one record: tag a gives a0 to a5, each with CR LF, 24 units
    // in all.
    for (int l = 0; l < 6; ++l) r += tag + wstr::FromUtf8(std::to_string(l)) + u"\r\n";
    // The extra units go into the first line, after its number, so the record still has six line
    // ends.
    r.insert(tag.size() + 1, std::u16string(extraUnits, u'.'));
    return r;
}

TEST_F(CLoadFileTextTest, DescriptionRecordsEndAtTheirSixthLineEnd) {
    // The first two units after the order mark are skipped.
    auto path = Write("item0001.txt", Record(u"a") + Record(u"bb"), u"??");
    ASSERT_TRUE(Loader().ReadItemDescriptions(path));
    const auto& t = T().itemDescriptions;
    EXPECT_EQ(std::u16string(t.records[0], Record(u"a").size()), Record(u"a"));
    // The unit right after the record is still 0, so nothing of the next record was put here.
    EXPECT_EQ(t.records[0][Record(u"a").size()], 0);
    EXPECT_EQ(std::u16string(t.records[1], Record(u"bb").size()), Record(u"bb"));
    EXPECT_EQ(t.records[2][0], 0);
}

TEST_F(CLoadFileTextTest, LongDescriptionDoesNotSpillIntoTheNext) {
    // 6 lines of 4 units plus 900 make 924, more than a record holds. The reader must keep the
    // first kTextUnits and still go on to the sixth line end, or the next record would start in
    // the middle of this one.
    const std::u16string longRecord = Record(u"L", 900);
    auto path = Write("magi0001.txt", longRecord + Record(u"n"), u"??");
    ASSERT_TRUE(Loader().ReadMagicDescriptions(path));
    const auto& t = T().magicDescriptions;
    EXPECT_EQ(std::u16string(t.records[0], kTextUnits), longRecord.substr(0, kTextUnits));
    EXPECT_EQ(std::u16string(t.records[1], Record(u"n").size()), Record(u"n"));
}

TEST_F(CLoadFileTextTest, EventTextFillsRecordsInOrder) {
    std::u16string text;
    for (int r = 0; r < 3; ++r) text += Record(wstr::FromUtf8("e" + std::to_string(r)));
    auto path = Write("talk0000.txt", text, u"??");
    ASSERT_TRUE(Loader().ReadEventText(path));
    // This is tag e2 followed by line number 0, the first line of the third record.
    EXPECT_EQ(std::u16string(T().eventText.records[2], 5), u"e20\r\n");
    EXPECT_EQ(T().eventText.records[3][0], 0);
}

TEST_F(CLoadFileTextTest, SoundListOfNinetySixLines) {
    auto path = Write("ogg_0000.txt", Lines(96, u"ogg\\t", 16));
    ASSERT_TRUE(Loader().ReadSoundList(path));
    const FileNameList& l = S().soundList;
    EXPECT_EQ(std::u16string(l.rows[0]), u"ogg\\t0__________");
    EXPECT_EQ(std::u16string(l.rows[95]), u"ogg\\t95_________");
    // List rows do not keep the CR LF: the two units after the 16 of the name are 0.
    EXPECT_EQ(l.rows[95][16], 0);
    EXPECT_EQ(l.rows[95][17], 0);
    EXPECT_EQ(l.rows[96][0], 0);
}

TEST_F(CLoadFileTextTest, ListLinesOfOtherLengthsDoNotShiftLaterRows) {
    FileNameList& l = S().scenarioFileList;
    // The marks tell units that were set to 0 from units that were not touched.
    for (int u = 0; u < kFileListRowUnits; ++u) l.rows[1][u] = u'x';
    auto path = Write("scn901_0.txt",
                      u"map\\short.map\r\n"
                      u"actor\\name_is_far_too_long.txt\r\n" +
                          Lines(1, u"ok", 16));
    ASSERT_TRUE(Loader().ReadScenarioFileList(path));
    EXPECT_EQ(std::u16string(l.rows[0]), u"map\\short.map");
    // The name has 13 units; the rest of the 18 that a reader writes are filled with 0.
    for (int u = 13; u < 18; ++u) EXPECT_EQ(l.rows[0][u], 0);
    // Cut after 16 units, and the next line still goes to row 2.
    EXPECT_EQ(std::u16string(l.rows[1], 16), u"actor\\name_is_fa");
    EXPECT_EQ(l.rows[1][16], 0);
    EXPECT_EQ(l.rows[1][17], 0);
    EXPECT_EQ(l.rows[1][18], u'x');  // never written by a reader
    EXPECT_EQ(std::u16string(l.rows[2]), u"ok0_____________");
}

TEST_F(CLoadFileTextTest, GraphicsListRangesAndRereadOverALongerList) {
    ASSERT_TRUE(Loader().ReadGraphicsList(Write("grp_0003.txt", Lines(200, u"g", 16))));
    ASSERT_TRUE(Loader().ReadScenarioGraphicsList(Write("a_1.txt", Lines(24, u"old", 16))));
    ASSERT_TRUE(Loader().ReadScenarioGraphicsList(Write("b_1.txt", Lines(10, u"new", 16))));
    // Shared lines start at row 184 and stop at 543, which is 360 rows, so the last 40 of the 400
    // lines are dropped and row 544 stays empty.
    ASSERT_TRUE(Loader().ReadSharedGraphicsList(Write("scn000_2.txt", Lines(400, u"s", 16))));
    const FileNameList& l = S().graphicsList;
    EXPECT_EQ(std::u16string(l.rows[159]), u"g159____________");
    EXPECT_EQ(std::u16string(l.rows[160]), u"new0____________");
    EXPECT_EQ(std::u16string(l.rows[169]), u"new9____________");
    EXPECT_EQ(std::u16string(l.rows[170]), u"old10___________");
    EXPECT_EQ(std::u16string(l.rows[183]), u"old23___________");
    EXPECT_EQ(std::u16string(l.rows[184]), u"s0______________");
    EXPECT_EQ(std::u16string(l.rows[543]), u"s359____________");
    EXPECT_EQ(l.rows[544][0], 0);
}

TEST_F(CLoadFileTextTest, MissingFileShowsItsPathAndChangesNothing) {
    // A mark that the failed read must leave in place.
    T().monsterNames.Row(1)[0] = u'k';
    // Only the path is made here; no file is written to it.
    std::u16string path = ProgramPath("mons0000.txt");
    EXPECT_FALSE(Loader().ReadMonsterNames(path));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, ShownForm(path) + u" ファイルが見つかりません");
    EXPECT_EQ(boxes[0].caption, u"Message");
    EXPECT_EQ(T().monsterNames.Row(1)[0], u'k');
    EXPECT_FALSE(Loader().ReadSoundList(path));
    EXPECT_FALSE(Loader().ReadEventText(path));
    // Each failed load adds one box of its own, whichever reader was called.
    EXPECT_EQ(boxes.size(), 3u);
}

// Reading this file fails after it was opened.
TEST_F(CLoadFileTextTest, ReadErrorIsAFailedLoad) {
    // On Linux this file can be opened, but reading from its start fails because address 0 is not
    // mapped. Systems without it skip the test.
    if (!fs::exists("/proc/self/mem")) GTEST_SKIP();
    EXPECT_FALSE(Loader().ReadSystemText(u"\\proc\\self\\mem"));
    EXPECT_FALSE(Loader().ReadGraphicsList(u"\\proc\\self\\mem"));
    EXPECT_FALSE(Loader().ReadItemDescriptions(u"\\proc\\self\\mem"));
    EXPECT_EQ(T().systemText.Row(1)[0], 0);
    EXPECT_TRUE(boxes.empty());  // it was found, so no missing-file box
}

}  // namespace
