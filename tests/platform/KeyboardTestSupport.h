// SDL's event loop with the keyboard watch installed, for keyboard tests.
#pragma once
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/Keyboard.h"
#include "support/KeyEvents.h"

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
