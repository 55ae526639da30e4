/*
 * Places pop-ups over battlers and draws them as rows of character sprites. The anchor functions
 * add a fixed or size-dependent offset to the battler's screen position and subtract the shared
 * popupOffset, so a growing offset lifts the text. DrawPopupNumber formats its value and passes it
 * to DrawPopupText, which submits one sprite per character.
 */
#include "battle_scene/BattlePopups.h"

#include <cstdio>

#include "data/BattleSceneEntity.h"
#include "data/MapSceneEntity.h"
#include "render/CSetVerTex.h"
#include "render/SpriteRecord.h"
#include "render/TextureSlots.h"

namespace {

// Cells are 32 wide but only 20 apart, so neighbours overlap by 12 pixels. The 16 x 32 source is
// drawn at double size.
constexpr int kCellAdvance = 20;
constexpr int kCellW = 32;
constexpr int kCellH = 64;
constexpr int kSourceW = 16;
constexpr int kSourceH = 32;
constexpr int kMemberDx = -48;
constexpr int kLowDy = 200;
constexpr int kReleaseDx = 16;

struct Offset {
    int dx, dy;
};
// By size class 0..3; any other class as 0.
constexpr Offset kEnemyOffsets[] = {{16, 200}, {112, 200}, {16, 440}, {112, 440}};

}  // namespace

PopupAnchor EnemyPopupAnchor(const MapSceneEntity& world, const BattleControl& bc,
                             const EnemyBattler& b, int e) {
    const GameVariables& v = world.vars;
    const int f = v.battleFormation;
    // A formation or slot out of range falls back to class 0 without reading the table.
    int size = f >= 0 && f < kFormationCount && e >= 0 && e < kEnemySlotCount
                   ? v.formationSizeClass[f][e]
                   : 0;
    if (size < 0 || size > 3) size = 0;
    const Offset o = kEnemyOffsets[size];
    // With screenY 100, offset 6 and class 0, y is 100 - 6 + 200 = 294.
    return {b.screenX + o.dx, b.screenY - bc.popupOffset + o.dy};
}

PopupAnchor MemberPopupAnchor(const BattleControl& bc, const PartyBattler& b) {
    return {b.screenX + kMemberDx, b.screenY - bc.popupOffset + kLowDy};
}

PopupAnchor ReleasePopupAnchor(const BattleControl& bc, const EnemyBattler& b) {
    return {b.screenX + kReleaseDx, b.screenY - bc.popupOffset + kLowDy};
}

void DrawPopupText(CSetVerTex& out, PopupAnchor at, const char16_t* text, uint32_t colour) {
    for (int k = 0; k < kPopupCells && text[k] != 0; ++k) {
        const int c = text[k];
        // The sheet has 16 cells a row: 'A' is 65, column 1 and row 4, so its source is (16, 128).
        const SpriteRecord s = PlainSprite(at.x + kCellAdvance * k, at.y, kCellW, kCellH,
                                           kSourceW * (c % 16), kSourceH * ((c / 16) % 16),
                                           kSourceW, kSourceH, texslot::kAsciiOutlinedSlot, colour);
        out.Submit(&s);
    }
}

void DrawPopupNumber(CSetVerTex& out, PopupAnchor at, int value, uint32_t colour) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%9d", value);
    char16_t text[16] = {};
    for (int i = 0; digits[i] != 0; ++i) text[i] = static_cast<char16_t>(digits[i]);
    DrawPopupText(out, at, text, colour);
}
