// A 512x512 palette picture with the drawing the sheets need.
#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

#include "Palette.h"

namespace datagen {

class Image {
  public:
    static constexpr int kSize = 512;
    Image() : pixels_(kSize * kSize, kClear) {}

    uint8_t At(int x, int y) const { return pixels_[y * kSize + x]; }
    void Set(int x, int y, uint8_t c) {
        if (x >= 0 && y >= 0 && x < kSize && y < kSize) pixels_[y * kSize + x] = c;
    }
    void Fill(int x, int y, int w, int h, uint8_t c);
    void Frame(int x, int y, int w, int h, uint8_t c);
    void Disc(int cx, int cy, int rx, int ry, uint8_t c);
    void Line(int x0, int y0, int x1, int y1, uint8_t c);
    // Scatters c over the rectangle with the given chance in 1/256, the same for every run.
    void Speckle(int x, int y, int w, int h, uint8_t c, int chance, uint32_t seed);
    // Copies a w x h block.
    void Copy(int sx, int sy, int w, int h, int dx, int dy);
    const std::vector<uint8_t>& Pixels() const { return pixels_; }

  private:
    std::vector<uint8_t> pixels_;
};

// Same-seed pseudo-random numbers for textures.
uint32_t Hash(uint32_t a, uint32_t b, uint32_t seed);

// 8-bit palette PNG with the shared palette.
std::vector<uint8_t> EncodePng(const Image& image);

}  // namespace datagen
