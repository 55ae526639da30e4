// The pop-ups of the action that plays its phases 6 to 11: the colour and
// sign step, the block that shows this frame with its rise and fall, and the
// texts it leaves to draw.
#pragma once
#include <cstdint>

#include "battle_scene/BattlePopups.h"
#include "battle_scene/BattleWords.h"
#include "data/WorldSizes.h"

class CSetVerTex;
class MapSceneEntity;
class BattleSceneEntity;

struct PopupText {
    PopupAnchor at;
    char16_t text[kBattleWordUnits];
    uint32_t colour;
};

struct ActionPopupPlan {
    // Aimed side, other side, the actor's own gain or recoil.
    static constexpr int kCapacity = 2 * kBattlerCount + 1;
    PopupText texts[kCapacity];
    int count = 0;
    int block = 0;  // 1..13, 0 when none shows
};

constexpr uint32_t kPopupWhite = 0xFFFFFFFF;
constexpr uint32_t kPopupGreen = 0xFF00FF9F;
constexpr uint32_t kPopupCyan = 0xFF00FFFF;
constexpr uint32_t kPopupYellow = 0xFFFFFF00;

// Sets the two pop-up colours and makes the pending numbers positive.
void UpdatePopupColours(MapSceneEntity& world, BattleSceneEntity& battle);
// Chooses this frame's block, moves the pop-up offset and lists its texts.
ActionPopupPlan UpdateActionPopups(MapSceneEntity& world, BattleSceneEntity& battle);
void EmitActionPopups(CSetVerTex& out, const ActionPopupPlan& plan);
