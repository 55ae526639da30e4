// What a message box's text area must hold: the text as the platform's
// rasterizer draws it in the box's face and layout, cut to its ink.
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/BitmapView.h"
#include "platform/FontRaster.h"
#include "platform/MessagePicture.h"
#include "platform/MessageText.h"

namespace testsupport {

struct InkArea {
    int left, top, right, bottom;  // right and bottom exclusive
    bool Empty() const { return left >= right; }
};

inline InkArea InkOf(const std::vector<uint32_t>& px, int width, int rows, uint32_t paper) {
    InkArea a{width, rows, 0, 0};
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < width; ++x) {
            if (px[static_cast<size_t>(y) * width + x] == paper) continue;
            a.left = std::min(a.left, x);
            a.top = std::min(a.top, y);
            a.right = std::max(a.right, x + 1);
            a.bottom = std::max(a.bottom, y + 1);
        }
    return a;
}

// The text as the platform's rasterizer draws it in the box's face and layout,
// cut to its ink: what the box's text area must hold.
struct Glyphs {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

inline Glyphs ExpectedGlyphs(std::u16string_view text) {
    plat::Font font(
        plat::FontSpec{plat::kMessageFontHeight, 0, plat::kMessageFace, plat::kMessageFontQuality});
    const auto lines = plat::WrapMessageText(text, plat::kMessageTextWidth,
                                             [&font](char16_t u) { return font.Advance(u); });
    const int w = plat::kMessageTextWidth;
    const int h = static_cast<int>(lines.size()) * plat::kMessageLineHeight;
    std::vector<uint32_t> px(static_cast<size_t>(w) * h, plat::kMessagePaper);
    const plat::BitmapView view{reinterpret_cast<uint8_t*>(px.data()), w * 4, w, h, 32};
    for (size_t i = 0; i < lines.size(); ++i) {
        int x = 0;
        const int y = static_cast<int>(i) * plat::kMessageLineHeight;
        for (char16_t u : lines[i]) {
            plat::DrawTextUnit(view, font, u, x, y, w, h, plat::kMessageInk);
            x += font.Advance(u);
        }
    }
    const InkArea ink = InkOf(px, w, h, plat::kMessagePaper);
    Glyphs g;
    if (ink.Empty()) return g;
    g.width = ink.right - ink.left;
    g.height = ink.bottom - ink.top;
    for (int y = ink.top; y < ink.bottom; ++y)
        for (int x = ink.left; x < ink.right; ++x) g.pixels.push_back(px[y * w + x]);
    return g;
}

// The ink on the box's paper (the band with the button below it is left out),
// against the expected glyphs: a mismatch counts the differing pixels.
inline std::string CompareGlyphs(const std::vector<uint32_t>& shot, int width, int height,
                                 const Glyphs& want) {
    int paperRows = 0;
    while (paperRows < height &&
           shot[static_cast<size_t>(paperRows) * width] == plat::kMessagePaper)
        ++paperRows;
    const InkArea ink = InkOf(shot, width, paperRows, plat::kMessagePaper);
    if (ink.Empty()) return "no text drawn";
    if (ink.right - ink.left != want.width || ink.bottom - ink.top != want.height)
        return "text area " + std::to_string(ink.right - ink.left) + " x " +
               std::to_string(ink.bottom - ink.top) + ", expected " + std::to_string(want.width) +
               " x " + std::to_string(want.height);
    int differ = 0;
    for (int y = 0; y < want.height; ++y)
        for (int x = 0; x < want.width; ++x)
            if (shot[static_cast<size_t>(ink.top + y) * width + ink.left + x] !=
                want.pixels[y * want.width + x])
                ++differ;
    return differ == 0 ? "" : std::to_string(differ) + " pixels differ";
}

}  // namespace testsupport
