// The message box's picture: the text wrapped on white paper over a band with
// the OK button, drawn in the game's face (the system's copy while the game
// has none).
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/FontRaster.h"
#include "platform/Window.h"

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

struct MessagePicture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // 0x00RRGGBB, rows top-down
    Rect button;
};

// False when there is no face to draw with; the font table is left as it was.
bool DrawMessagePicture(std::u16string_view text, MessagePicture& pic);

}  // namespace plat
