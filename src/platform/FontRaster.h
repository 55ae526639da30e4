// Text drawn as GDI draws it into a bitmap, on FreeType: font files added to
// the program's font table, fonts made from a height, an average width, a face
// name and a quality, and one UTF-16 unit drawn at a rectangle's top-left
// corner, clipped to the rectangle, over a transparent background.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/BitmapView.h"

namespace plat {

// Font qualities (LOGFONT numbering).
constexpr int kFontQualityDefault = 0;
constexpr int kFontQualityAntialiased = 4;
constexpr int kFontQualityClearType = 5;

// Adds the font file (program-form path) to the font table; false when it
// cannot be read as a font. Adding the same file twice counts it twice.
bool AddFontFile(std::u16string_view path);
// Takes one addition of the file back out; false when it was not added.
bool RemoveFontFile(std::u16string_view path);

struct FontSpec {
    int height;  // cell height in pixels (ascent + descent)
    int width;   // average character width in pixels; 0 keeps the face's proportions
    std::u16string face;
    int quality;
    bool operator==(const FontSpec&) const = default;
};

// A font made from the table as it stands. A face name that no added file
// carries falls back to the first added face; with no face at all the font
// draws nothing.
class Font {
  public:
    explicit Font(const FontSpec& spec);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool HasFace() const;
    int Ascent() const;
    // How far the pen moves after the unit, in whole pixels; 0 for a unit
    // that draws nothing.
    int Advance(char16_t unit) const;

    struct Impl;

  private:
    friend void DrawTextUnit(const BitmapView&, const Font&, char16_t, int, int, int, int,
                             uint32_t);
    std::unique_ptr<Impl> impl;
};

// While it lives, this thread alone uses the font table and its faces: a page
// of text drawn within one is not interleaved unit by unit with another
// thread's drawing. Fonts and drawing take the same hold for themselves.
class FontUse {
  public:
    FontUse();
    ~FontUse();
    FontUse(const FontUse&) = delete;
    FontUse& operator=(const FontUse&) = delete;
};

// Draws one unit with its origin at (left, top + ascent), blended in colour
// (0x00RRGGBB) over what the bitmap holds, clipped to the rectangle. Control
// codes and units the face has no glyph for draw nothing. 16 (5-5-5) and 32
// bits a pixel; other depths draw nothing.
void DrawTextUnit(const BitmapView& bitmap, const Font& font, char16_t unit, int left, int top,
                  int right, int bottom, uint32_t colour);

}  // namespace plat
