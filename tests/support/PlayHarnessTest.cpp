// The play harness itself, and the first play-through on it: a scripted new
// game from the title into the field, the player walking cell by cell on the
// pacing's frames, runs that repeat exactly, and message boxes that fail a run
// unless announced.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "data/SettingsRecord.h"
#include "render/CReSur.h"
#include "support/PlayHarness.h"
#include "support/ProgramForm.h"

namespace fs = std::filesystem;

namespace {

using testsupport::Box;
using testsupport::Key;
using testsupport::Play;

constexpr int kCell = 48;
// After a new game the player stands with stepProgress 0 and speed 1: its
// first turn comes in the 49th field frame.
constexpr int kFirstTurnFrame = 49;

TEST(PlayHarness, ANewGameFromTheTitleReachesTheField) {
    Play play;
    ASSERT_TRUE(play.Ok());
    EXPECT_EQ(play.scene(), kSceneTitle);
    play.NewGame();
    ASSERT_TRUE(play.Ok());
    EXPECT_EQ(play.scene(), kSceneField);
    EXPECT_EQ(loadStepCount, kLoadStepTotal);
    EXPECT_GT(play.frames(), kLoadStepTotal);
    EXPECT_EQ(play.vars().scenarioNumber, kNewGameScenario);
    EXPECT_EQ(play.Actor(0).mapX, kNewGameMapX);
    EXPECT_EQ(play.Actor(0).mapY, kNewGameMapY);
    // The field fades in and runs on, the play time counting from the new game.
    play.WaitUntil([&] { return play.vars().fadeLevel == 0; }, 100);
    play.Wait(60);
    EXPECT_TRUE(play.Ok());
    EXPECT_EQ(play.scene(), kSceneField);
    EXPECT_GE(play.sys().runtime.playFramesLow, 60u);
    // The player is drawn from the leader's sheet, its shadow translucent.
    const std::vector<testsupport::Drawn> s = play.Sprites();
    EXPECT_TRUE(std::any_of(s.begin(), s.end(), [](const auto& d) { return d.slot == 184; }));
    EXPECT_TRUE(std::any_of(s.begin(), s.end(), [](const auto& d) {
        return d.w == 96 && d.h == 48 && d.colour == 0x7FFFFFFF &&
               d.blend == testsupport::kBlendTranslucent;
    }));
    EXPECT_TRUE(play.boxes.empty());
}

// Game.ini written into the program folder before the start: the settings
// are the program's, and the counter-spinning timer mode still moves on.
TEST(PlayHarness, TheProgramFolderCanBePreparedWithSettings) {
    Play play(testsupport::GeneratedData(), [](const TempDir& folder) {
        std::vector<unsigned char> ini(kSettingsFileBytes, 0);
        ini[kIniDataDirRelative] = 1;
        ini[kIniTimerMode] = kTimerCounter;
        ini[kIniFramePattern] = kPatternFull;
        folder.Write("Game.ini", ini);
    });
    EXPECT_EQ(play.sys().metrics.timerMode, kTimerCounter);
    EXPECT_EQ(play.sys().metrics.framePattern, kPatternFull);
    EXPECT_EQ(play.sys().input.inputDevice, kInputKeyboard);
    play.NewGame().Wait(60);
    EXPECT_TRUE(play.Ok());
    EXPECT_EQ(play.scene(), kSceneField);
}

// A walk to the left from the new game's start cell, the way the player's
// position went frame by field frame (entry n: after field frame n + 1), and
// the dumps of a few chosen frames from the title on.
struct Walk {
    std::vector<int> mapX;
    std::vector<std::string> dumps;
};

Walk WalkLeft(bool running, int fieldFrames) {
    const std::vector<int> dumpAt = {1, 30, kFirstTurnFrame, kFirstTurnFrame + 5, fieldFrames};
    Walk walk;
    Play play;
    play.WaitUntil([&] { return play.menu().memberWindow == kWindowActive; }, 300);
    walk.dumps.push_back(play.Dump());  // the title with its entries
    play.NewGame();
    if (running) play.Hold(Key::X);
    play.Hold(Key::Left);
    for (int n = 1; n <= fieldFrames && play.Ok(); ++n) {
        play.Wait(1);
        walk.mapX.push_back(play.Actor(0).mapX);
        if (std::find(dumpAt.begin(), dumpAt.end(), n) != dumpAt.end())
            walk.dumps.push_back(play.Dump());
    }
    EXPECT_TRUE(play.Ok());
    return walk;
}

// Held left, the player walks cell after cell: 16 moves of 3 pixels a cell, 8
// of 6 with cancel held, every move on its frame, until a blocked cell stops it
// at the start of a step. Both runs of the script draw the same frames.
struct Pace {
    bool running;
    int pixelsPerFrame;
};

class HeldLeft : public ::testing::TestWithParam<Pace> {};

TEST_P(HeldLeft, WalksCellByCellOnThePacingAndRepeatsExactly) {
    const Pace c = GetParam();
    constexpr int kFieldFrames = 300;
    const Walk first = WalkLeft(c.running, kFieldFrames);
    ASSERT_EQ(first.mapX.size(), static_cast<size_t>(kFieldFrames));
    int cells = 0;
    for (int n = 1; n <= kFieldFrames; ++n) {
        const int x = first.mapX[n - 1];
        const int moves = std::max(0, n - (kFirstTurnFrame - 1));
        const int expected = kNewGameMapX - c.pixelsPerFrame * moves;
        if (x != expected) {
            // The way is blocked: only ever at the start of a step.
            EXPECT_EQ(x % kCell, 0) << "field frame " << n;
            EXPECT_EQ((expected + c.pixelsPerFrame) % kCell, 0) << "field frame " << n;
            break;
        }
        if (moves > 0 && x % kCell == 0) ++cells;
    }
    EXPECT_GE(cells, 8) << "the walk should cross open ground to the left of the start";

    const Walk second = WalkLeft(c.running, kFieldFrames);
    EXPECT_EQ(second.mapX, first.mapX);
    ASSERT_EQ(second.dumps.size(), first.dumps.size());
    for (size_t i = 0; i < first.dumps.size(); ++i) {
        EXPECT_FALSE(first.dumps[i].empty()) << "dump " << i;
        EXPECT_EQ(second.dumps[i], first.dumps[i]) << "dump " << i;
    }
    EXPECT_NE(first.dumps[3], first.dumps[4]) << "the map scrolled as the player walked";
}

INSTANTIATE_TEST_SUITE_P(PlayHarness, HeldLeft, ::testing::Values(Pace{false, 3}, Pace{true, 6}),
                         [](const auto& info) {
                             return std::string(info.param.running ? "Running" : "Walking");
                         });

// A data folder whose first area has no map: the new game shows the loader's
// box and the title comes back.
class MissingMap : public ::testing::Test {
  protected:
    void SetUp() override {
        const fs::path generated = testsupport::GeneratedData();
        for (const auto& e : fs::directory_iterator(generated))
            if (e.path().filename() != "scn")
                fs::create_directory_symlink(e.path(), data / e.path().filename().string());
        fs::create_directory(data / "scn");
        for (const auto& e : fs::directory_iterator(generated / "scn"))
            if (e.path().filename() != "mp901_00.dat")
                fs::create_symlink(e.path(), data / "scn" / e.path().filename().string());
    }
    static Box MapBox(const Play& play) {
        return {ShownForm(play.programFolder() / "data/scn/mp901_00.dat") +
                    u" ファイルが見つかりません",
                u"Message"};
    }
    TempDir data;
};

TEST_F(MissingMap, AnUnexpectedBoxFailsTheRunAndStopsTheScript) {
    int framesAfterTheBox = -1;
    EXPECT_NONFATAL_FAILURE(
        {
            Play play(data.path());
            play.NewGame();
            EXPECT_FALSE(play.Ok());
            const int stoppedAt = play.frames();
            play.Wait(10).Tap(Key::Z);
            framesAfterTheBox = play.frames() - stoppedAt;
        },
        "unexpected message box: ");
    EXPECT_EQ(framesAfterTheBox, 0);
}

TEST_F(MissingMap, AnAnnouncedBoxLetsTheRunGoOn) {
    Play play(data.path());
    play.ExpectBox(MapBox(play));
    play.WaitUntil([&] { return play.menu().memberWindow == kWindowActive; }, 300).Tap(Key::Z);
    // The title takes the failed start back: its entries open again.
    play.WaitUntil([&] { return !play.boxes.empty(); }, 300)
        .WaitUntil([&] { return play.menu().memberWindow == kWindowActive; }, 300);
    EXPECT_TRUE(play.Ok());
    EXPECT_EQ(play.boxes.size(), 1u);
    EXPECT_EQ(play.scene(), kSceneTitle);
}

}  // namespace
