/*
 * Checks the per-frame step functions for menus: opening and closing a window, repeating a held
 * direction, moving cursors, scrolling lists, pulsing a value and latching the confirm button. The
 * caller holds the state, which is changed in place or comes back as a new position. Tables check
 * single steps, and loops over many frames check the timing those steps add up to.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/System.h"
#include "data/GameVariables.h"
#include "menu/Menu.h"
#include "menu/MenuTestSupport.h"
#include "menu/WindowProtocol.h"

namespace {

using menutest::CountingVoice;

// The voice in slot 0 adds to `sounds`, so a test can read there whether a step played its sound.
// sys is declared before sound, which points to it, and so is destroyed later.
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
    // Each row is one StepWindow call. The step that starts a move also makes its first count, so
    // 0/0 goes to 1/1 and 4/8 to 8/7. The step that ends a move leaves the counter alone, so 1/8
    // goes to 2/8 and 8/0 to 16/0.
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
    // The first step gives 1/1, seven more count to 8 and the ninth only changes the state.
    // openSound stays set throughout, but only the step out of closed plays the sound.
    while (state != kWindowOpened) {
        StepWindow(state, counter, opening, &sound);
        ++frames;
    }
    EXPECT_EQ(frames, 9);
    EXPECT_EQ(counter, kOpenSteps);
    EXPECT_EQ(sounds, 1);
    WindowRule closing;
    closing.close = true;
    // This step goes from state 2 to 4. The close request is already set but is not acted on until
    // the next step, so this frame is left out of the count.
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
    // 5 is drawn although StepWindow leaves it untouched: any state in the range counts as shown.
    for (int s : {1, 2, 4, 5, 8, 16}) EXPECT_TRUE(IsWindowShown(s)) << s;
}

// Frames in which a cursor moved, over a script of (first, second, confirm) per frame.
struct Held {
    bool first, second, confirm;
};
// Returns the frames in which StepRepeat gave a move, dropping the direction. Starting the counter
// at kRepeatIdle lets a press in frame 0 move at once.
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
    // The press in frame 51 counts as new and moves at once, and the next move comes 48 frames
    // later, at 99. Without this gap the repeat would go on at 54.
    script[50] = {false, false, false};
    script.resize(110, {false, true, false});
    EXPECT_EQ(Moves(script), (std::vector<int>{0, 48, 51, 99, 102, 105, 108}));
}

TEST(KeyRepeat, ConfirmHeldStopsTheCursorUntilItIsLetGo) {
    // Once confirm is let go in frame 10, the cursor moves in that same frame: the blocked frames
    // start no delay.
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
    // seen[f] is the value after f + 1 steps: 32 steps of 4 reach 128, the 33rd gives 124 and the
    // 64th is back at 0.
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
    // Another button is down, but confirm is up, and that is enough to clear the latch for the
    // next press.
    ReleaseConfirmLatch(in);
    EXPECT_EQ(in.buttonLatch, 0);
    in.buttons = kConfirmButton;
    EXPECT_TRUE(TakeConfirm(in));
}

TEST(PartyCursor, SkipsAbsentMembersAndWrapsOverThePresentOnes) {
    struct Case {
        const char* party;  // one letter per position: p present, a absent
        int cursor, delta, expected;
    };
    const Case cases[] = {
        {"papap", 0, +1, 2}, {"papap", 2, +1, 4}, {"papap", 4, +1, 0},  // over 1 and 3
        {"papap", 0, -1, 4}, {"papap", 4, -1, 2}, {"papap", 2, -1, 0},
        {"pappa", 0, +1, 2}, {"pappa", 2, +1, 3}, {"pappa", 3, +1, 0},  // 1 and 4 absent
        {"pappa", 0, -1, 3}, {"pappa", 3, -1, 2}, {"pappa", 2, -1, 0},
        {"aappp", 4, +1, 2}, {"aappp", 2, -1, 4},  // wraps to the first present, not 0
        {"aaaaa", 3, +1, 0}, {"aaaaa", 3, -1, 0},  // nobody present: 0
        {"ppppp", 1, 0, 1},
    };
    auto vars = std::make_unique<GameVariables>();
    vars->partyCount = 5;
    for (const Case& c : cases) {
        for (int p = 0; p < 5; ++p) {
            // The cursor is a position but absent is indexed by member id, here 40 to 44, so
            // mixing up the two would show.
            vars->partyOrder[p] = 40 + p;
            vars->absent[40 + p] = c.party[p] == 'a';
        }
        EXPECT_EQ(StepPartyCursor(c.cursor, c.delta, *vars), c.expected)
            << c.party << " from " << c.cursor << " by " << c.delta;
    }
    // The last row left everyone present. With id 40 gone, position 1 comes first; with all gone,
    // the second argument is returned.
    vars->absent[40] = 1;
    vars->absent[41] = 0;
    EXPECT_EQ(FirstPresentMember(*vars), 1);
    for (int p = 0; p < 5; ++p) vars->absent[40 + p] = 1;
    EXPECT_EQ(FirstPresentMember(*vars, 3), 3);
}

TEST(ScrolledList, RowsMoveThenTheTopScrollsAndWrapsAtBothEnds) {
    struct Case {
        int positions, rows, top, row, delta, nextTop, nextRow;
    };
    // A row spans three positions, so the last top is positions - 3 * rows: 303 - 87 = 216, or 120
    // - 87 = 33. The top moves, by three, only when the row is already at the edge, as when 0/28
    // goes to 3/28.
    const Case cases[] = {
        {303, 29, 0, 5, +1, 0, 6},    {303, 29, 0, 5, -1, 0, 4},
        {303, 29, 0, 28, +1, 3, 28},  {303, 29, 213, 28, +1, 216, 28},
        {303, 29, 216, 28, +1, 0, 0},  // the item list's end wraps to its start
        {303, 29, 3, 0, -1, 0, 0},    {303, 29, 0, 0, -1, 216, 28},
        {120, 29, 33, 28, +1, 0, 0},  {120, 29, 0, 0, -1, 33, 28},      // magic
        {303, 19, 246, 18, +1, 0, 0}, {303, 19, 0, 0, -1, 246, 18},     // equipment list
        {303, 22, 0, 0, -1, 237, 21}, {303, 22, 234, 21, +1, 237, 21},  // shop inventory
        {303, 29, 30, 7, 0, 30, 7},
    };
    for (const Case& c : cases) {
        int top = c.top, row = c.row;
        StepScrolledList(top, row, c.delta, c.positions, c.rows);
        EXPECT_EQ(top, c.nextTop) << c.positions << "/" << c.rows << " at " << c.top << ","
                                  << c.row;
        EXPECT_EQ(row, c.nextRow) << c.positions << "/" << c.rows << " at " << c.top << ","
                                  << c.row;
    }
}

TEST(ListPaging, MovesByAPageClampedToTheFirstAndLastPage) {
    struct Case {
        int positions, rows, top, delta, expected;
    };
    // A page is 3 * rows positions, 87 for 29 rows: 120 goes to 207, and 207 + 87 = 294 is cut to
    // 216. Paging stops at the ends where single steps wrap.
    const Case cases[] = {
        {303, 29, 120, +1, 207}, {303, 29, 207, +1, 216}, {303, 29, 216, +1, 216},
        {303, 29, 216, -1, 129}, {303, 29, 129, -1, 42},  {303, 29, 42, -1, 0},
        {303, 29, 0, -1, 0},     {120, 29, 0, +1, 33},    {120, 29, 30, -1, 0},
        {303, 19, 189, +1, 246}, {303, 19, 192, +1, 246}, {303, 19, 54, -1, 0},
        {303, 19, 57, -1, 0},    {303, 19, 60, -1, 3},    {303, 22, 171, +1, 237},
        {303, 22, 63, -1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PageListTop(c.top, c.delta, c.positions, c.rows), c.expected)
            << c.positions << "/" << c.rows << " from " << c.top << " by " << c.delta;
}

}  // namespace
