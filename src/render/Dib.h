// A device-independent bitmap in memory, as the texture makers and the text
// renderer exchange it: rows stored bottom-up, each padded to 4 bytes.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/BitmapView.h"

struct Dib {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;  // 8 (with colours), 16 (5-5-5), 24 (B, G, R) or 32 (B, G, R, x)
    std::array<uint32_t, 256> colours{};  // 8-bit colour table, 0x00RRGGBB
    std::vector<uint8_t> bits;

    Dib() = default;
    Dib(int w, int h, int bpp) : width(w), height(h), bitsPerPixel(bpp) {
        bits.assign(static_cast<size_t>(Stride()) * h, 0);
    }
    int Stride() const { return (bitsPerPixel * width + 31) / 32 * 4; }
    // Row r counted from the top.
    uint8_t* Row(int r) { return bits.data() + static_cast<size_t>(height - 1 - r) * Stride(); }
    const uint8_t* Row(int r) const {
        return bits.data() + static_cast<size_t>(height - 1 - r) * Stride();
    }
    // The platform's drawing view of the bits (empty for a bitmap without rows).
    plat::BitmapView View() {
        if (height <= 0 || bits.empty()) return {};
        return plat::BitmapView{Row(0), -static_cast<std::ptrdiff_t>(Stride()), width, height,
                                bitsPerPixel};
    }
};
