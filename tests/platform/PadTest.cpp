/*
 * Plugs a virtual controller into SDL, changes its buttons and axes, and checks the reading that
 * GetPadState fills in for a user number. A test polls again after each change, since a reading is
 * a snapshot in the caller's struct. The return code tells whether the user has a controller;
 * without one the struct keeps its contents.
 */
#include "platform/Pad.h"

#include <gtest/gtest.h>

#include "platform/PadTestSupport.h"

namespace {

using PadState = PadFixture;

TEST_F(PadState, NoControllerIsNotConnectedAndLeavesTheStateAlone) {
    plat::PadReading r{};
    // An arbitrary marker: it must survive the failed calls below.
    r.gamepad.buttons = 0x1234;
    for (int user = 0; user < plat::kPadUserCount; ++user)
        EXPECT_EQ(plat::GetPadState(user, &r), plat::kPadNotConnected);
    EXPECT_EQ(r.gamepad.buttons, 0x1234);
    // The nearest user numbers outside the range, one on each side, answer like an empty place.
    EXPECT_EQ(plat::GetPadState(-1, &r), plat::kPadNotConnected);
    EXPECT_EQ(plat::GetPadState(plat::kPadUserCount, &r), plat::kPadNotConnected);
}

TEST_F(PadState, ButtonsAndDpadGiveTheirBits) {
    VirtualPad pad;
    ASSERT_TRUE(pad.Ok()) << SDL_GetError();
    struct Case {
        SDL_GameControllerButton button;
        uint16_t bit;
    };
    const Case cases[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, plat::kPadDpadUp},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, plat::kPadDpadDown},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, plat::kPadDpadLeft},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, plat::kPadDpadRight},
        {SDL_CONTROLLER_BUTTON_START, plat::kPadStart},
        {SDL_CONTROLLER_BUTTON_BACK, plat::kPadBack},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, plat::kPadLeftShoulder},
        {SDL_CONTROLLER_BUTTON_A, plat::kPadA},
        {SDL_CONTROLLER_BUTTON_B, plat::kPadB},
        {SDL_CONTROLLER_BUTTON_X, plat::kPadX},
        {SDL_CONTROLLER_BUTTON_Y, plat::kPadY},
    };
    for (const Case& c : cases) {
        pad.Set(c.button, true);
        plat::PadReading r{};
        ASSERT_EQ(plat::GetPadState(0, &r), plat::kPadSuccess);
        // Comparing the whole mask makes a stray extra bit fail as well.
        EXPECT_EQ(r.gamepad.buttons, c.bit) << "button " << c.button;
        // Without this the button would still be down in the next case, whose mask would then hold
        // two bits.
        pad.Set(c.button, false);
    }
    pad.Set(SDL_CONTROLLER_BUTTON_A, true);
    pad.Set(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    plat::PadReading r{};
    ASSERT_EQ(plat::GetPadState(0, &r), plat::kPadSuccess);
    EXPECT_EQ(r.gamepad.buttons, plat::kPadA | plat::kPadDpadLeft);
    // One controller serves user 0 only.
    EXPECT_EQ(plat::GetPadState(1, &r), plat::kPadNotConnected);
}

TEST_F(PadState, PacketNumberChangesOnlyWithTheState) {
    VirtualPad pad;
    ASSERT_TRUE(pad.Ok()) << SDL_GetError();
    plat::PadReading a{}, b{}, c{};
    ASSERT_EQ(plat::GetPadState(0, &a), plat::kPadSuccess);
    ASSERT_EQ(plat::GetPadState(0, &b), plat::kPadSuccess);
    EXPECT_EQ(a.packetNumber, b.packetNumber);
    pad.Set(SDL_CONTROLLER_BUTTON_B, true);
    ASSERT_EQ(plat::GetPadState(0, &c), plat::kPadSuccess);
    EXPECT_NE(c.packetNumber, b.packetNumber);
}

TEST_F(PadState, StickUpIsPositiveAndTriggersAreBytes) {
    VirtualPad pad;
    ASSERT_TRUE(pad.Ok()) << SDL_GetError();
    plat::PadReading r{};
    ASSERT_EQ(plat::GetPadState(0, &r), plat::kPadSuccess);
    pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed fully up
    pad.SetAxis(SDL_CONTROLLER_AXIS_RIGHTX, 32767);
    pad.SetAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    ASSERT_EQ(plat::GetPadState(0, &r), plat::kPadSuccess);
    // SDL's Y axis grows downwards, so the sign is turned. Negating -32768 gives 32768, one more
    // than a signed 16-bit value holds, hence 32767 here.
    EXPECT_EQ(r.gamepad.thumbLY, 32767);
    EXPECT_EQ(r.gamepad.thumbRX, 32767);
    // A trigger's full SDL travel of 32767 scales to the top of a byte, 255; the untouched one
    // stays at 0.
    EXPECT_EQ(r.gamepad.leftTrigger, 255);
    EXPECT_EQ(r.gamepad.rightTrigger, 0);
}

TEST_F(PadState, UnpluggedControllerIsNotConnected) {
    VirtualPad pad;
    ASSERT_TRUE(pad.Ok()) << SDL_GetError();
    plat::PadReading r{};
    // This success first shows that the later failure comes from unplugging.
    ASSERT_EQ(plat::GetPadState(0, &r), plat::kPadSuccess);
    pad.Unplug();
    EXPECT_EQ(plat::GetPadState(0, &r), plat::kPadNotConnected);
}

}  // namespace
