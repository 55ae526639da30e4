/*
 * Serves up to four users XInput-style readings from SDL game controllers, polled on each call. A
 * reading brings the subsystem up if needed, refreshes SDL's state, drops a controller that was
 * unplugged, gives a user without one the first free controller, and then converts buttons,
 * triggers and sticks. The slots in the users array are the shared state: they hold the open
 * controllers and the last reading that the packet number is judged against.
 */
#include "platform/Pad.h"

#include <SDL.h>

#include <cstring>

namespace plat {
namespace {

// An unplugged controller clears just the handle: last and packet stay, so the number goes on
// counting when another controller takes the slot.
struct UserSlot {
    SDL_GameController* controller = nullptr;
    PadGamepad last{};
    uint32_t packet = 0;
};

UserSlot users[kPadUserCount];

struct ButtonBit {
    SDL_GameControllerButton button;
    uint16_t bit;
};

constexpr ButtonBit kButtons[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, kPadDpadUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, kPadDpadDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, kPadDpadLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, kPadDpadRight},
    {SDL_CONTROLLER_BUTTON_START, kPadStart},
    {SDL_CONTROLLER_BUTTON_BACK, kPadBack},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, kPadLeftThumb},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, kPadRightThumb},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, kPadLeftShoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, kPadRightShoulder},
    {SDL_CONTROLLER_BUTTON_A, kPadA},
    {SDL_CONTROLLER_BUTTON_B, kPadB},
    {SDL_CONTROLLER_BUTTON_X, kPadX},
    {SDL_CONTROLLER_BUTTON_Y, kPadY},
};

bool EnsureSubsystem() {
    // The hint has to be set before the subsystem starts, since SDL reads it then.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) {
        // XInput is read whatever window has the focus.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return false;
    }
    // Pads are polled, never taken from the window's queue: keep their events out of it.
    if (SDL_GameControllerEventState(SDL_QUERY) != SDL_IGNORE)
        SDL_GameControllerEventState(SDL_IGNORE);
    if (SDL_JoystickEventState(SDL_QUERY) != SDL_IGNORE) SDL_JoystickEventState(SDL_IGNORE);
    return true;
}

// Compares instance IDs, which stay with a device while it is connected; the indices Assign walks
// shift as devices come and go.
bool IsOpen(SDL_JoystickID id) {
    for (const UserSlot& u : users) {
        if (u.controller != nullptr &&
            SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(u.controller)) == id)
            return true;
    }
    return false;
}

// Gives the user the first controller that no other user holds.
void Assign(UserSlot& slot) {
    int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
        if (!SDL_IsGameController(i) || IsOpen(SDL_JoystickGetDeviceInstanceID(i))) continue;
        // A controller that fails to open leaves the slot null, and the next one is tried.
        slot.controller = SDL_GameControllerOpen(i);
        if (slot.controller != nullptr) return;
    }
}

int16_t Axis(SDL_GameController* c, SDL_GameControllerAxis a) {
    return SDL_GameControllerGetAxis(c, a);
}

// SDL's down is positive; XInput's up is.
int16_t Flip(int16_t v) {
    // ~v equals -v - 1, which keeps both ends in range: -32768 becomes 32767 and 32767 becomes
    // -32768, where plain negation of -32768 would not fit. A centred 0 becomes -1.
    return static_cast<int16_t>(~v);
}

uint8_t Trigger(SDL_GameController* c, SDL_GameControllerAxis a) {
    int v = SDL_GameControllerGetAxis(c, a);
    // Scales SDL's 0..32767 to 0..255: 32767 >> 7 is 255, and 16384 >> 7 is 128.
    return static_cast<uint8_t>(v < 0 ? 0 : v >> 7);
}

}  // namespace

uint32_t GetPadState(int user, PadReading* out) {
    if (user < 0 || user >= kPadUserCount || !EnsureSubsystem()) return kPadNotConnected;
    UserSlot& slot = users[user];
    // With controller and joystick events ignored, SDL's state has to be refreshed by hand before
    // it is read.
    SDL_GameControllerUpdate();
    if (slot.controller != nullptr && !SDL_GameControllerGetAttached(slot.controller)) {
        SDL_GameControllerClose(slot.controller);
        slot.controller = nullptr;
    }
    if (slot.controller == nullptr) Assign(slot);
    if (slot.controller == nullptr) return kPadNotConnected;

    SDL_GameController* c = slot.controller;
    PadGamepad g{};
    for (const ButtonBit& b : kButtons) {
        if (SDL_GameControllerGetButton(c, b.button) != 0) g.buttons |= b.bit;
    }
    g.leftTrigger = Trigger(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT);
    g.rightTrigger = Trigger(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    g.thumbLX = Axis(c, SDL_CONTROLLER_AXIS_LEFTX);
    g.thumbLY = Flip(Axis(c, SDL_CONTROLLER_AXIS_LEFTY));
    g.thumbRX = Axis(c, SDL_CONTROLLER_AXIS_RIGHTX);
    g.thumbRY = Flip(Axis(c, SDL_CONTROLLER_AXIS_RIGHTY));
    // The fields fill the struct's 12 bytes without padding, so memcmp compares values alone. In a
    // fresh slot a pad at rest already counts as a change, because Flip makes its vertical axes
    // -1, and the first reading gets packet 1.
    if (std::memcmp(&g, &slot.last, sizeof g) != 0) ++slot.packet;
    slot.last = g;
    if (out != nullptr) {
        out->packetNumber = slot.packet;
        out->gamepad = g;
    }
    return kPadSuccess;
}

void ClosePads() {
    for (UserSlot& u : users) {
        if (u.controller != nullptr) SDL_GameControllerClose(u.controller);
        // Resets the packet number too, so counting starts over if the user is read again.
        u = UserSlot{};
    }
}

}  // namespace plat
