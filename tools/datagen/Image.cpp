/*
 * Draws shapes on a square picture of one-byte palette indices and encodes it as a PNG. The shapes
 * set single pixels through Set, and EncodePng stores the indices as they are beside the 256
 * palette colours. Speckle draws its randomness from Hash, so equal arguments give equal pictures
 * on every run.
 */
#include "Image.h"

#include <png.h>

#include <cstdlib>

#include "Bytes.h"

namespace datagen {

void Image::Fill(int x, int y, int w, int h, uint8_t c) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) Set(i, j, c);
}

void Image::Frame(int x, int y, int w, int h, uint8_t c) {
    Fill(x, y, w, 1, c);
    Fill(x, y + h - 1, w, 1, c);
    Fill(x, y, 1, h, c);
    Fill(x + w - 1, y, 1, h, c);
}

void Image::Disc(int cx, int cy, int rx, int ry, uint8_t c) {
    for (int j = -ry; j <= ry; ++j)
        for (int i = -rx; i <= rx; ++i)
            if (i * i * ry * ry + j * j * rx * rx <= rx * rx * ry * ry) Set(cx + i, cy + j, c);
}

void Image::Line(int x0, int y0, int x1, int y1, uint8_t c) {
    int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1, err = dx + dy;
    for (;;) {
        Set(x0, y0, c);
        if (x0 == x1 && y0 == y1) return;
        // Both tests use the error from before either step, so x and y can advance together. From
        // (0, 0) to (2, 1) this sets (0, 0), (1, 1) and (2, 1).
        int e2 = 2 * err;
        if (e2 >= dy) err += dy, x0 += sx;
        if (e2 <= dx) err += dx, y0 += sy;
    }
}

uint32_t Hash(uint32_t a, uint32_t b, uint32_t seed) {
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ seed * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h;
}

// chance is out of 256: 64 sets about a quarter of the pixels. The hash takes positions within the
// rectangle, so the pattern moves along with it.
void Image::Speckle(int x, int y, int w, int h, uint8_t c, int chance, uint32_t seed) {
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            if (static_cast<int>(Hash(i, j, seed) & 0xFF) < chance) Set(x + i, y + j, c);
}

void Image::Copy(int sx, int sy, int w, int h, int dx, int dy) {
    // The block is read completely before anything is written, so source and target may overlap.
    std::vector<uint8_t> block(w * h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) block[j * w + i] = At(sx + i, sy + j);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) Set(dx + i, dy + j, block[j * w + i]);
}

namespace {
void AppendToVector(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}
// Nothing to flush in memory, but libpng would use its stdio flush on the vector if given no
// function.
void NoFlush(png_structp) {}
}  // namespace

std::vector<uint8_t> EncodePng(const Image& image) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) throw DataError("libpng cannot start");
    // libpng reports errors by jumping back here with a nonzero value, so its structures are freed
    // before the throw.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw DataError("libpng failed");
    }
    png_set_write_fn(png, &out, AppendToVector, NoFlush);
    // Level 1 favours speed over file size.
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, Image::kSize, Image::kSize, 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color colours[256];
    const auto& pal = ThePalette();
    for (int i = 0; i < 256; ++i) colours[i] = {pal[i].r, pal[i].g, pal[i].b};
    png_set_PLTE(png, info, colours, 256);
    png_write_info(png, info);
    for (int y = 0; y < Image::kSize; ++y)
        png_write_row(png, const_cast<png_bytep>(image.Pixels().data() + y * Image::kSize));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

}  // namespace datagen
