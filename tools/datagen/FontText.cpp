/*
 * Renders UTF-16 text into pictures through FreeType, one glyph per 16-bit unit. Each object owns
 * a library and a face from constructor to destructor. Width and Draw are const but set the size
 * and load glyphs on that face, so two threads must not share an object.
 */
#include "FontText.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <vector>

#include "Bytes.h"

namespace datagen {

struct FontText::Impl {
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
};

FontText::FontText(const std::filesystem::path& fontFile) : impl_(new Impl) {
    if (FT_Init_FreeType(&impl_->lib) != 0 ||
        FT_New_Face(impl_->lib, fontFile.c_str(), 0, &impl_->face) != 0) {
        // The destructor does not run when a constructor throws, so what was opened is released
        // here.
        if (impl_->lib) FT_Done_FreeType(impl_->lib);
        delete impl_;
        throw DataError("cannot open the font " + fontFile.string());
    }
}

FontText::~FontText() {
    // The face goes first, because closing the library frees the faces that belong to it.
    FT_Done_Face(impl_->face);
    FT_Done_FreeType(impl_->lib);
    delete impl_;
}

int FontText::Width(const std::u16string& text, int px) const {
    FT_Set_Pixel_Sizes(impl_->face, 0, px);
    int w = 0;
    for (char16_t c : text)
        if (FT_Load_Char(impl_->face, c, FT_LOAD_DEFAULT) == 0)
            w += impl_->face->glyph->advance.x >> 6;
    return w;
}

void FontText::Draw(Image& img, const std::u16string& text, int x, int y, int px, uint8_t colour,
                    uint8_t outline) const {
    FT_Set_Pixel_Sizes(impl_->face, 0, px);
    // Render into a mask first so that the outline never covers a neighbour's body.
    std::vector<uint8_t> mask(Image::kSize * Image::kSize, 0);
    int pen = x;
    for (char16_t c : text) {
        if (FT_Load_Char(impl_->face, c, FT_LOAD_RENDER) != 0) continue;
        const FT_GlyphSlot g = impl_->face->glyph;
        for (unsigned r = 0; r < g->bitmap.rows; ++r)
            for (unsigned col = 0; col < g->bitmap.width; ++col) {
                const int px2 = pen + g->bitmap_left + static_cast<int>(col);
                // bitmap_top counts upward from the baseline to the bitmap's first row, while y
                // grows downward.
                const int py = y - g->bitmap_top + static_cast<int>(r);
                if (px2 < 0 || py < 0 || px2 >= Image::kSize || py >= Image::kSize) continue;
                if (g->bitmap.buffer[r * g->bitmap.pitch + col] >= 128)
                    mask[py * Image::kSize + px2] = 1;
            }
        pen += g->advance.x >> 6;
    }
    for (int j = 0; j < Image::kSize; ++j)
        for (int i = 0; i < Image::kSize; ++i) {
            if (mask[j * Image::kSize + i]) {
                img.Set(i, j, colour);
                continue;
            }
            // Text pixels are done by now; without an outline colour the rest of the picture is
            // left as it was.
            if (outline == kClear) continue;
            bool near = false;
            for (int dj = -1; dj <= 1 && !near; ++dj)
                for (int di = -1; di <= 1 && !near; ++di) {
                    const int a = i + di, b = j + dj;
                    // The bounds are tested first, so the mask is never read outside the picture.
                    near = a >= 0 && b >= 0 && a < Image::kSize && b < Image::kSize &&
                           mask[b * Image::kSize + a];
                }
            if (near) img.Set(i, j, outline);
        }
}

}  // namespace datagen
