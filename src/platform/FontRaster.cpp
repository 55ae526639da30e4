/*
 * Keeps a process-wide table of FreeType faces and paints single UTF-16 units from them into
 * bitmaps. AddFontFile starts FreeType when needed, loads a face and gathers its family names; a
 * Font picks its face by name once, when it is made, and shares ownership, so it still draws after
 * RemoveFontFile. Fonts on one face differ only by their own FT_Size, which Advance and
 * DrawTextUnit must activate before loading a glyph. One mutex guards all of this, recursive so
 * that a thread inside a FontUse can call functions that lock again.
 */
#include "platform/FontRaster.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H
#include FT_SIZES_H

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <vector>

#include "platform/Files.h"
#include "platform/WStr.h"

namespace plat {
namespace {

constexpr int kNameIdFamily = 1;
constexpr int kNameIdTypographicFamily = 16;
constexpr char16_t kFirstPrintable = 0x20;
constexpr char16_t kDelete = 0x7F;
constexpr char16_t kSurrogateFirst = 0xD800;
constexpr char16_t kSurrogateLast = 0xDFFF;
constexpr int kFullCoverage = 255;

// Closes FreeType when the last owner lets go: the global pointer below or a FaceFile.
struct Library {
    FT_Library ft = nullptr;
    ~Library() {
        if (ft != nullptr) FT_Done_FreeType(ft);
    }
};

// The destructor body runs before the members are destroyed, so the face is closed while its
// library is still alive.
struct FaceFile {
    std::shared_ptr<Library> library;
    FT_Face face = nullptr;
    std::vector<std::u16string> names;
    ~FaceFile() {
        if (face != nullptr) FT_Done_Face(face);
    }
};

struct Added {
    std::u16string path;
    std::shared_ptr<FaceFile> file;
};

std::shared_ptr<Library> library;
// Kept in order of addition: the earliest match wins a name lookup, and the front entry is the
// fallback face.
std::vector<Added> table;
// FreeType's faces, their sizes and glyph slots are shared by every Font: one
// thread at a time uses them (atlas pages are painted on a worker thread).
std::recursive_mutex fontLock;

char16_t Fold(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
}

// Face names compare without regard to the case of Latin letters, as GDI's do.
bool SameName(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (Fold(a[i]) != Fold(b[i])) return false;
    }
    return true;
}

// Path names compare without regard to case, as the file system's do.
bool SamePath(std::u16string_view a, std::u16string_view b) {
    return SameName(a, b);
}

// Empty names and names that differ only in the case of Latin letters are dropped, so the same
// family repeated across languages is stored once.
void AddName(FaceFile& f, std::u16string name) {
    if (name.empty()) return;
    for (const std::u16string& n : f.names) {
        if (SameName(n, name)) return;
    }
    f.names.push_back(std::move(name));
}

// Family names as Windows lists them (Microsoft platform, UTF-16 big-endian),
// in every language the file carries, then FreeType's own family name.
void ReadNames(FaceFile& f) {
    FT_UInt count = FT_Get_Sfnt_Name_Count(f.face);
    for (FT_UInt i = 0; i < count; ++i) {
        FT_SfntName n;
        if (FT_Get_Sfnt_Name(f.face, i, &n) != 0) continue;
        if (n.platform_id != TT_PLATFORM_MICROSOFT) continue;
        if (n.encoding_id != TT_MS_ID_UNICODE_CS && n.encoding_id != TT_MS_ID_UCS_4) continue;
        if (n.name_id != kNameIdFamily && n.name_id != kNameIdTypographicFamily) continue;
        std::u16string name;
        // High byte first: 0x30, 0x42 gives 0x3042. The k + 1 test leaves out an odd last byte
        // instead of reading past the string.
        for (FT_UInt k = 0; k + 1 < n.string_len; k += 2)
            name.push_back(static_cast<char16_t>((n.string[k] << 8) | n.string[k + 1]));
        AddName(f, std::move(name));
    }
    if (f.face->family_name != nullptr) AddName(f, wstr::FromUtf8(f.face->family_name));
}

std::shared_ptr<FaceFile> FindFace(std::u16string_view name) {
    for (const Added& a : table) {
        for (const std::u16string& n : a.file->names) {
            if (SameName(n, name)) return a.file;
        }
    }
    // The font mapper substitutes a face it has rather than draw nothing.
    return table.empty() ? nullptr : table.front().file;
}

// Rounds to the nearest whole number, halves up, for a non-negative num and a positive den: 7 / 2
// becomes (14 + 2) / 4 = 4.
int RoundDiv(long num, long den) {
    return static_cast<int>((2 * num + den) / (2 * den));
}

}  // namespace

bool AddFontFile(std::u16string_view path) {
    std::lock_guard hold(fontLock);
    if (!library) {
        auto lib = std::make_shared<Library>();
        if (FT_Init_FreeType(&lib->ft) != 0) {
            // Cleared so that the destructor does not close a library that never started.
            lib->ft = nullptr;
            return false;
        }
        library = lib;
    }
    auto file = std::make_shared<FaceFile>();
    file->library = library;
    std::string native = NativePath(path);
    // Index 0 takes the first face of a file that holds several.
    if (FT_New_Face(library->ft, native.c_str(), 0, &file->face) != 0) {
        file->face = nullptr;
        std::fprintf(stderr, "font file not loaded: %s\n", native.c_str());
        return false;
    }
    ReadNames(*file);
    table.push_back(Added{std::u16string(path), file});
    return true;
}

bool RemoveFontFile(std::u16string_view path) {
    std::lock_guard hold(fontLock);
    for (auto it = table.begin(); it != table.end(); ++it) {
        if (SamePath(it->path, path)) {
            // Only the first match goes, so a file added twice needs two removals.
            table.erase(it);
            // Drops just the table's share: fonts still alive hold the library through their
            // FaceFile.
            if (table.empty()) library.reset();
            return true;
        }
    }
    return false;
}

FontUse::FontUse() {
    fontLock.lock();
}

FontUse::~FontUse() {
    fontLock.unlock();
}

// The size belongs to the face, so the destructor body frees it before the file member lets the
// face go.
struct Font::Impl {
    std::shared_ptr<FaceFile> file;
    FT_Size size = nullptr;
    int ascent = 0;
    FT_Int32 loadFlags = FT_LOAD_DEFAULT;
    ~Impl() {
        if (size != nullptr) FT_Done_Size(size);
    }
};

Font::Font(const FontSpec& spec) : impl(std::make_unique<Impl>()) {
    std::lock_guard hold(fontLock);
    impl->file = FindFace(spec.face);
    if (!impl->file) return;
    FT_Face face = impl->file->face;
    if (FT_New_Size(face, &impl->size) != 0) {
        impl->size = nullptr;
        // Without a size the font counts as having no face, and Advance and DrawTextUnit return
        // early instead of using a null size.
        impl->file.reset();
        return;
    }
    // FT_Set_Pixel_Sizes below changes the face's active size; without this it would resize
    // another font's.
    FT_Activate_Size(impl->size);

    // GDI's mapping: a positive height is the cell (Windows ascent + descent),
    // a width is the average character width.
    long em = face->units_per_EM;
    long winAscent = face->ascender;
    long cell = face->ascender - face->descender;
    long avgWidth = 0;
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2))) {
        // Windows metrics that add up to zero are ignored, which keeps the face's own ascender and
        // descender.
        if (os2->usWinAscent + os2->usWinDescent > 0) {
            winAscent = os2->usWinAscent;
            cell = os2->usWinAscent + os2->usWinDescent;
        }
        avgWidth = os2->xAvgCharWidth;
    }
    int height = std::max(spec.height, 1);
    // With 2048 units per em and a cell of 2400, a height of 24 gives 20.48, so 20 pixels per em;
    // a Windows ascent of 1900 then puts the baseline 19 pixels down.
    int ppemY = std::max(RoundDiv(height * em, cell), 1);
    int ppemX = ppemY;
    if (spec.width > 0 && avgWidth > 0) ppemX = std::max(RoundDiv(spec.width * em, avgWidth), 1);
    FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(ppemX), static_cast<FT_UInt>(ppemY));
    impl->ascent = RoundDiv(height * winAscent, cell);

    bool smooth = spec.quality == kFontQualityAntialiased || spec.quality == kFontQualityClearType;
    impl->loadFlags =
        FT_LOAD_RENDER | (smooth ? FT_LOAD_TARGET_NORMAL | FT_LOAD_NO_BITMAP : FT_LOAD_TARGET_MONO);
}

Font::~Font() {
    std::lock_guard hold(fontLock);
    // Reset here, under the lock, because the member's own destruction would come after the lock
    // is released, and freeing the size changes the shared face.
    impl.reset();
}

bool Font::HasFace() const {
    return impl->file != nullptr;
}

int Font::Ascent() const {
    return impl->ascent;
}

namespace {

// Repeats the top bits in the low ones so the full range is reached: 31 becomes 248 | 7 = 255, and
// 16 becomes 132. Shifting right by 3 gives the 5 bits back.
int Expand5(int v) {
    return (v << 3) | (v >> 2);
}

// The bias takes the sign of the difference because division truncates toward zero, so both
// directions round to nearest. From 100 to 200 at cover 128: 12927 / 255 = 50, giving 150. Cover
// 255 gives src exactly.
int Mix(int dst, int src, int cover) {
    return dst + ((src - dst) * cover + (src >= dst ? 127 : -127)) / kFullCoverage;
}

// Does no bounds check: the caller must have clipped x and y to the bitmap.
void Blend(const BitmapView& bitmap, int x, int y, uint32_t colour, int cover) {
    int sr = (colour >> 16) & 0xFF, sg = (colour >> 8) & 0xFF, sb = colour & 0xFF;
    uint8_t* row = bitmap.Row(y);
    if (bitmap.bitsPerPixel == 16) {
        uint8_t* p = row + 2 * x;
        int w = p[0] | (p[1] << 8);
        int r = Mix(Expand5((w >> 10) & 31), sr, cover) >> 3;
        int g = Mix(Expand5((w >> 5) & 31), sg, cover) >> 3;
        int b = Mix(Expand5(w & 31), sb, cover) >> 3;
        // The top bit of a 16-bit pixel is written as 0; in the 32-bit branch the fourth byte
        // keeps its value.
        int out = (r << 10) | (g << 5) | b;
        p[0] = static_cast<uint8_t>(out & 0xFF);
        p[1] = static_cast<uint8_t>(out >> 8);
    } else {
        uint8_t* p = row + 4 * x;
        p[0] = static_cast<uint8_t>(Mix(p[0], sb, cover));
        p[1] = static_cast<uint8_t>(Mix(p[1], sg, cover));
        p[2] = static_cast<uint8_t>(Mix(p[2], sr, cover));
    }
}

// A surrogate is half of a character, and units are drawn one at a time, so neither half has a
// glyph to show.
bool Drawable(char16_t unit) {
    if (unit < kFirstPrintable || unit == kDelete) return false;
    return unit < kSurrogateFirst || unit > kSurrogateLast;
}

}  // namespace

int Font::Advance(char16_t unit) const {
    if (!impl->file || !Drawable(unit)) return 0;
    std::lock_guard hold(fontLock);
    FT_Face face = impl->file->face;
    FT_UInt index = FT_Get_Char_Index(face, unit);
    // Index 0 is the missing-glyph box, which is neither drawn nor given any width.
    if (index == 0) return 0;
    FT_Activate_Size(impl->size);
    // Loaded with the flags used for drawing, so hinting matches, but without rendering, since
    // only the metrics are needed.
    if (FT_Load_Glyph(face, index, impl->loadFlags & ~FT_LOAD_RENDER) != 0) return 0;
    constexpr long kHalfPixel = 32;  // 26.6 fixed point
    // An advance of 416 is 6.5 pixels and becomes 448 >> 6 = 7; 415 becomes 6.
    return static_cast<int>((face->glyph->advance.x + kHalfPixel) >> 6);
}

void DrawTextUnit(const BitmapView& bitmap, const Font& font, char16_t unit, int left, int top,
                  int right, int bottom, uint32_t colour) {
    if (bitmap.bitsPerPixel != 16 && bitmap.bitsPerPixel != 32) return;
    const Font::Impl& f = *font.impl;
    if (!f.file || !Drawable(unit)) return;
    std::lock_guard hold(fontLock);
    FT_Face face = f.file->face;
    FT_UInt index = FT_Get_Char_Index(face, unit);
    if (index == 0) return;
    FT_Activate_Size(f.size);
    if (FT_Load_Glyph(face, index, f.loadFlags) != 0) return;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY && bm.pixel_mode != FT_PIXEL_MODE_MONO) return;

    int clipLeft = std::max(left, 0), clipTop = std::max(top, 0);
    int clipRight = std::min(right, bitmap.width), clipBottom = std::min(bottom, bitmap.height);
    int originX = left + slot->bitmap_left;
    // bitmap_top counts upward from the baseline: top 10, ascent 19 and bitmap_top 15 start the
    // glyph at row 14.
    int originY = top + f.ascent - slot->bitmap_top;
    for (unsigned r = 0; r < bm.rows; ++r) {
        int y = originY + static_cast<int>(r);
        if (y < clipTop || y >= clipBottom) continue;
        const unsigned char* src = bm.buffer + static_cast<long>(r) * bm.pitch;
        for (unsigned c = 0; c < bm.width; ++c) {
            int x = originX + static_cast<int>(c);
            if (x < clipLeft || x >= clipRight) continue;
            // Mono rows pack eight pixels a byte, leftmost in the high bit: column 10 is byte 1,
            // shifted right by 5.
            int cover = bm.pixel_mode == FT_PIXEL_MODE_MONO
                            ? (((src[c >> 3] >> (7 - (c & 7))) & 1) != 0 ? kFullCoverage : 0)
                            : src[c];
            if (cover != 0) Blend(bitmap, x, y, colour, cover);
        }
    }
}

}  // namespace plat
