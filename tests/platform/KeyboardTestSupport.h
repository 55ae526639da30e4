// Key events pushed into SDL's queue, as the window system would post them.
#pragma once
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/Keyboard.h"

inline void PushKey(bool down, SDL_Scancode scan, SDL_Keycode sym = SDLK_UNKNOWN) {
    SDL_Event ev{};
    ev.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    ev.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    ev.key.keysym.scancode = scan;
    ev.key.keysym.sym = sym != SDLK_UNKNOWN ? sym : SDL_GetKeyFromScancode(scan);
    SDL_PushEvent(&ev);
}
inline void Press(SDL_Scancode scan) {
    PushKey(true, scan);
}
inline void Release(SDL_Scancode scan) {
    PushKey(false, scan);
}

class KeyboardFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
        ASSERT_TRUE(plat::StartKeyboard());
    }
    void TearDown() override {
        plat::StopKeyboard();
        SDL_Quit();
    }
};
