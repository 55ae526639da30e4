// The system's VL Gothic file and pixel access to 16-bit bitmaps.
#pragma once
#include <cstdint>

#include "render/Dib.h"

inline constexpr char16_t kTestFontPath[] =
    u"/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf";

inline uint16_t Pixel16(const Dib& dib, int x, int y) {
    const uint8_t* p = dib.Row(y) + 2 * x;
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

struct Box {
    int left, top, right, bottom;  // right and bottom exclusive; empty when left >= right
    bool Empty() const { return left >= right; }
};

// Bounding box of the non-black pixels inside the area.
inline Box InkBox(const Dib& dib, int x0, int y0, int x1, int y1) {
    Box b{x1, y1, x0, y0};
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            if (Pixel16(dib, x, y) == 0) continue;
            if (x < b.left) b.left = x;
            if (y < b.top) b.top = y;
            if (x + 1 > b.right) b.right = x + 1;
            if (y + 1 > b.bottom) b.bottom = y + 1;
        }
    }
    return b;
}
