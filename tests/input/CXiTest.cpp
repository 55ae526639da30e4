/*
 * Checks how a poll turns keys and pads into the direction word, the button word and the key
 * snapshot that System holds. The fixture starts SDL, ties a CXi to its own System and polls once.
 * Its tests then press simulated keys or set virtual pads, poll again and read the result back.
 * The input device set in the words decides which sources count, and a key or pad change reaches
 * System only through the next poll.
 */
#include "input/CXi.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/System.h"
#include "platform/KeyboardTestSupport.h"
#include "platform/PadTestSupport.h"

namespace {

class CXiInput : public ::testing::Test {
  protected:
    void SetUp() override {
        // SDL drops joystick events while the program has no focused window, so without this hint
        // the presses on a virtual pad could be lost.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        input.AttachSystem(&sys);
        input.Poll();  // starts the key watch
    }
    void TearDown() override {
        // The key watch and the open pads rest on SDL, so both are shut down before SDL_Quit.
        plat::StopKeyboard();
        plat::ClosePads();
        SDL_Quit();
    }
    InputWords& Words() { return sys.GetInputWords(); }
    // Byte n names the pad button that sets bit n of the button word: 0 is A, 2 is X and 3 is Y.
    void SetMap(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3) {
        uint8_t* m = Words().padButtonMap;
        m[0] = b0, m[1] = b1, m[2] = b2, m[3] = b3;
    }

    // input is attached to sys, so sys is declared first and therefore destroyed last.
    System sys;
    CXi input;
};

struct KeyCase {
    int device;
    std::vector<SDL_Scancode> keys;
    int directions;
    int buttons;
};

// Z, X, A, S, C, V, D and F set bits 0 to 7 in that order, so Z with X gives 1 + 2 = 3. With
// keyboard and pad together only the first four keys count: Z, X, A and S give 15, while C, V, D
// and F give 0.
TEST_F(CXiInput, KeysGiveTheWordsOfEachDevice) {
    const KeyCase cases[] = {
        {kInputKeyboard, {SDL_SCANCODE_UP}, kDirUp, 0},
        {kInputKeyboard, {SDL_SCANCODE_DOWN, SDL_SCANCODE_RIGHT}, kDirDown | kDirRight, 0},
        {kInputKeyboard, {SDL_SCANCODE_LEFT}, kDirLeft, 0},
        {kInputKeyboard, {SDL_SCANCODE_Z, SDL_SCANCODE_X}, 0, 3},
        {kInputKeyboard, {SDL_SCANCODE_A}, 0, 4},
        {kInputKeyboard, {SDL_SCANCODE_S}, 0, 8},
        {kInputKeyboard, {SDL_SCANCODE_C}, 0, 16},
        {kInputKeyboard, {SDL_SCANCODE_V}, 0, 32},
        {kInputKeyboard, {SDL_SCANCODE_D}, 0, 64},
        {kInputKeyboard, {SDL_SCANCODE_F}, 0, 128},
        {kInputKeyboard, {SDL_SCANCODE_Q, SDL_SCANCODE_RETURN}, 0, 0},
        {kInputKeyboardAndPad, {SDL_SCANCODE_UP, SDL_SCANCODE_LEFT}, kDirUp | kDirLeft, 0},
        {kInputKeyboardAndPad,
         {SDL_SCANCODE_Z, SDL_SCANCODE_X, SDL_SCANCODE_A, SDL_SCANCODE_S},
         0,
         15},
        {kInputKeyboardAndPad,
         {SDL_SCANCODE_C, SDL_SCANCODE_V, SDL_SCANCODE_D, SDL_SCANCODE_F},
         0,
         0},
    };
    for (const KeyCase& c : cases) {
        Words().inputDevice = c.device;
        for (SDL_Scancode k : c.keys) Press(k);
        input.Poll();
        EXPECT_EQ(Words().directions, c.directions) << "case with key " << c.keys[0];
        EXPECT_EQ(Words().buttons, c.buttons) << "case with key " << c.keys[0];
        for (SDL_Scancode k : c.keys) Release(k);
        // With the keys up again this poll must bring both words back to 0, so no case starts with
        // bits left from the one before.
        input.Poll();
        EXPECT_EQ(Words().directions, 0);
        EXPECT_EQ(Words().buttons, 0);
    }
}

TEST_F(CXiInput, SnapshotMarksEveryDownKey) {
    Press(SDL_SCANCODE_Z);
    Press(SDL_SCANCODE_RETURN);
    input.Poll();
    const uint8_t* keys = sys.GetRuntime().keyState;
    for (int vk = 0; vk < kKeyStateCount; ++vk) {
        // 0x0D is the virtual key code of Return. It sets no button bit but still appears in the
        // snapshot, which covers more keys than the words do.
        uint8_t expected = (vk == plat::kVkZ || vk == 0x0D) ? kKeyDown : 0;
        EXPECT_EQ(keys[vk], expected) << "vk " << vk;
    }
}

// Both keys are up again when the poll runs, so reading only the current key state would miss
// them. A press is remembered until one poll has reported it.
TEST_F(CXiInput, TapBetweenTwoPollsShowsInTheNextOnly) {
    Words().inputDevice = kInputKeyboard;
    Press(SDL_SCANCODE_Z);
    Release(SDL_SCANCODE_Z);
    Press(SDL_SCANCODE_RIGHT);
    Release(SDL_SCANCODE_RIGHT);
    input.Poll();
    EXPECT_EQ(Words().buttons, 1);
    EXPECT_EQ(Words().directions, kDirRight);
    EXPECT_EQ(sys.GetRuntime().keyState[plat::kVkZ], kKeyDown);
    input.Poll();
    EXPECT_EQ(Words().buttons, 0);
    EXPECT_EQ(Words().directions, 0);
}

TEST_F(CXiInput, LatchesAreNeverTouched) {
    Words().inputDevice = kInputKeyboard;
    Words().directionLatch = 0x5;
    Words().buttonLatch = 0x3;
    Press(SDL_SCANCODE_Z);
    input.Poll();
    Release(SDL_SCANCODE_Z);
    input.Poll();
    EXPECT_EQ(Words().directionLatch, 0x5);
    EXPECT_EQ(Words().buttonLatch, 0x3);
}

TEST_F(CXiInput, OtherDeviceLeavesTheWordsAsTheyWere) {
    // This device is neither of the two that fill the words. Z would set bit 0, so an unchanged
    // 0x40 shows that nothing was written, while the snapshot is still taken.
    Words().inputDevice = 2;
    Words().directions = kDirDown;
    Words().buttons = 0x40;
    Press(SDL_SCANCODE_Z);
    input.Poll();
    EXPECT_EQ(Words().directions, kDirDown);
    EXPECT_EQ(Words().buttons, 0x40);
    EXPECT_EQ(sys.GetRuntime().keyState[plat::kVkZ], kKeyDown);
}

TEST_F(CXiInput, PadButtonsFollowTheButtonMap) {
    VirtualPad pad;
    ASSERT_TRUE(pad.Ok()) << SDL_GetError();
    Words().inputDevice = kInputKeyboardAndPad;
    struct Case {
        uint8_t map[4];
        SDL_GameControllerButton button;
        int buttons;
    };
    // The map is searched by value. With {1, 0, 3, 2}, A is button 0, found at index 1, so bit 1
    // gives 2; X is button 2, found at index 3, which gives 8. With four zero bytes A matches each
    // index: 1 + 2 + 4 + 8 = 15.
    const Case cases[] = {
        {{0, 1, 2, 3}, SDL_CONTROLLER_BUTTON_A, 1},     {{0, 1, 2, 3}, SDL_CONTROLLER_BUTTON_Y, 8},
        {{1, 0, 3, 2}, SDL_CONTROLLER_BUTTON_A, 2},     {{1, 0, 3, 2}, SDL_CONTROLLER_BUTTON_X, 8},
        {{0, 0, 0, 0}, SDL_CONTROLLER_BUTTON_A, 15},  // no Game.ini: A is every button
        {{4, 1, 2, 3}, SDL_CONTROLLER_BUTTON_A, 0},   // byte 4 names no pad button
        {{0, 1, 2, 3}, SDL_CONTROLLER_BUTTON_START, 0},
    };
    for (const Case& c : cases) {
        SetMap(c.map[0], c.map[1], c.map[2], c.map[3]);
        pad.Set(c.button, true);
        input.Poll();
        EXPECT_EQ(Words().buttons, c.buttons) << "button " << c.button;
        EXPECT_EQ(Words().directions, 0);
        pad.Set(c.button, false);
        input.Poll();
        EXPECT_EQ(Words().buttons, 0);
    }
    // A byte of 4 leaves that button to the keyboard.
    SetMap(4, 1, 2, 3);
    Press(SDL_SCANCODE_Z);
    input.Poll();
    EXPECT_EQ(Words().buttons, 1);
}

// Arrows and D-pad are joined bit by bit, and opposite directions don't cancel: up and down are
// both set in the result.
TEST_F(CXiInput, DpadAddsToTheArrows) {
    VirtualPad pad;
    ASSERT_TRUE(pad.Ok()) << SDL_GetError();
    Words().inputDevice = kInputKeyboardAndPad;
    pad.Set(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
    pad.Set(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    Press(SDL_SCANCODE_UP);
    input.Poll();
    EXPECT_EQ(Words().directions, kDirUp | kDirDown | kDirRight);
}

TEST_F(CXiInput, PadIsIgnoredWithTheKeyboardOnly) {
    VirtualPad pad;
    ASSERT_TRUE(pad.Ok()) << SDL_GetError();
    Words().inputDevice = kInputKeyboard;
    pad.Set(SDL_CONTROLLER_BUTTON_A, true);
    pad.Set(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
    input.Poll();
    EXPECT_EQ(Words().buttons, 0);
    EXPECT_EQ(Words().directions, 0);
}

TEST_F(CXiInput, PulledOutPadIsClearedAndNeverReadAgain) {
    auto pad = std::make_unique<VirtualPad>();
    ASSERT_TRUE(pad->Ok()) << SDL_GetError();
    Words().inputDevice = kInputKeyboardAndPad;
    SetMap(0, 1, 2, 3);
    pad->Set(SDL_CONTROLLER_BUTTON_A, true);
    pad->Set(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    input.Poll();
    ASSERT_EQ(Words().buttons, 1);
    ASSERT_EQ(Words().directions, kDirLeft);

    pad->Unplug();
    input.Poll();
    EXPECT_EQ(input.pads[0].connected, 0);
    EXPECT_EQ(input.pads[0].state.gamepad.buttons, 0);
    EXPECT_EQ(Words().buttons, 0);
    EXPECT_EQ(Words().directions, 0);

    // A pad plugged in later is not seen during this run.
    VirtualPad again;
    // The slot's connected mark doesn't return to 1 once a poll has cleared it, and calling
    // PollPads directly makes no difference.
    ASSERT_TRUE(again.Ok()) << SDL_GetError();
    again.Set(SDL_CONTROLLER_BUTTON_A, true);
    input.Poll();
    input.PollPads();
    EXPECT_EQ(Words().buttons, 0);
    EXPECT_EQ(input.pads[0].connected, 0);
    EXPECT_EQ(input.pads[0].state.gamepad.buttons, 0);
}

TEST_F(CXiInput, PollPadsReadsEveryConnectedUser) {
    VirtualPad first;
    VirtualPad second;
    ASSERT_TRUE(first.Ok() && second.Ok()) << SDL_GetError();
    first.Set(SDL_CONTROLLER_BUTTON_B, true);
    second.Set(SDL_CONTROLLER_BUTTON_Y, true);
    input.PollPads();
    EXPECT_EQ(input.pads[0].connected, 1);
    EXPECT_EQ(input.pads[1].connected, 1);
    EXPECT_EQ(input.pads[2].connected, 0);
    EXPECT_EQ(input.pads[3].connected, 0);
    // Which pad lands in which slot is not assumed, so the two button words are compared as a
    // pair.
    uint16_t a = input.pads[0].state.gamepad.buttons, b = input.pads[1].state.gamepad.buttons;
    EXPECT_EQ(a | b, plat::kPadB | plat::kPadY);
    EXPECT_NE(a, b);
}

// Slots begin as connected so that the first pad poll tries them. The pad tests plug in their pad
// after SetUp has polled once, so they need that first poll to leave the marks at 1.
TEST(CXiStart, PadsStartConnectedAndZeroed) {
    CXi input;
    EXPECT_EQ(input.system, nullptr);
    for (const PadState& p : input.pads) {
        EXPECT_EQ(p.connected, 1);
        EXPECT_EQ(p.state.packetNumber, 0u);
        EXPECT_EQ(p.state.gamepad.buttons, 0);
    }
}

}  // namespace
