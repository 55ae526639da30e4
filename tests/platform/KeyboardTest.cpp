/*
 * Feeds key events to the keyboard watch and checks what GetAsyncKeyState then reports by virtual
 * key code. A query changes what the next one sees: it uses up the pressed bit, while the held bit
 * lasts until release, so the number and order of queries in each test matter. The fixture starts
 * SDL's events and the watch before a test and stops them in reverse.
 */
#include "platform/Keyboard.h"

#include <gtest/gtest.h>

#include "platform/KeyboardTestSupport.h"

namespace {

using Keyboard = KeyboardFixture;

TEST_F(Keyboard, HeldKeyReadsDownUntilReleased) {
    Press(SDL_SCANCODE_Z);
    EXPECT_NE(plat::GetAsyncKeyState(plat::kVkZ) & plat::kKeyHeldBit, 0);
    EXPECT_NE(plat::GetAsyncKeyState(plat::kVkZ) & plat::kKeyHeldBit, 0);
    Release(SDL_SCANCODE_Z);
    EXPECT_EQ(plat::GetAsyncKeyState(plat::kVkZ), 0);
}

TEST_F(Keyboard, TapBetweenQueriesReadsOnceAsPressed) {
    Press(SDL_SCANCODE_X);
    Release(SDL_SCANCODE_X);
    // Equality with the whole value also shows that the held bit is already clear.
    EXPECT_EQ(plat::GetAsyncKeyState(plat::kVkX), plat::kKeyPressedBit);
    EXPECT_EQ(plat::GetAsyncKeyState(plat::kVkX), 0);
}

TEST_F(Keyboard, KeysMapToVirtualKeyCodes) {
    struct Case {
        SDL_Scancode scan;
        int vk;
    };
    const Case cases[] = {
        {SDL_SCANCODE_UP, plat::kVkUp},     {SDL_SCANCODE_DOWN, plat::kVkDown},
        {SDL_SCANCODE_LEFT, plat::kVkLeft}, {SDL_SCANCODE_RIGHT, plat::kVkRight},
        {SDL_SCANCODE_A, plat::kVkA},       {SDL_SCANCODE_F, plat::kVkF},
        {SDL_SCANCODE_RETURN, 0x0D},        {SDL_SCANCODE_ESCAPE, 0x1B},
        {SDL_SCANCODE_SPACE, 0x20},         {SDL_SCANCODE_5, 0x35},
        {SDL_SCANCODE_F10, 0x79},           {SDL_SCANCODE_KP_4, 0x64},
        {SDL_SCANCODE_LSHIFT, 0xA0},        {SDL_SCANCODE_RCTRL, 0xA3},
    };
    for (const Case& c : cases) {
        Press(c.scan);
        // Sweeping the table catches stray codes, and it uses up the pressed bits, so the query
        // after the release can expect plain 0.
        for (int vk = 0; vk < plat::kVirtualKeyCount; ++vk) {
            // A sided modifier also sets its generic code: left shift reads down at 0xA0 and 0x10,
            // right control at 0xA3 and 0x11.
            bool generic = (vk == 0x10 && c.vk == 0xA0) || (vk == 0x11 && c.vk == 0xA3);
            bool expectDown = vk == c.vk || generic;
            EXPECT_EQ(plat::GetAsyncKeyState(vk) != 0, expectDown)
                << "scancode " << c.scan << " vk " << vk;
        }
        Release(c.scan);
        EXPECT_EQ(plat::GetAsyncKeyState(c.vk), 0) << "scancode " << c.scan;
    }
}

TEST_F(Keyboard, LettersFollowTheLayout) {
    // On a French layout the key in the Q position types A.
    PushKey(true, SDL_SCANCODE_Q, SDLK_a);
    EXPECT_NE(plat::GetAsyncKeyState(plat::kVkA), 0);
    EXPECT_EQ(plat::GetAsyncKeyState(0x51), 0);
    // Its release lifts the same code even though no A key event says so.
    PushKey(false, SDL_SCANCODE_Q, SDLK_q);
    EXPECT_EQ(plat::GetAsyncKeyState(plat::kVkA), 0);
}

TEST_F(Keyboard, GenericShiftStaysDownWhileEitherSideIs) {
    constexpr int kVkShift = 0x10;
    Press(SDL_SCANCODE_LSHIFT);
    Press(SDL_SCANCODE_RSHIFT);
    Release(SDL_SCANCODE_LSHIFT);
    // Masked, because the presses may have left the pressed bit set too.
    EXPECT_NE(plat::GetAsyncKeyState(kVkShift) & plat::kKeyHeldBit, 0);
    Release(SDL_SCANCODE_RSHIFT);
    EXPECT_EQ(plat::GetAsyncKeyState(kVkShift) & plat::kKeyHeldBit, 0);
}

TEST_F(Keyboard, CodesOutsideTheTableReadUp) {
    Press(SDL_SCANCODE_Z);
    EXPECT_EQ(plat::GetAsyncKeyState(-1), 0);
    EXPECT_EQ(plat::GetAsyncKeyState(plat::kVirtualKeyCount), 0);
}

// Without the fixture, since the first call must find SDL's events not yet initialised and fail.
TEST(KeyboardStart, WaitsForTheEventLoop) {
    EXPECT_FALSE(plat::StartKeyboard());
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0);
    EXPECT_TRUE(plat::StartKeyboard());
    Press(SDL_SCANCODE_S);
    EXPECT_NE(plat::GetAsyncKeyState(plat::kVkS), 0);
    plat::StopKeyboard();
    SDL_Quit();
}

}  // namespace
