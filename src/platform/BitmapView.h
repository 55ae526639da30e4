// Pixels in memory as the platform layer draws into them: rows of a given
// depth, each `rowStep` bytes after the one above it (a negative step for
// bitmaps stored bottom-up). The memory belongs to the caller.
#pragma once
#include <cstddef>
#include <cstdint>

namespace plat {

struct BitmapView {
    uint8_t* top = nullptr;  // the first byte of the top row
    std::ptrdiff_t rowStep = 0;
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;

    uint8_t* Row(int r) const { return top + rowStep * r; }
};

}  // namespace plat
