/*
 * Paints characters into bitmaps with the platform's font code and hands them to the renderer as
 * textures. The Paint methods return a bitmap and touch no texture; the Render methods release the
 * slot, paint, and let Convert make the texture. There are three layouts: one message glyph per
 * 128 x 128 texture, atlas pages of 400 repertoire characters, and ASCII pages with cells placed
 * by code. bitDepth sets the depth of the bitmaps and picks the texture maker.
 */
#include "render/CFontDX.h"

#include <algorithm>
#include <string>

#include "app/Game.h"
#include "app/System.h"
#include "data/MapSceneEntity.h"
#include "platform/FontRaster.h"
#include "platform/WStr.h"
#include "render/CDx_Gr.h"
#include "render/TextureSlots.h"

namespace {

constexpr int kGlyphBox = 25;           // every character is drawn into a 25 x 25 rectangle
constexpr int kGlyphTextureSize = 128;  // message glyph textures
constexpr int kPageTextureSize = 512;   // atlas and ASCII pages
constexpr int kAtlasCellsPerPage = 400;
// 500 / 25 = 20 cells a row, and 400 cells make 20 rows, so a page uses 500 x 500 of its 512 x 512
// pixels.
constexpr int kAtlasRowEnd = 500;  // cells stop short of x 500

constexpr int kAsciiFirstCode = 0x21;
constexpr int kAsciiCodeCount = 95;
constexpr int kAsciiCellWidth = 16;
constexpr int kAsciiCellHeight = 32;
constexpr int kAsciiRowEnd = 256;
constexpr int kAsciiFontHeight = 26;
constexpr int kAsciiFontWidth = 9;
constexpr int kAsciiFace = 1;

constexpr uint32_t kWhite = 0x00FFFFFF;
constexpr uint32_t kOutlineColour = 0x000505FF;  // red 5, green 5, blue 255

struct Offset {
    int dx, dy;
};
constexpr Offset kOutlineOffsets[] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};

constexpr int kFontQualityAntialiasedSetting = 1;
constexpr int kFontQualityClearTypeSetting = 2;

constexpr int kDefaultBitDepth = 16;

int QualityFor(int fontQuality) {
    if (fontQuality == kFontQualityAntialiasedSetting) return plat::kFontQualityAntialiased;
    if (fontQuality == kFontQualityClearTypeSetting) return plat::kFontQualityClearType;
    return plat::kFontQualityDefault;
}

void DrawUnit(Dib& dib, const plat::Font& font, char16_t unit, int x, int y, uint32_t colour) {
    plat::DrawTextUnit(dib.View(), font, unit, x, y, x + kGlyphBox, y + kGlyphBox, colour);
}

}  // namespace

// The three pointers are copied from theGame once, so it must hold them before a CFontDX is made.
CFontDX::CFontDX()
    : renderer(theGame->graphics),
      system(theGame->system),
      world(theGame->mapScene),
      faceNames{},
      bitDepth(kDefaultBitDepth) {
    wstr::Copy(faceNames[0], kFaceNameUnits, u"メイリオ");
    wstr::Copy(faceNames[1], kFaceNameUnits, u"VL ゴシック");
}

CFontDX::~CFontDX() = default;

Dib CFontDX::NewBitmap(int size) const {
    Dib dib(size, size, bitDepth);
    std::fill(dib.bits.begin(), dib.bits.end(), 0);  // BLACKNESS
    return dib;
}

void CFontDX::Convert(int slot, const Dib& dib, int size) {
    if (bitDepth == 32)
        renderer->CreateTexture32FromDib32(slot, &dib, size, size);
    else
        renderer->CreateTexture16FromDib16(slot, &dib, size, size);
}

namespace {

// The font as CreateFontIndirect would make it for these arguments.
plat::FontSpec SpecFor(const CFontDX& f, int height, int width, int face) {
    plat::FontSpec spec{height, width, u"", QualityFor(f.system->GetRuntime().fontQuality)};
    // A face outside the table skips the lookup, which would read past faceNames.
    if (face >= 0 && face < kFaceCount)
        spec.face = std::u16string(wstr::View(f.faceNames[face], kFaceNameUnits));
    return spec;
}

}  // namespace

Dib CFontDX::PaintGlyph(const char16_t* code, int fontHeight, int fontWidth, int face) const {
    Dib dib = NewBitmap(kGlyphTextureSize);
    plat::Font font(SpecFor(*this, fontHeight, fontWidth, face));
    DrawUnit(dib, font, *code, 0, 0, kWhite);
    return dib;
}

// True says the slot was accepted; whether the texture was made is not passed on.
bool CFontDX::RenderGlyph(int slot, const char16_t* code, int fontHeight, int fontWidth, int face) {
    // Only the message glyph slots hold 128 x 128 textures.
    if (slot < texslot::kMessageGlyphSlots ||
        slot >= texslot::kMessageGlyphSlots + texslot::kMessageGlyphSlotCount)
        return false;
    renderer->ReleaseTexture(slot);
    Dib dib = PaintGlyph(code, fontHeight, fontWidth, face);
    Convert(slot, dib, kGlyphTextureSize);
    return true;
}

// Gathers all that painting needs, with the codes copied, so the page can be painted from it
// without the object.
CFontDX::AtlasPageInput CFontDX::AtlasInput(int fontHeight, int fontWidth, int face,
                                            int slot) const {
    AtlasPageInput in{SpecFor(*this, fontHeight, fontWidth, face), {}, bitDepth};
    const char16_t* repertoire = world->GetTables().GlyphRepertoire;
    // Page n starts at character 400n: the third atlas slot takes 800 to 1199. The slot must not
    // lie below kGlyphAtlas, or the index turns negative.
    const int first = kAtlasCellsPerPage * (slot - texslot::kGlyphAtlas);
    in.codes.assign(repertoire + first, kAtlasCellsPerPage);
    return in;
}

Dib CFontDX::PaintAtlasPage(const AtlasPageInput& input) {
    Dib dib(kPageTextureSize, kPageTextureSize, input.bitDepth);  // all black
    // Declared before the font, so it outlives it and lasts for the whole page.
    const plat::FontUse page;
    plat::Font font(input.spec);
    int x = 0, y = 0;
    for (char16_t code : input.codes) {
        DrawUnit(dib, font, code, x, y, kWhite);
        // Cell 19 sits at x 475; 475 + 25 is not below 500, so cell 20 starts the next row at 0,
        // 25. Cell 399 ends up at 475, 475.
        if (x + kGlyphBox < kAtlasRowEnd) {
            x += kGlyphBox;
        } else {
            x = 0;
            y += kGlyphBox;
        }
    }
    return dib;
}

Dib CFontDX::PaintAtlasPage(int fontHeight, int fontWidth, int face, int slot) const {
    return PaintAtlasPage(AtlasInput(fontHeight, fontWidth, face, slot));
}

bool CFontDX::RenderAtlasPage(int fontHeight, int fontWidth, int face, int slot) {
    renderer->ReleaseTexture(slot);
    Dib dib = PaintAtlasPage(fontHeight, fontWidth, face, slot);
    Convert(slot, dib, kPageTextureSize);
    return true;
}

// Takes a page painted earlier, so painting and texture making can be done at different times.
void CFontDX::MakePageTexture(int slot, const Dib& painted) {
    renderer->ReleaseTexture(slot);
    Convert(slot, painted, kPageTextureSize);
}

Dib CFontDX::PaintAsciiPage(int pageKind) const {
    Dib dib = NewBitmap(kPageTextureSize);
    const plat::FontUse page;
    plat::Font font(SpecFor(*this, kAsciiFontHeight, kAsciiFontWidth, kAsciiFace));
    // A code sits at 16 times its low hex digit and 32 times its high one: 0x21 starts at 16, 64
    // and 0x41 lands at 16, 128. The cell width serves as the divisor too, as a row also has 16
    // cells.
    int x = kAsciiCellWidth * (kAsciiFirstCode % kAsciiCellWidth);
    int y = kAsciiCellHeight * (kAsciiFirstCode / kAsciiCellWidth);
    for (int i = 0; i < kAsciiCodeCount; ++i) {
        char16_t code = static_cast<char16_t>(kAsciiFirstCode + i);
        if (pageKind == kAsciiPagePlain) {
            DrawUnit(dib, font, code, x, y, kWhite);
        } else if (pageKind == kAsciiPageOutlined) {
            // The blue copies, one pixel off on four sides, go first so the white character is
            // drawn over them.
            for (const Offset& o : kOutlineOffsets)
                DrawUnit(dib, font, code, x + o.dx, y + o.dy, kOutlineColour);
            DrawUnit(dib, font, code, x, y, kWhite);
        }
        if (x + kAsciiCellWidth < kAsciiRowEnd) {
            x += kAsciiCellWidth;
        } else {
            x = 0;
            y += kAsciiCellHeight;
        }
    }
    return dib;
}

bool CFontDX::RenderAsciiPage(int pageKind) {
    // Another page kind gets slot -1: a black page is painted, no texture is touched and the
    // result is still true.
    int slot = pageKind == kAsciiPagePlain      ? texslot::kAsciiPlainSlot
               : pageKind == kAsciiPageOutlined ? texslot::kAsciiOutlinedSlot
                                                : -1;
    if (slot >= 0) renderer->ReleaseTexture(slot);
    Dib dib = PaintAsciiPage(pageKind);
    if (slot >= 0) Convert(slot, dib, kPageTextureSize);
    return true;
}
