// A virtual game controller for pad tests: headless, button numbers as SDL's
// controller buttons.
#pragma once
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/Pad.h"

class VirtualPad {
  public:
    VirtualPad() {
        // Attaching returns a device index, or a negative value on failure. In that case joystick
        // stays null and Ok() is false, so check Ok() before calling Set or SetAxis.
        device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER,
                                           SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
        if (device >= 0) {
            // Device indices shift as joysticks come and go, so the instance id is kept to find
            // this device again in Unplug().
            id = SDL_JoystickGetDeviceInstanceID(device);
            joystick = SDL_JoystickOpen(device);
        }
    }
    ~VirtualPad() { Unplug(); }
    bool Ok() const { return joystick != nullptr; }
    void Set(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(joystick, b, down ? 1 : 0);
    }
    void SetAxis(SDL_GameControllerAxis a, int16_t v) {
        SDL_JoystickSetVirtualAxis(joystick, a, v);
    }
    // Closes the handle before detaching the device. The null check lets a test unplug by hand and
    // the destructor call this again.
    void Unplug() {
        if (joystick == nullptr) return;
        SDL_JoystickClose(joystick);
        joystick = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
        }
    }

  private:
    int device = -1;
    SDL_JoystickID id = -1;
    SDL_Joystick* joystick = nullptr;
};

class PadFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        // Set before SDL_Init; without a focused window SDL would otherwise hold back joystick
        // events.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    }
    void TearDown() override {
        plat::ClosePads();
        SDL_Quit();
    }
};
