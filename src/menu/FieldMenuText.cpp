// The field menu's two kinds of text and its icons, sprite by sprite.
#include "data/MapSceneEntity.h"
#include "menu/FieldMenu.h"
#include "render/CSetVerTex.h"
#include "render/SpriteRecord.h"
#include "render/TextureSlots.h"

namespace {

// The step is smaller than the 25-pixel glyph cell, so neighbouring cells overlap by 5 pixels.
constexpr int kGlyphAdvance = 20;
constexpr int kAsciiW = 16;
constexpr int kAsciiH = 32;
constexpr int kAsciiPerRow = 16;
constexpr int kAsciiAdvance = 10;
constexpr int kSystemCell = 16;

// Every sprite of this text and icon code passes through here, so the view's graphics, system and
// mapScene must be set before anything is drawn.
void Submit(CMenuVqDX& view, const SpriteRecord& s) {
    CSetVerTex(view.graphics, view.system, view.mapScene).Submit(&s);
}

// The sheet has 16 cells a row in code order: unit 65 gives column 1 and row 4, so source 16, 128.
void DrawAsciiUnit(CMenuVqDX& view, unsigned unit, int x, int y, uint32_t colour) {
    const int srcX = kAsciiW * static_cast<int>(unit % kAsciiPerRow);
    // The second remainder wraps units of 256 and above back into the sheet's 16 rows; 321 lands
    // on the cell of 65.
    const int srcY = kAsciiH * static_cast<int>((unit / kAsciiPerRow) % kAsciiPerRow);
    Submit(view, PlainSprite(x, y, kAsciiW, kAsciiH, srcX, srcY, kAsciiW, kAsciiH,
                             texslot::kAsciiPlainSlot, colour));
}

}  // namespace

void DrawGlyphText(CMenuVqDX& view, const char16_t* units, int length, int x, int y,
                   uint32_t colour) {
    for (int k = 0; k < length; ++k) {
        // Only the code goes in; LocateGlyph fills in the source position and the atlas page,
        // which can differ from one character to the next.
        GlyphCell cell{units[k], 0, 0, 0};
        view.LocateGlyph(&cell);
        Submit(view,
               PlainSprite(x + kGlyphAdvance * k, y, kGlyphCellPixels, kGlyphCellPixels, cell.srcX,
                           cell.srcY, kGlyphCellPixels, kGlyphCellPixels, cell.slot, colour));
    }
}

void DrawSystemLine(CMenuVqDX& view, int line, int x, int y) {
    const SystemTextTable& text = view.mapScene->tables.systemText;
    DrawGlyphText(view, text.Row(line), text.lengths[line], x, y);
}

void DrawNumberText(CMenuVqDX& view, const char* text, int count, int x, int y, uint32_t colour) {
    bool ended = false;
    for (int k = 0; k < count; ++k) {
        // After the first zero, text[k] is no longer read, so the text may be shorter than count;
        // the remaining places are still drawn, as unit 0.
        ended = ended || text[k] == 0;
        // Without the cast, a char that is negative on this platform would become a huge unsigned
        // unit.
        DrawAsciiUnit(view, ended ? 0u : static_cast<unsigned char>(text[k]), x + kAsciiAdvance * k,
                      y, colour);
    }
}

void DrawNumberText(CMenuVqDX& view, const char16_t* text, int count, int x, int y,
                    uint32_t colour) {
    bool ended = false;
    for (int k = 0; k < count; ++k) {
        ended = ended || text[k] == 0;
        DrawAsciiUnit(view, ended ? 0u : text[k], x + kAsciiAdvance * k, y, colour);
    }
}

void DrawSheetCell(CMenuVqDX& view, int slot, int srcX, int srcY, int srcW, int srcH, int x, int y,
                   int w, int h, uint32_t colour) {
    Submit(view, PlainSprite(x, y, w, h, srcX, srcY, srcW, srcH, slot, colour));
}

void DrawSystemCell(CMenuVqDX& view, int srcX, int srcY, int x, int y, int w, int h,
                    uint32_t colour) {
    DrawSheetCell(view, texslot::kSystemSheetSlot, srcX, srcY, kSystemCell, kSystemCell, x, y, w, h,
                  colour);
}
