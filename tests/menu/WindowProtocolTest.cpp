#include <gtest/gtest.h>

#include <vector>

#include "app/System.h"
#include "menu/Menu.h"
#include "menu/MenuTestSupport.h"
#include "menu/WindowProtocol.h"

namespace {

using menutest::CountingVoice;

class WindowProtocolTest : public ::testing::Test {
  protected:
    void SetUp() override {
        sys.runtime.soundMode = kSoundOgg;
        sound.AttachSystem(&sys);
        sound.seVoices[0] = std::make_unique<CountingVoice>(&sounds);
    }
    System sys;
    CXa2 sound;
    int sounds = 0;
};

TEST_F(WindowProtocolTest, OneStepPerStateAndRule) {
    enum Flag { kOpen = 1, kOpenSound = 2, kHeld = 4, kClose = 8, kCloseSound = 16, kUp = 32 };
    struct Case {
        int state, counter, flags;
        int nextState, nextCounter;
        WindowEvent event;
        int sounds;
    };
    using E = WindowEvent;
    const Case cases[] = {
        {0, 0, 0, 0, 0, E::None, 0},
        {0, 0, kOpen, 1, 1, E::OpenStarted, 0},
        {0, 0, kOpen | kOpenSound, 1, 1, E::OpenStarted, 1},
        {1, 3, 0, 1, 4, E::Opening, 0},
        {1, 8, 0, 2, 8, E::Opened, 0},
        {2, 8, kHeld, 2, 8, E::None, 0},
        {2, 8, kClose, 4, 8, E::Activated, 0},  // cancel at once waits for the next frame
        {4, 8, kHeld, 4, 8, E::None, 0},
        {4, 8, kClose, 8, 7, E::CloseStarted, 0},
        {4, 8, kClose | kCloseSound, 8, 7, E::CloseStarted, 1},
        {8, 1, 0, 8, 0, E::Closing, 0},
        {8, 0, 0, 16, 0, E::Closed, 0},
        {16, 0, kHeld, 16, 0, E::None, 0},
        {16, 0, kUp, 0, 0, E::Released, 0},
        {-1, 0, kOpen | kOpenSound, -1, 0, E::None, 0},  // locked: cannot open
        {5, 8, kClose | kCloseSound | kUp, 5, 8, E::None, 0},
    };
    for (const Case& c : cases) {
        sounds = 0;
        int state = c.state, counter = c.counter;
        WindowRule rule;
        rule.open = c.flags & kOpen;
        rule.openSound = c.flags & kOpenSound;
        rule.openHeld = c.flags & kHeld;
        rule.close = c.flags & kClose;
        rule.closeSound = c.flags & kCloseSound;
        rule.releaseUp = c.flags & kUp;
        const WindowEvent ev = StepWindow(state, counter, rule, &sound);
        EXPECT_EQ(state, c.nextState) << "from " << c.state << "/" << c.counter;
        EXPECT_EQ(counter, c.nextCounter) << "from " << c.state << "/" << c.counter;
        EXPECT_EQ(ev, c.event) << "from " << c.state << "/" << c.counter;
        EXPECT_EQ(sounds, c.sounds) << "from " << c.state << "/" << c.counter;
    }
}

TEST_F(WindowProtocolTest, AWindowOpensInNineFramesAndClosesInNine) {
    int state = kWindowClosed, counter = 0;
    WindowRule opening;
    opening.open = opening.openHeld = opening.openSound = true;
    int frames = 0;
    while (state != kWindowOpened) {
        StepWindow(state, counter, opening, &sound);
        ++frames;
    }
    EXPECT_EQ(frames, 9);
    EXPECT_EQ(counter, kOpenSteps);
    EXPECT_EQ(sounds, 1);
    WindowRule closing;
    closing.close = true;
    StepWindow(state, counter, closing, &sound);  // released: active
    frames = 0;
    while (state != kWindowReleased) {
        StepWindow(state, counter, closing, &sound);
        ++frames;
    }
    EXPECT_EQ(frames, 9);
    EXPECT_EQ(counter, 0);
}

TEST(WindowShown, StatesOneToSixteenAreDrawn) {
    for (int s : {-1, 0, 17}) EXPECT_FALSE(IsWindowShown(s)) << s;
    for (int s : {1, 2, 4, 5, 8, 16}) EXPECT_TRUE(IsWindowShown(s)) << s;
}

// Frames in which a cursor moved, over a script of (first, second, confirm) per frame.
struct Held {
    bool first, second, confirm;
};
std::vector<int> Moves(const std::vector<Held>& script, int counter = kRepeatIdle) {
    bool phase = false;
    std::vector<int> moved;
    for (size_t f = 0; f < script.size(); ++f) {
        const Held& h = script[f];
        if (StepRepeat(counter, phase, {h.first, h.second}, h.confirm) != 0)
            moved.push_back(static_cast<int>(f));
    }
    return moved;
}

TEST(KeyRepeat, HeldDirectionMovesAtOnceAfter48ThenEvery3) {
    EXPECT_EQ(Moves(std::vector<Held>(58, {false, true, false})),
              (std::vector<int>{0, 48, 51, 54, 57}));
}

TEST(KeyRepeat, ReleaseForOneFrameRestartsTheDelay) {
    std::vector<Held> script(52, {false, true, false});
    script[50] = {false, false, false};
    script.resize(110, {false, true, false});
    EXPECT_EQ(Moves(script), (std::vector<int>{0, 48, 51, 99, 102, 105, 108}));
}

TEST(KeyRepeat, ConfirmHeldStopsTheCursorUntilItIsLetGo) {
    std::vector<Held> script(10, {false, true, true});
    script.push_back({false, true, false});
    EXPECT_EQ(Moves(script), (std::vector<int>{10}));
}

TEST(KeyRepeat, ACounterBelowIdleCountsUpBeforeMoving) {
    EXPECT_EQ(Moves(std::vector<Held>(50, {true, false, false}), 0), (std::vector<int>{48}));
}

TEST(KeyRepeat, FirstOfThePairWinsAndIdleSettlesAt48) {
    int counter = 0;
    bool phase = true;
    EXPECT_EQ(StepRepeat(counter, phase, {false, false}, false), 0);
    EXPECT_EQ(counter, kRepeatIdle);
    EXPECT_FALSE(phase);
    EXPECT_EQ(StepRepeat(counter, phase, {true, true}, false), -1);
    counter = kRepeatIdle;
    EXPECT_EQ(StepRepeat(counter, phase, {false, true}, false), 1);
}

TEST(CursorWrap, WrapsAtBothEnds) {
    EXPECT_EQ(WrapCursor(0, -1, 8), 7);
    EXPECT_EQ(WrapCursor(7, 1, 8), 0);
    EXPECT_EQ(WrapCursor(3, 1, 8), 4);
    EXPECT_EQ(WrapCursor(1, 0, 2), 1);
}

TEST(Pulse, RisesToTopAndBackEvery64Frames) {
    int pulse = 0;
    bool falling = false;
    std::vector<int> seen;
    for (int f = 0; f < 128; ++f) {
        StepPulse(pulse, falling);
        seen.push_back(pulse);
    }
    EXPECT_EQ(seen[31], 128);
    EXPECT_EQ(seen[32], 124);
    EXPECT_EQ(seen[63], 0);
    for (int f = 0; f < 64; ++f) EXPECT_EQ(seen[f], seen[f + 64]) << f;
    for (int p : seen) EXPECT_TRUE(p >= 0 && p <= 128) << p;
}

TEST(ConfirmLatch, OneActionPerPress) {
    InputWords in{};
    in.buttons = kConfirmButton;
    EXPECT_TRUE(TakeConfirm(in));
    ReleaseConfirmLatch(in);
    EXPECT_FALSE(TakeConfirm(in));  // still held
    in.buttons = kCancelButton;
    ReleaseConfirmLatch(in);
    EXPECT_EQ(in.buttonLatch, 0);
    in.buttons = kConfirmButton;
    EXPECT_TRUE(TakeConfirm(in));
}

}  // namespace
