// The message box's own window: the text in the game's face, wrapped, over
// one OK button that Return, the keypad's Enter, Space, Esc and a click press.
#pragma once
#include <cstdint>
#include <string_view>

#include "platform/FontRaster.h"

namespace plat {

// How the box draws its text, for anyone who must draw the same: lines laid
// out by WrapMessageText at kMessageTextWidth, one every kMessageLineHeight
// pixels, each unit drawn by DrawTextUnit at the pen (clipped to the text
// area) in kMessageInk over kMessagePaper.
constexpr char16_t kMessageFace[] = u"VL Gothic";
constexpr int kMessageFontHeight = 18;
constexpr int kMessageFontQuality = kFontQualityAntialiased;
constexpr int kMessageTextWidth = 520;
constexpr int kMessageLineHeight = 24;
constexpr uint32_t kMessageInk = 0x000000;
constexpr uint32_t kMessagePaper = 0xFFFFFF;

// Shows a box titled with the caption, centred on the game window's display,
// and returns once OK is pressed; the game window's events wait in the queue
// meanwhile. False, with nothing shown, when there is no video (or only a
// driver without a screen), no face to draw with, or no window can be made.
bool ShowMessageWindow(std::u16string_view text, std::u16string_view caption);

}  // namespace plat
