// The typewriter: one character of an event text or a description rendered
// into its own glyph texture per frame, the page so far drawn as one sprite per
// character, and the blinking marker of a finished page.
#include "app/System.h"
#include "data/MapSceneEntity.h"
#include "menu/CMenuVqDX.h"
#include "menu/MessageWindow.h"
#include "render/CDx_Gr.h"
#include "render/CFontDX.h"
#include "render/SpriteRecord.h"
#include "render/TextureSlots.h"

namespace {

constexpr int kSourceEventText = 0;
constexpr int kMagicDescription = 1;

constexpr char16_t kCarriageReturn = 13;
constexpr char16_t kLineFeed = 10;
constexpr int kPageLines = 5;
constexpr int kTextInsetX = 36;
constexpr int kTextInsetY = 6;
constexpr uint32_t kSpeakerColour = 0xFF00FFFF;  // line 0 of an event page: cyan
constexpr uint32_t kTextColour = 0xFFFFFFFF;

struct FontChoice {
    int height, width, face;
};
constexpr FontChoice kFontByStyle[] = {{34, 22, 0}, {28, 11, 1}};
constexpr FontChoice kFontOtherStyle = {20, 10, 0};

constexpr int kMarkerCycle = 48;
constexpr int kMarkerShown = 30;
constexpr int kMarkerBobFrames = 6;
constexpr int kMarkerBobTurn = 8;
constexpr int kMarkerLine = 12;  // system text of the marker
constexpr int kMarkerHeight = 12;
constexpr int kMarkerWindowOffsetX = 16;
constexpr int kMarkerWindowOffsetY = 130;

struct MarkerPlace {
    int x, y;
};
// Kinds 1..3: beside the field menu's descriptions and the shop's.
constexpr MarkerPlace kMarkerPlaces[] = {{0, 0}, {1150, 50}, {1039, 90}, {1150, 290}};

// A record index from outside the tables reads this empty record instead.
constexpr char16_t kEmptyRecord[kTextUnits] = {};

template <int Records>
const char16_t* Record(const DescriptionTable<Records>& table, int index) {
    if (index < 0 || index >= Records) return kEmptyRecord;
    return table.records[index];
}

const char16_t* SourceRecord(const GameTables& t, int sourceKind, int descriptionKind) {
    const MessageWriterState& w = t.messageWriter;
    if (sourceKind == kSourceEventText) return Record(t.eventText, w.messageIndex);
    if (descriptionKind == kMagicDescription) return Record(t.magicDescriptions, w.descIndex);
    return Record(t.itemDescriptions, w.descIndex);
}

FontChoice FontFor(int fontStyle) {
    if (fontStyle == 0 || fontStyle == 1) return kFontByStyle[fontStyle];
    return kFontOtherStyle;
}

// The description id of an item or magic record, 0 for an id outside its table.
int ItemDescription(const GameTables& t, int itemId) {
    if (itemId < 0 || itemId >= kItemRecordCapacity) return 0;
    return t.items[itemId].id + 1;
}
int MagicDescription(const GameTables& t, int magicId) {
    if (magicId < 0 || magicId >= kMagicRecordCapacity) return 0;
    return t.magic[magicId].id + 1;
}
int InventoryDescription(const GameTables& t, int position) {
    if (position < 0 || position >= kInventoryCapacity) return 0;
    return ItemDescription(t, t.inventory[position].itemId);
}

}  // namespace

int CMenuVqDX::ResetMessageWriter() {
    MessageWriterState& w = mapScene->GetTables().messageWriter;
    w.glyphCount = 0;
    w.writerSpare = 0;
    w.writerLine = 0;
    w.pageComplete = 0;
    return 1;
}

int CMenuVqDX::WriteMessageText(int sourceKind, int x, int y, int descriptionKind) {
    GameTables& t = mapScene->GetTables();
    MessageWriterState& w = t.messageWriter;
    const FontChoice font = FontFor(system->GetRuntime().fontStyle);
    const int top = sourceKind == kSourceEventText ? MessageWindowTop(*system, *mapScene) : 0;

    // A record holds 800 units and there are as many glyph slots: the
    // typewriter stops there even when the record never ends its fifth line.
    if (w.pageComplete == 0 && w.glyphCount < kTextUnits) {
        const char16_t* source = SourceRecord(t, sourceKind, descriptionKind);
        t.MessageText[w.glyphCount] = source[w.glyphCount];
        CFontDX fonts;
        fonts.RenderGlyph(texslot::kMessageGlyphSlots + w.glyphCount, &t.MessageText[w.glyphCount],
                          font.height, font.width, font.face);
    }

    // The character just rendered is drawn from the next call on.
    const int typed = w.glyphCount < kTextUnits ? w.glyphCount : kTextUnits;
    int column = 0, line = 0;
    for (int j = 0; j < typed; ++j) {
        const bool speaker = sourceKind == kSourceEventText && line == 0;
        SpriteRecord s = PlainSprite(
            x + kTextInsetX + column * w.cellWidth, top + y + kTextInsetY + line * w.cellHeight,
            w.cellWidth, w.cellHeight, 0, 0, w.cellWidth, w.cellHeight,
            texslot::kMessageGlyphSlots + j, speaker ? kSpeakerColour : kTextColour);
        graphics->AddSprite(&s);
        ++column;
        if (j > 0 && t.MessageText[j - 1] == kCarriageReturn && t.MessageText[j] == kLineFeed) {
            ++line;
            column = 0;
            if (line == kPageLines) w.pageComplete = 1;
        }
    }

    if (w.pageComplete == 0 && w.glyphCount < kTextUnits) ++w.glyphCount;
    // A page that stops at its bound is as finished as a complete one, so a
    // whole-page frame does not type it again every frame.
    if (w.pageComplete == 1 || w.glyphCount >= kTextUnits) w.wholePage = 0;
    return 1;
}

void TypeMessagePage(CMenuVqDX& view, int sourceKind, int x, int y, int descriptionKind) {
    MessageWriterState& w = view.mapScene->GetTables().messageWriter;
    if (w.wholePage != 1) {
        view.WriteMessageText(sourceKind, x, y, descriptionKind);
        return;
    }
    // After the glyph textures were lost: the page so far again in one frame.
    view.ResetMessageWriter();
    for (;;) {
        const bool atBound = w.glyphCount >= kTextUnits;
        view.WriteMessageText(sourceKind, x, y, descriptionKind);
        if (w.pageComplete != 0 || atBound) break;
    }
}

int CMenuVqDX::DrawPageMarker(int positionKind) {
    MessageWriterState& w = mapScene->GetTables().messageWriter;
    const int b = w.markerBlink;
    w.markerBlink = (b + 1) % kMarkerCycle;
    const int bob = b < kMarkerShown ? b / kMarkerBobFrames : kMarkerBobTurn - b / kMarkerBobFrames;
    if (w.markerBlink >= kMarkerShown) return 1;

    MarkerPlace at{};
    if (positionKind == 0) {
        at = {system->GetScreenMetrics().viewWidth / 2 + kMarkerWindowOffsetX,
              MessageWindowTop(*system, *mapScene) + kMarkerWindowOffsetY};
    } else if (positionKind >= 1 && positionKind <= 3) {
        at = kMarkerPlaces[positionKind];
    } else {
        return 1;
    }

    // The marker's characters all lie on one spot, squeezed to half height.
    const SystemTextTable& text = mapScene->GetTables().systemText;
    const char16_t* row = text.Row(kMarkerLine);
    for (int i = 0; i < text.lengths[kMarkerLine] && i < SystemTextTable::kRowUnits; ++i) {
        GlyphCell cell{row[i], 0, 0, 0};
        LocateGlyph(&cell);
        SpriteRecord s = PlainSprite(at.x, at.y + bob, kGlyphCellPixels, kMarkerHeight, cell.srcX,
                                     cell.srcY, kGlyphCellPixels, kGlyphCellPixels, cell.slot);
        graphics->AddSprite(&s);
    }
    return 1;
}

int CMenuVqDX::DrawDescription(int listKind, int itemOrMagic, int screenKind) {
    GameTables& t = mapScene->GetTables();
    MessageWriterState& w = t.messageWriter;
    const MenuState& m = mapScene->GetMenuState();
    const GameVariables& v = mapScene->GetVariables();

    // Before the entry is chosen again: a cursor move restarts the text on the
    // following frame.
    if (w.descIndex != w.lastDescIndex) {
        ResetMessageWriter();
        w.lastDescIndex = w.descIndex;
    }

    int x = 288, y = 0, marker = 1;
    if (screenKind == 0 && itemOrMagic == 0 && listKind == 0) {
        w.descIndex = InventoryDescription(t, m.rowCursor * 3 + v.itemListTop + m.columnCursor);
    } else if (screenKind == 0 && itemOrMagic == 0 && listKind == 1) {
        w.descIndex = InventoryDescription(t, m.targetCursor * 3 + v.itemListTop + m.targetColumn);
        y = 240;
        marker = 3;
    } else if (screenKind == 0 && itemOrMagic == 1) {
        const int member = m.memberCursor;
        const int c = member >= 0 && member < kPartySlotCount ? v.partyOrder[member] : -1;
        if (c >= 0 && c < kCharacterCount) {
            const int position = v.magicListTop[c] + m.rowCursor * 3 + m.columnCursor;
            const bool listed = position >= 0 && position < kLearnedMagicCapacity;
            w.descIndex = listed ? MagicDescription(t, t.LearnedMagicList[c][position].magicId) : 0;
        }
    } else if (screenKind == 1) {
        const int row = m.targetCursor;
        const bool listed = row >= 0 && row < kShopGoodsCapacity;
        w.descIndex = listed ? ItemDescription(t, v.ShopGoods[row]) : 0;
        x = 176;
        y = 26;
        marker = 2;
    } else if (screenKind == 2) {
        w.descIndex = InventoryDescription(t, m.targetCursor * 3 + v.itemListTop + m.targetColumn);
        x = 176;
        y = 26;
        marker = 2;
    }

    if (mapScene->GetMenuState().topOpen >= kOpenSteps) {
        TypeMessagePage(*this, 1, x, y, itemOrMagic);
        if (w.pageComplete == 1) DrawPageMarker(marker);
    }
    return 1;
}
