// The message box's own window: the text in the game's face, wrapped, over
// one OK button that Return, the keypad's Enter, Space, Esc and a click press.
// A key that was down when the box came presses it once let go and pressed anew.
#pragma once
#include <string_view>

namespace plat {

// Shows a box titled with the caption, centred on the game window's display,
// and returns once OK is pressed; the game window's events wait in the queue
// meanwhile. False, with nothing shown, when there is no video (or only a
// driver without a screen), no face to draw with, or no window can be made.
bool ShowMessageWindow(std::u16string_view text, std::u16string_view caption);

}  // namespace plat
