// One frame of the main loop and the window procedure, in-process: window
// events from the test queue, the recording GPU and the fake clock.
#include "app/MainLoop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/FramePacer.h"
#include "app/MessageTexts.h"
#include "app/SceneTable.h"
#include "audio/CXa2.h"
#include "battle_scene/RunBattleFrame.h"
#include "input/CXi.h"
#include "menu/RunTitleFrame.h"
#include "platform/FontRaster.h"
#include "platform/FontRasterTestSupport.h"
#include "platform/Keyboard.h"
#include "render/SpriteRecord.h"
#include "support/GameFixture.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using testsupport::Box;

constexpr int kNoScene = 0;  // a scene id without a frame function

class MainLoopTest : public ::testing::Test, public testsupport::GameFixture {
  protected:
    void SetUp() override {
        UseFakeClock();
        UseRecordingDevice();
        ASSERT_TRUE(game->graphics->GetDevice()->IsCreated());
        game->input->AttachSystem(game->system);
        game->sound->AttachSystem(game->system);
        sys().metrics.timerMode = kTimerYield;
        sys().metrics.framePattern = kPatternFlat;
        sys().runtime.appActive = 1;
        vars().SceneId = kNoScene;
        vars().loadPending = 0;
        pacer.SetCounterPeriod();
    }

    GameVariables& vars() { return game->mapScene->GetVariables(); }
    System& sys() { return *game->system; }
    // One frame; false when the loop ends.
    bool Frame() { return RunOneFrame(pacer, win, end); }
    void Queue(int n) {
        for (int i = 0; i < n; ++i) {
            SpriteRecord s = PlainSprite(10 * i, 0, 8, 8, 0, 0, 8, 8, i);
            game->graphics->AddSprite(&s);
        }
    }
    std::set<int> Held() {
        std::set<int> held;
        for (int s = 0; s < texslot::kSlotCount; ++s)
            if (game->graphics->HasTexture(s)) held.insert(s);
        return held;
    }

    FramePacer pacer{clock};  // the fixture's fake clock, the program clock from SetUp on
    WindowContext win;
    LoopEnd end = LoopEnd::Quit;
};

TEST_F(MainLoopTest, SceneTableNamesTheTitleAndTheBattleFrames) {
    EXPECT_EQ(SceneFrameFor(kSceneTitle), &RunTitleFrame);
    EXPECT_EQ(SceneFrameFor(kSceneBattle), &RunBattleFrame);
    for (int id : {0, 2, 6, 99, -1}) EXPECT_EQ(SceneFrameFor(id), nullptr) << id;
}

// The scene ids without a frame function queue nothing: the batch of the last
// frame is drawn again, and the title's load step never runs.
TEST_F(MainLoopTest, SceneWithoutATitleFrameDrawsTheLastBatchAgain) {
    for (int id : {0, 2, 6, 99}) {
        SCOPED_TRACE(id);
        vars().SceneId = id;
        vars().loadPending = 1;
        game->graphics->ClearSprites();
        Queue(3);
        const int presents = recording.presents;
        ASSERT_TRUE(Frame());
        ASSERT_TRUE(Frame());
        EXPECT_EQ(recording.presents, presents + 2);
        EXPECT_EQ(recording.draws.size(), 3u);
        EXPECT_EQ(loadStepCount, 0);
        EXPECT_EQ(vars().loadPending, 1);
        EXPECT_TRUE(boxes.empty());
    }
}

TEST_F(MainLoopTest, InactiveFrameRunsNoSceneAndRendersNothingButPollsAndCounts) {
    vars().loadPending = 1;  // a title frame would run its load step
    sys().runtime.keyState[plat::kVkZ] = 1;
    sys().input.directions = 0xF;
    events.Push(plat::Ev::Deactivate);
    for (int id : {int{kSceneTitle}, int{kSceneBattle}}) {
        vars().SceneId = id;
        sys().runtime.playFramesLow = 0;
        clock.sleeps.clear();
        ASSERT_TRUE(Frame());
        EXPECT_EQ(sys().runtime.appActive, 0);
        EXPECT_EQ(recording.presents, 0);
        EXPECT_EQ(sys().runtime.keyState[plat::kVkZ], 0) << "input is polled";
        EXPECT_EQ(sys().input.directions, 0);
        // Play time counts, but never on the title; the wait sleeps whole milliseconds.
        EXPECT_EQ(sys().runtime.playFramesLow, id == kSceneTitle ? 0u : 1u);
        ASSERT_FALSE(clock.sleeps.empty());
        EXPECT_EQ(clock.sleeps.front(), 1u);
    }
    EXPECT_EQ(loadStepCount, 0) << "the title frame did not run";
    EXPECT_TRUE(boxes.empty());

    events.Push(plat::Ev::Activate);
    ASSERT_TRUE(Frame());
    EXPECT_EQ(sys().runtime.appActive, 1);
    EXPECT_EQ(recording.presents, 1);
}

// A frame that overruns its budget leaves the next one unrendered, and never
// two in a row.
TEST_F(MainLoopTest, FrameSkipGateLeavesOutOneFrameInTwoAtMost) {
    struct Case {
        int frameSkip;
        uint64_t readCostMs;  // every clock read takes this long
        std::vector<int> presentsAfter;
    };
    const Case cases[] = {
        {0, 0, {1, 2, 3, 4}},
        {1, 0, {1, 2, 3, 4}},
        {0, 20, {1, 2, 3, 4}},
        {1, 20, {1, 1, 2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "skip " << c.frameSkip << " cost " << c.readCostMs);
        sys().runtime.frameSkip = c.frameSkip;
        clock.readCost = c.readCostMs * 10'000;
        pacer.skipNextRender = 0;
        pacer.renderSkipped = false;
        recording.presents = 0;
        std::vector<int> presents;
        for (int f = 0; f < 4; ++f) {
            ASSERT_TRUE(Frame());
            presents.push_back(recording.presents);
        }
        EXPECT_EQ(presents, c.presentsAfter);
    }
}

TEST_F(MainLoopTest, AltEnterSwitchesTheScreenAndTheFirstOption) {
    events.display = {0, 0, 1920, 1080};
    events.Push(plat::Ev::Command50);
    ASSERT_TRUE(Frame());
    EXPECT_EQ(sys().metrics.fullScreen, ~0);
    EXPECT_EQ(sys().metrics.optionValues[0], ~0);
    EXPECT_EQ(sys().metrics.screenToggleRequest, 0);
    EXPECT_EQ(events.borderlessEntered, 1);
    EXPECT_EQ(win.savedPlacement.w, 1280);
    EXPECT_EQ(win.savedPlacement.h, 720);

    // Full screen takes the display's size as it is.
    events.Push(plat::Ev::Resized, 1920, 1080);
    ASSERT_TRUE(Frame());
    EXPECT_TRUE(events.sizesSet.empty());

    events.Push(plat::Ev::Command50);
    ASSERT_TRUE(Frame());
    EXPECT_EQ(sys().metrics.fullScreen, 0);
    EXPECT_EQ(sys().metrics.optionValues[0], 0);
    EXPECT_EQ(events.borderlessLeft, 1);
    // The window's way back to its saved size is the program's own change.
    events.Push(plat::Ev::Resized, 1280, 720);
    ASSERT_TRUE(Frame());
    EXPECT_TRUE(events.sizesSet.empty());
    EXPECT_EQ(win.clientWidth, 1280);
    EXPECT_EQ(win.clientHeight, 720);
}

TEST_F(MainLoopTest, WindowEventsSetTheWordsTheLoopReads) {
    struct Case {
        plat::Ev kind;
        bool keepsRunning;
        int appActive, toggleRequest, minimized;
        bool quitNext;
    };
    const Case cases[] = {
        {plat::Ev::None, true, 1, 0, 0, false},       {plat::Ev::Other, true, 1, 0, 0, false},
        {plat::Ev::Deactivate, true, 0, 0, 0, false}, {plat::Ev::Activate, true, 1, 0, 0, false},
        {plat::Ev::Command50, true, 1, 1, 0, false},  {plat::Ev::Close, true, 1, 0, 1, true},
        {plat::Ev::Command40, true, 1, 0, 1, true},   {plat::Ev::Quit, false, 1, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        sys().runtime.appActive = c.kind == plat::Ev::Activate ? 0 : 1;
        sys().metrics.screenToggleRequest = 0;
        events.minimized = 0;
        plat::Event ev;
        ev.kind = c.kind;
        EXPECT_EQ(WndProc(ev, win), c.keepsRunning);
        EXPECT_EQ(sys().runtime.appActive, c.appActive);
        EXPECT_EQ(sys().metrics.screenToggleRequest, c.toggleRequest);
        EXPECT_EQ(events.minimized, c.minimized);
        EXPECT_EQ(plat::PumpOne().kind == plat::Ev::Quit, c.quitNext);
    }
}

TEST_F(MainLoopTest, CloseEndsTheLoopOnTheNextFrame) {
    events.Push(plat::Ev::Close);
    events.Push(plat::Ev::Other);
    ASSERT_TRUE(Frame());
    EXPECT_FALSE(Frame());
    EXPECT_EQ(end, LoopEnd::Quit);
    EXPECT_EQ(events.events.size(), 1u) << "the quit comes before the next event";
}

TEST_F(MainLoopTest, DraggedSizeKeepsSixteenByNine) {
    struct Case {
        int w, h;        // what the user dragged to, from 1280 x 720
        int setW, setH;  // what the program sets (0: nothing)
    };
    const Case cases[] = {
        {1300, 720, 1300, 731},  // right edge
        {1280, 800, 1422, 800},  // bottom edge
        {1600, 800, 1600, 900},  // the corner: the wider side leads
        {1280, 720, 0, 0},       // the same size
        {1600, 900, 0, 0},       // already 16:9
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        win = WindowContext{};
        events.sizesSet.clear();
        events.Push(plat::Ev::Resized, c.w, c.h);
        ASSERT_TRUE(Frame());
        if (c.setW == 0) {
            EXPECT_TRUE(events.sizesSet.empty());
            EXPECT_EQ(win.clientWidth, c.w);
            EXPECT_EQ(win.clientHeight, c.h);
            continue;
        }
        ASSERT_EQ(events.sizesSet.size(), 1u);
        EXPECT_EQ(events.sizesSet[0].w, c.setW);
        EXPECT_EQ(events.sizesSet[0].h, c.setH);
        // SDL reports the program's own size back; it is taken as it is.
        events.Push(plat::Ev::Resized, c.setW, c.setH);
        ASSERT_TRUE(Frame());
        EXPECT_EQ(events.sizesSet.size(), 1u);
        EXPECT_EQ(win.clientWidth, c.setW);
        EXPECT_EQ(win.clientHeight, c.setH);
    }
}

TEST_F(MainLoopTest, FullScreenSizesAreNotAdjusted) {
    sys().metrics.fullScreen = ~0;
    events.Push(plat::Ev::Resized, 1300, 720);
    ASSERT_TRUE(Frame());
    EXPECT_TRUE(events.sizesSet.empty());
    EXPECT_EQ(win.clientWidth, 1300);
}

// The renderer's textures in a data folder of its own, as the start-up load
// leaves them after one step.
class DeviceLossTest : public MainLoopTest {
  protected:
    void SetUp() override {
        MainLoopTest::SetUp();
        fs::copy_file(fs::path(TAVO_BUILD_DIR) / "data" / "grp" / "blank000.png", dir / "a.png");
        ASSERT_TRUE(plat::AddFontFile(kTestFontPath));
        sys().runtime.fontStyle = 1;
        wstr::Copy(sys().dataFolder, kPathUnits, dir.ProgramPath() + u"\\");
        SceneTables& t = game->mapScene->GetSceneTables();
        for (int r = 0; r < 424; ++r)
            wstr::Copy(t.graphicsList.rows[r], kFileListRowUnits, u"a.png");
        vars().loadPending = 1;
        ASSERT_TRUE(CReSur().LoadStep(kLoadStartup));
        before = Held();
        ASSERT_FALSE(before.empty());
        game->mapScene->GetTables().messageWriter.wholePage = 0;
    }
    void TearDown() override { plat::RemoveFontFile(kTestFontPath); }

    TempDir dir;
    std::set<int> before;
};

TEST_F(DeviceLossTest, LostDeviceIsRecreatedWithItsTexturesBack) {
    struct Case {
        gpu::Status status;
        int creates;  // a hung or reset device is re-created by the check as well
    };
    for (const Case c :
         {Case{gpu::Status::Removed, 1}, Case{gpu::Status::Reset, 2}, Case{gpu::Status::Hung, 2}}) {
        SCOPED_TRACE(static_cast<int>(c.status));
        boxes.clear();
        const int creates = recording.creates;
        recording.status = c.status;
        ASSERT_TRUE(Frame());
        EXPECT_EQ(sys().metrics.deviceLost, 0);
        EXPECT_EQ(recording.creates, creates + c.creates);
        EXPECT_EQ(boxes, (std::vector<Box>{{kDeviceFailed, kCaptionMessage}}));
        const std::set<int> held = Held();
        for (int slot : before) EXPECT_TRUE(held.count(slot)) << slot;
        EXPECT_EQ(game->mapScene->GetTables().messageWriter.wholePage, 1);
        game->mapScene->GetTables().messageWriter.wholePage = 0;

        // The device is well again: the loop goes on without a word.
        recording.status = gpu::Status::Ok;
        boxes.clear();
        ASSERT_TRUE(Frame());
        EXPECT_TRUE(boxes.empty());
    }
    EXPECT_EQ(loadStepCount, 4) << "each re-creation ran the start-up schedule's next step";
}

TEST_F(DeviceLossTest, FailedRecreationEndsTheLoopWithItsMessage) {
    for (gpu::Status status : {gpu::Status::Removed, gpu::Status::Reset}) {
        SCOPED_TRACE(static_cast<int>(status));
        boxes.clear();
        recording.status = status;
        recording.createResult = gpu::kCreateFailed;
        end = LoopEnd::Quit;
        EXPECT_FALSE(Frame());
        EXPECT_EQ(end, LoopEnd::Failed);
        EXPECT_EQ(boxes, (std::vector<Box>{{kDeviceFailed, kCaptionMessage},
                                           {kGraphicsInitFailed, kCaptionMessage}}));
        recording.createResult = 1;
        recording.status = gpu::Status::Ok;
        ASSERT_GE(game->graphics->InitDevice(), 0);
    }
}

}  // namespace
