// The generator refuses sources that would break a file format, and keeps the player's files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/System.h"
#include "audio/SoundConstants.h"
#include "data/CLoadFile.h"
#include "platform/WStr.h"
#include "tools/DataFolder.h"

namespace fs = std::filesystem;

namespace {

const fs::path kWorld = fs::path(TAVO_SOURCE_DIR) / "tools/datagen/world";
const char* kFont = "/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf";

// Binary mode keeps the bytes unchanged, so contents can be compared exactly. A file that can't be
// opened reads as an empty string.
std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteText(const fs::path& p, const std::string& s) {
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the generator starts. Old content is replaced.
    std::ofstream(p, std::ios::binary) << s;
}

// Each test works in its own folder: SetUp copies the real sources there, Edit spoils the copy,
// Run starts the generator on it and Errors reads what that run wrote to standard error. Without
// an edit the run is expected to succeed.
class SampleGeneratorRun : public ::testing::Test {
  protected:
    void SetUp() override {
        // Process id and test name keep parallel runs apart. A parameterised name contains a
        // slash, as in IsRefusedWithItsReason/NoGlyph, so root_ can be two levels deep and
        // create_directories has to make both.
        root_ = fs::temp_directory_path() /
                ("tavo_datagen_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "out");
        fs::copy(kWorld, root_ / "world", fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(root_); }

    // Replaces the first occurrence of from in a world source.
    void Edit(const std::string& file, const std::string& from, const std::string& to) {
        const fs::path p = root_ / "world" / file;
        std::string s = ReadText(p);
        const size_t at = s.find(from);
        // A text no longer found in the source fails the test instead of leaving the copy
        // unspoiled without notice. The assertion returns from Edit only; the caller carries on.
        // Since the first match is the one replaced, from needs enough context to pick out its
        // line.
        ASSERT_NE(at, std::string::npos) << from << " not in " << file;
        s.replace(at, from.size(), to);
        WriteText(p, s);
    }

    int Run() {
        // Single quotes keep paths with spaces in one piece. Only standard error goes to err.txt.
        const std::string cmd = std::string(TAVO_BUILD_DIR) + "/tavo_datagen --source '" +
                                (root_ / "world").string() + "' --out '" +
                                (root_ / "out").string() + "' --font " + kFont + " 2> '" +
                                (root_ / "err.txt").string() + "'";
        const int status = std::system(cmd.c_str());
        // std::system returns a wait status, not an exit code. Anything but a normal exit becomes
        // -1, which matches neither the 0 nor the 1 the tests expect.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Errors() { return ReadText(root_ / "err.txt"); }

    fs::path root_;
};

struct Mistake {
    // Used as the suffix of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    const char* file;
    const char* from;
    const char* to;
    const char* message;
};

void PrintTo(const Mistake& m, std::ostream* os) {
    *os << m.name;
}

// TestWithParam would bring in a second Test base beside the fixture's, so the parameter comes
// through WithParamInterface.
class SampleGeneratorMistake : public SampleGeneratorRun,
                               public ::testing::WithParamInterface<Mistake> {};

TEST_P(SampleGeneratorMistake, IsRefusedWithItsReason) {
    const Mistake& m = GetParam();
    Edit(m.file, m.from, m.to);
    EXPECT_EQ(Run(), 1);
    // The exit code alone would also accept a refusal for some other reason.
    EXPECT_NE(Errors().find(m.message), std::string::npos) << Errors();
}

// Each case is one edit to sources that otherwise pass. The picture path has 16 characters and
// loses one; the system text grows from 8 characters to 17 where 16 fit; the name アルト three times
// is 9 where 8 fit; six added lines make seven with the speaker's. Character 40 at level 5 needs
// 60 to 109 experience and gets 30.
INSTANTIATE_TEST_SUITE_P(
    Sources, SampleGeneratorMistake,
    ::testing::Values(
        Mistake{"ListLineOf15", "graphics/base.txt", "grp\\title_bg.png", "grp\\titlebg.png",
                "not 16 characters"},
        Mistake{"UnknownPicture", "graphics/shared.txt", "grp\\objs0000.png", "grp\\objs9999.png",
                "no drawing for the listed picture"},
        Mistake{"SystemTextTooLong", "text/system.txt", "17 | よろしいですか？",
                "17 | よろしいですか？よろしいですか？！", "longer than 16"},
        Mistake{"CharacterNameTooLong", "text/characters.txt", "40 | アルト",
                "40 | アルトアルトアルト", "longer than 8"},
        Mistake{"SeventhLine", "text/talk.txt", "@19\n町の若者\n",
                "@19\n町の若者\n1\n2\n3\n4\n5\n6\n", "more than six lines"},
        Mistake{"NoGlyph", "text/talk.txt", "町の若者\n", "町の若者…\n", "has no glyph"},
        Mistake{"OpenBorder", "areas/901/map.txt", "grid\nTTTT", "grid\nTT..",
                "border must be blocked"},
        Mistake{"StartCellTaken", "areas/901/actors.txt", "1 | 50 55", "1 | 47 57", "is not free"},
        Mistake{"VisibleExit", "areas/901/actors.txt", "40 | 44 62 | 1 1", "40 | 44 62 | 4 1",
                "a walk-on exit is invisible"},
        Mistake{"SteppedOnExit", "areas/900/actors.txt", "38 | 20 1 | 1 1 10 0 0 0 0 0 0",
                "38 | 20 1 | 1 1 10 0 0 0 0 0 1", "exits and doors are solid"},
        Mistake{"OneColumnWay", "areas/901/map.txt", "TT......fffffffffffff",
                "TT.f....fffffffffffff", "one column wide"},
        Mistake{"ExitOnTheWay", "areas/901/actors.txt", "40 | 44 62", "40 | 44 61",
                "stands on a free cell"},
        Mistake{"ReturnNotBehind", "areas/901/actors.txt", "37 | 30 31", "37 | 30 30",
                "no trigger of the way back stands right behind it"},
        Mistake{"ExitOpenBehind", "areas/914/map.txt",
                ".....WWWWWWW\nWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW.............WWWEWWW",
                "..........WW\nWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW.............WWWEWWW",
                "can be run into from two sides"},
        Mistake{"ArrivalFacesAnExit", "areas/914/actors.txt", "32 | 0 8", "32 | 1 9",
                "would run into the exit or door"},
        Mistake{"UnnamedActor", "areas/901/actors.txt",
                "# Doors:", "60 | 10 10 | 4 0 10 0 1 1 1 0 0\n#", "not named by the script"},
        Mistake{"ChangedActorOnTheWay", "areas/911/actors.txt", "1 | 28 16", "1 | 28 17",
                "stands on a blocked cell"},
        Mistake{"PageNotInTheFirstState", "areas/901/actors.txt", "5 | 41 60 | 86 0 10 0",
                "5 | 41 60 | 86 0 10 1", "holds the state of story flag 19 = 0"},
        Mistake{"ChestOutOfReach", "areas/910/actors.txt", "36 | 4 47", "36 | 8 10",
                "can't reach area 910 actor 36"},
        Mistake{"OpenChest", "areas/911/actors.txt", "34 | 4 4 | 3 1 10 0 0 1 0 2 0",
                "34 | 4 4 | 3 1 10 0 0 1 0 0 0", "closed by animation mode 2, 3 or 4"},
        Mistake{"WanderingFree", "areas/901/actors.txt", "1 | 50 55 | 4 0 10 0",
                "1 | 50 55 | 4 0 10 1", "no fence"},
        Mistake{"MonsterOfAnotherGroup", "formations.txt", "16 | 16 17 16", "16 | 0 17 16",
                "is not of the formation's group"},
        Mistake{"TallLayoutThirdSlot", "formations.txt",
                "2  | 1 2 - - - -    | 0 0 - - - - | 0 0 - - - - | 1 2 - - - - | 0 0 - - - -",
                "2  | 1 2 1 - - -    | 0 0 0 - - - | 0 0 0 - - - | 1 2 1 - - - | 0 0 0 - - -",
                "tall layout shows slots 0 and 1 only"},
        Mistake{"BossFlagZero", "formations.txt", "| 0 - - - - - | 2\n81", "| 0 - - - - - | 0\n81",
                "formation flag is 2 for the bosses"},
        Mistake{"ExperienceOffLevel", "tables/characters.txt", "40 | 5 | 60 |", "40 | 5 | 30 |",
                "experience does not match"}),
    [](const ::testing::TestParamInfo<Mistake>& i) { return std::string(i.param.name); });

TEST_F(SampleGeneratorRun, KeepsTheSettingsFileAndWritesNoSaves) {
    // The size of a real settings file, but filled with 7, while a generated one has 1 at bytes 16
    // and 21, so a rewrite would show.
    const std::string mine(40, '\x07');
    WriteText(root_ / "out" / "Game.ini", mine);
    ASSERT_EQ(Run(), 0) << Errors();
    EXPECT_EQ(ReadText(root_ / "out" / "Game.ini"), mine);
    // rfind from position 0 can match only at the start of a name, so a result of 0 means the name
    // begins with save.
    for (const auto& e : fs::recursive_directory_iterator(root_ / "out"))
        EXPECT_NE(e.path().filename().string().rfind("save", 0), 0u) << e.path();
    EXPECT_TRUE(fs::exists(root_ / "out" / "data" / "VLGothic" / "VL-Gothic-Regular.ttf"));
}

// The build folder's own Game.ini is the player's (the program rewrites it at exit), so the
// first settings are checked on a fresh run.
TEST_F(SampleGeneratorRun, FirstSettingsGiveAudibleSoundAndTheDataFolder) {
    ASSERT_EQ(Run(), 0) << Errors();
    // The files are read back through the program's own loader, so the generator and the program
    // have to agree on the layout.
    System sys;
    CLoadFile f(&sys, nullptr);
    std::u16string dir = wstr::FromUtf8((root_ / "out").string());
    for (char16_t& c : dir)
        if (c == u'/') c = u'\\';
    ASSERT_TRUE(f.ReadSettingsFile(dir + u"\\Game.ini"));
    ASSERT_TRUE(f.ReadDirFile(dir + u"\\dir.txt"));
    EXPECT_EQ(sys.runtime.soundMode, kSoundOgg);
    EXPECT_GT(sys.runtime.bgmVolume, 0);
    EXPECT_GT(sys.runtime.seVolume, 0);
    // The byte order mark that opens dir.txt must not end up in the folder name.
    EXPECT_EQ(std::u16string(wstr::View(sys.dirText, kPathUnits)), u"data\\");
}

}  // namespace
