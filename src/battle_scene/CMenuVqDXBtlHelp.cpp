// The battle's help window text: a typewriter over the description of the
// list entry under the cursor, one character a frame into the message
// glyph textures, and the blinking marker of a finished page. It shares the
// message writer with the field's message window, which never shows at the
// same time.
#include "app/System.h"
#include "battle/BattleTerms.h"
#include "battle_scene/CMenuVqDXBtl.h"
#include "data/BattleMenuWords.h"
#include "data/BattleSceneEntity.h"
#include "data/MapSceneEntity.h"
#include "menu/CMenuVqDX.h"
#include "render/CDx_Gr.h"
#include "render/CFontDX.h"
#include "render/SpriteRecord.h"
#include "render/TextureSlots.h"

namespace {

constexpr char16_t kCarriageReturn = 13;
constexpr char16_t kLineFeed = 10;
constexpr int kPageLines = 5;
constexpr int kTextInsetX = 36;
constexpr int kTextInsetY = 6;
constexpr int kHelpTextX = 420;
constexpr int kHelpTextY = 480;

struct FontChoice {
    int height, width, face;
};
FontChoice FontFor(int fontStyle) {
    if (fontStyle == 0) return {34, 22, 0};
    if (fontStyle == 1) return {28, 11, 1};
    return {20, 10, 0};
}

constexpr int kMarkerCycle = 48;
constexpr int kMarkerShown = 30;
constexpr int kMarkerBobFrames = 6;
constexpr int kMarkerBobTurn = 8;
constexpr int kMarkerLine = 12;
constexpr int kMarkerHeight = 12;
constexpr int kHelpMarkerX = 862;
constexpr int kHelpMarkerY = 546;
constexpr int kPageMarkerOffsetX = 240;
constexpr int kPageMarkerOffsetY = 14;

constexpr char16_t kEmptyRecord[kTextUnits] = {};

template <int Records>
const char16_t* Record(const DescriptionTable<Records>& table, int index) {
    if (index < 0 || index >= Records) return kEmptyRecord;
    return table.records[index];
}

// Advances the blink and queues the marker at (x, y + bob) while it shows.
void QueueMarker(CDx_Gr* graphics, MapSceneEntity& scene, int x, int y) {
    MessageWriterState& w = scene.GetTables().messageWriter;
    const int b = w.markerBlink;
    w.markerBlink = (b + 1) % kMarkerCycle;
    if (w.markerBlink >= kMarkerShown) return;
    const int bob = b < kMarkerShown ? b / kMarkerBobFrames : kMarkerBobTurn - b / kMarkerBobFrames;
    const SystemTextTable& text = scene.GetTables().systemText;
    const char16_t* row = text.Row(kMarkerLine);
    CMenuVqDX lookup;
    for (int i = 0; i < text.lengths[kMarkerLine] && i < SystemTextTable::kRowUnits; ++i) {
        GlyphCell cell{row[i], 0, 0, 0};
        lookup.LocateGlyph(&cell);
        SpriteRecord s = PlainSprite(x, y + bob, kGlyphCellPixels, kMarkerHeight, cell.srcX,
                                     cell.srcY, kGlyphCellPixels, kGlyphCellPixels, cell.slot);
        graphics->AddSprite(&s);
    }
}

void ClearPage(MessageWriterState& w) {
    w.glyphCount = 0;
    w.writerSpare = 0;
    w.writerLine = 0;
    w.pageComplete = 0;
}

}  // namespace

int CMenuVqDXBtl::DrawHelpWindow(int kind) {
    GameTables& t = mapScene->GetTables();
    MessageWriterState& w = t.messageWriter;
    MenuState& ms = mapScene->GetMenuState();
    const GameVariables& v = mapScene->GetVariables();

    // A new entry restarts its text one frame after the cursor moved.
    if (w.descIndex != w.lastDescIndex) {
        ClearPage(w);
        w.lastDescIndex = w.descIndex;
    }
    const int c = ListCharacter();
    const int k = 3 * battlemenu::ListRow(ms) + battlemenu::ListColumn(ms) +
                  (kind == 1 && c >= 0 ? v.battleMagicListTop[c] : v.battleItemListTop);
    int record = 0;
    if (kind == 0 && k >= 0 && k < kInventoryCapacity) {
        const int id = t.inventory[k].itemId;
        if (id >= 0 && id < kItemRecordCapacity) record = t.items[id].id + 1;
    } else if (kind == 1 && c >= 0 && k >= 0 && k < kLearnedMagicCapacity) {
        const int id = t.LearnedMagicList[c][k].magicId;
        if (id >= 0 && id < kMagicRecordCapacity) record = t.magic[id].id + 1;
    }
    w.descIndex = record;

    if (w.wholePage == 1) {
        // After the glyph textures were lost: the whole page typed in one
        // frame, then drawn once.
        ClearPage(w);
        int lines = 0;
        while (lines < kPageLines && w.glyphCount < kTextUnits) {
            TypeHelpUnit(kind);
            const int n = w.glyphCount;
            if (n > 0 && t.MessageText[n - 1] == kCarriageReturn && t.MessageText[n] == kLineFeed)
                ++lines;
            ++w.glyphCount;
        }
        if (w.glyphCount >= kTextUnits) w.wholePage = 0;
    }
    WriteHelpText(kHelpTextX, kHelpTextY, kind);
    if (w.pageComplete == 1) QueueMarker(graphics, *mapScene, kHelpMarkerX, kHelpMarkerY);
    return 1;
}

void CMenuVqDXBtl::TypeHelpUnit(int kind) {
    GameTables& t = mapScene->GetTables();
    const MessageWriterState& w = t.messageWriter;
    const char16_t* source = kind == 1 ? Record(t.magicDescriptions, w.descIndex)
                                       : Record(t.itemDescriptions, w.descIndex);
    t.MessageText[w.glyphCount] = source[w.glyphCount];
    const FontChoice font = FontFor(system->GetRuntime().fontStyle);
    CFontDX fonts;
    fonts.RenderGlyph(texslot::kMessageGlyphSlots + w.glyphCount, &t.MessageText[w.glyphCount],
                      font.height, font.width, font.face);
}

void CMenuVqDXBtl::WriteHelpText(int x, int y, int kind) {
    GameTables& t = mapScene->GetTables();
    MessageWriterState& w = t.messageWriter;
    // A record holds 800 units, as many as there are glyph slots: a record
    // that never ends its fifth line stops there, its page left unfinished.
    const bool atBound = w.glyphCount >= kTextUnits;
    if (w.pageComplete == 0 && !atBound) TypeHelpUnit(kind);
    const int typed = atBound ? kTextUnits : w.glyphCount;
    int column = 0, line = 0;
    for (int j = 0; j < typed; ++j) {
        SpriteRecord s =
            PlainSprite(x + kTextInsetX + column * w.cellWidth,
                        y + kTextInsetY + line * w.cellHeight, w.cellWidth, w.cellHeight, 0, 0,
                        w.cellWidth, w.cellHeight, texslot::kMessageGlyphSlots + j);
        graphics->AddSprite(&s);
        ++column;
        if (j > 0 && t.MessageText[j - 1] == kCarriageReturn && t.MessageText[j] == kLineFeed) {
            ++line;
            column = 0;
            if (line == kPageLines) w.pageComplete = 1;
        }
    }
    w.writerLine = line;
    if (w.pageComplete == 0 && !atBound) ++w.glyphCount;
    if (w.pageComplete == 1 || atBound) w.wholePage = 0;
}

void CMenuVqDXBtl::DrawMessagePageMarker() {
    const ScreenMetrics& view = system->GetScreenMetrics();
    QueueMarker(graphics, *mapScene, view.viewWidth / 2 + kPageMarkerOffsetX,
                view.viewHeight - kPageMarkerOffsetY);
}
