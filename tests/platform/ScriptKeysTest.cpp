// TAVO_SCRIPT_KEYS on the real window's event source: taps, held keys and
// their release, frame by frame, as the keyboard reads them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/Keyboard.h"
#include "platform/Window.h"

namespace {

class ScriptKeys : public ::testing::Test {
  protected:
    void Start(const char* script) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("TAVO_SCRIPT_KEYS", script, 1);
        ASSERT_TRUE(plat::InitVideo());
        ASSERT_TRUE(plat::StartKeyboard());
    }
    void TearDown() override {
        plat::StopKeyboard();
        plat::QuitVideo();
        unsetenv("TAVO_SCRIPT_KEYS");
    }
    // One frame's pump, then whether each key reads as down in that frame.
    std::string Frame(const int* keys, int count) {
        plat::PumpOne();
        std::string down;
        for (int i = 0; i < count; ++i) down += plat::GetAsyncKeyState(keys[i]) != 0 ? '1' : '0';
        return down;
    }
};

TEST_F(ScriptKeys, HeldKeysStayDownUntilLetGoAndTapsLastOneFrame) {
    Start("2:+left,2:+x,3:a,5:-left,6:s,7:-x,8:z");
    const int keys[] = {plat::kVkLeft, plat::kVkX, plat::kVkA, plat::kVkS, plat::kVkZ};
    // Per frame: left, x, a, s, z.
    const char* expected[] = {"00000", "11000", "11100", "11000", "01000",
                              "01010", "00000", "00001", "00000"};
    for (int frame = 1; frame <= 9; ++frame)
        EXPECT_EQ(Frame(keys, 5), expected[frame - 1]) << "frame " << frame;
}

}  // namespace
