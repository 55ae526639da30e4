/*
 * Finds where a character's glyph lies in the atlas: its code becomes a running index through the
 * glyph ranges, and the index becomes a texture slot and pixel position.
 */
#include "data/GlyphRanges.h"
#include "menu/CMenuVqDX.h"
#include "render/TextureSlots.h"

namespace {

constexpr int kGlyphsPerPage = 400;
constexpr int kGlyphsPerRow = 20;

int RepertoireIndex(char16_t code) {
    for (const GlyphRange& r : kGlyphRanges) {
        const int offset = static_cast<int>(code) - static_cast<int>(r.first);
        if (offset >= 0 && offset < r.count) return r.firstIndex + offset;
    }
    return 0;  // the space
}

}  // namespace

int CMenuVqDX::LocateGlyph(GlyphCell* cell) {
    const int i = RepertoireIndex(cell->code);
    // Index 425 lies on page 1 with k = 25: column 5, row 1.
    const int k = i % kGlyphsPerPage;
    cell->slot = texslot::kGlyphAtlas + i / kGlyphsPerPage;
    cell->srcX = kGlyphCellPixels * (k % kGlyphsPerRow);
    cell->srcY = kGlyphCellPixels * (k / kGlyphsPerRow);
    return 1;
}
