/*
 * Converts bitmaps to texels and keeps the stamp of each texture slot. Each maker restamps the
 * slot, checks the bitmap and the device, fills a reused buffer and passes it to the device,
 * returning 1 when that took it. The stamp changes even if the maker then fails, so a holder of
 * the old stamp never mistakes the slot for unchanged. The 8-bit makers go through the palette at
 * a fixed 512 x 512; the others take the caller's size and treat black as the transparent colour.
 */
#include <array>
#include <cstring>
#include <vector>

#include "render/CDx_Gr.h"
#include "render/Dib.h"

namespace {

constexpr int kImageSize = 512;
constexpr int kTransparentIndex = 0;

// 5-5-5-1: blue bits 0..4, green 5..9, red 10..14, alpha bit 15.
constexpr uint16_t kOpaqueBit = 0x8000;
constexpr uint16_t kColourBits = 0x7FFF;
// Magenta with the alpha bit clear, 0x7C1F.
constexpr uint16_t kTransparentMagenta16 = (31 << 10) | 31;
constexpr int kChannelShift = 3;
constexpr uint8_t kFull = 255;

// Drops the low three bits of each channel and sets the alpha bit: 0x00FF8040 gives 31, 16 and 8,
// packed as 0xFE08.
uint16_t Pack555(uint32_t rgb) {
    const uint32_t r = ((rgb >> 16) & 0xFF) >> kChannelShift;
    const uint32_t g = ((rgb >> 8) & 0xFF) >> kChannelShift;
    const uint32_t b = (rgb & 0xFF) >> kChannelShift;
    return static_cast<uint16_t>(kOpaqueBit | (r << 10) | (g << 5) | b);
}

void PutRgba(uint8_t* p, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    p[0] = r;
    p[1] = g;
    p[2] = b;
    p[3] = a;
}

// The bitmap holds at least width x height pixels of this depth.
bool Covers(const Dib* dib, int bitsPerPixel, int width, int height) {
    // The size of bits is checked too, since the makers read rows by pointer without a further
    // check. A null bitmap fails first, before it is read.
    return dib && dib->bitsPerPixel == bitsPerPixel && width > 0 && height > 0 &&
           dib->width >= width && dib->height >= height &&
           dib->bits.size() >= static_cast<size_t>(dib->Stride()) * dib->height;
}

// Shared by every renderer of the run, so that no two textures ever get the same stamp.
uint64_t lastStamp = 0;

}  // namespace

void CDx_Gr::Restamp(int slot) {
    // Counting starts at 1, so 0 is left for a slot out of range or not yet stamped.
    if (slot >= 0 && slot < texslot::kSlotCount) textureStamps[slot] = ++lastStamp;
}

void CDx_Gr::RestampAll() {
    for (int slot = 0; slot < texslot::kSlotCount; ++slot) Restamp(slot);
}

uint64_t CDx_Gr::TextureStamp(int slot) const {
    return slot >= 0 && slot < texslot::kSlotCount ? textureStamps[slot] : 0;
}

uint16_t* CDx_Gr::Texels16(size_t count) {
    // Grows and never shrinks; a growing call may move the buffer, so an earlier pointer must not
    // be used after it.
    if (texels16.size() < count) texels16.resize(count);
    return texels16.data();
}

uint8_t* CDx_Gr::Texels32(size_t count) {
    if (texels32.size() < count * 4) texels32.resize(count * 4);
    return texels32.data();
}

void CDx_Gr::ReleaseTexture(int slot) {
    Restamp(slot);
    if (device) device->ReleaseTexture(slot);
}

int CDx_Gr::ShareTexture(int slot, int from) {
    Restamp(slot);
    return device && device->ShareTexture(slot, from) ? 1 : 0;
}

bool CDx_Gr::HasTexture(int slot) const {
    return device && device->HasTexture(slot);
}

int CDx_Gr::CreateTexture16FromDib8(int slot, const Dib* dib) {
    Restamp(slot);
    if (!Covers(dib, 8, kImageSize, kImageSize) || !device) return 0;
    // The 256 palette colours are packed once, so each of the 262,144 pixels costs one lookup.
    std::array<uint16_t, 256> packed;
    for (size_t i = 0; i < packed.size(); ++i) packed[i] = Pack555(dib->colours[i]);
    // Index 0 is transparent whatever colour the palette gives it; a black pixel under another
    // index stays opaque.
    packed[kTransparentIndex] = kTransparentMagenta16;
    uint16_t* texels = Texels16(static_cast<size_t>(kImageSize) * kImageSize);
    for (int r = 0; r < kImageSize; ++r) {
        const uint8_t* src = dib->Row(r);
        uint16_t* dst = texels + static_cast<size_t>(r) * kImageSize;
        for (int x = 0; x < kImageSize; ++x) dst[x] = packed[src[x]];
    }
    return device->CreateTexture(slot, gpu::Format::B5G5R5A1, kImageSize, kImageSize, texels) ? 1
                                                                                              : 0;
}

int CDx_Gr::CreateTexture32FromDib8(int slot, const Dib* dib) {
    Restamp(slot);
    if (!Covers(dib, 8, kImageSize, kImageSize) || !device) return 0;
    std::array<std::array<uint8_t, 4>, 256> rgba;
    for (size_t i = 0; i < rgba.size(); ++i) {
        const uint32_t c = dib->colours[i];
        PutRgba(rgba[i].data(), (c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF, kFull);
    }
    PutRgba(rgba[kTransparentIndex].data(), kFull, 0, kFull, 0);
    uint8_t* texels = Texels32(static_cast<size_t>(kImageSize) * kImageSize);
    for (int r = 0; r < kImageSize; ++r) {
        const uint8_t* src = dib->Row(r);
        uint8_t* dst = texels + static_cast<size_t>(r) * kImageSize * 4;
        for (int x = 0; x < kImageSize; ++x) std::memcpy(dst + x * 4, rgba[src[x]].data(), 4);
    }
    return device->CreateTexture(slot, gpu::Format::R8G8B8A8, kImageSize, kImageSize, texels) ? 1
                                                                                              : 0;
}

int CDx_Gr::CreateTexture16FromDib16(int slot, const Dib* dib, int width, int height) {
    Restamp(slot);
    if (!Covers(dib, 16, width, height) || !device) return 0;
    uint16_t* texels = Texels16(static_cast<size_t>(width) * height);
    for (int r = 0; r < height; ++r) {
        const uint8_t* src = dib->Row(r);
        uint16_t* dst = texels + static_cast<size_t>(r) * width;
        for (int x = 0; x < width; ++x) {
            uint16_t p;
            // Copied bytewise because a row is a byte pointer with no promise of 16-bit alignment.
            std::memcpy(&p, src + x * 2, sizeof p);
            // Black stays transparent; every other colour becomes opaque.
            dst[x] = (p & kColourBits) ? static_cast<uint16_t>(p | kOpaqueBit) : p;
        }
    }
    return device->CreateTexture(slot, gpu::Format::B5G5R5A1, width, height, texels) ? 1 : 0;
}

int CDx_Gr::CreateTexture32FromDib32(int slot, const Dib* dib, int width, int height) {
    Restamp(slot);
    if (!Covers(dib, 32, width, height) || !device) return 0;
    uint8_t* texels = Texels32(static_cast<size_t>(width) * height);
    for (int r = 0; r < height; ++r) {
        const uint8_t* src = dib->Row(r);
        uint8_t* dst = texels + static_cast<size_t>(r) * width * 4;
        for (int x = 0; x < width; ++x) {
            // Bytes lie blue, green, red in the bitmap and go out red first; the fourth byte is
            // ignored.
            const uint8_t b = src[x * 4], g = src[x * 4 + 1], rr = src[x * 4 + 2];
            // Only exact black is transparent: 0, 0, 1 stays opaque.
            if ((b | g | rr) == 0)
                PutRgba(dst + x * 4, kFull, 0, kFull, 0);
            else
                PutRgba(dst + x * 4, rr, g, b, kFull);
        }
    }
    return device->CreateTexture(slot, gpu::Format::R8G8B8A8, width, height, texels) ? 1 : 0;
}
