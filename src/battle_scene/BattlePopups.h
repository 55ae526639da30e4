// Pop-up texts over the battlers: nine outlined ASCII cells, 20 pixels apart,
// at an anchor over an enemy or a party member.
#pragma once
#include <cstdint>

class CSetVerTex;
class MapSceneEntity;
struct BattleControl;
struct EnemyBattler;
struct PartyBattler;

constexpr int kPopupCells = 9;

struct PopupAnchor {
    int x, y;
};

// Over enemy slot e of the current formation, by its size class.
PopupAnchor EnemyPopupAnchor(const MapSceneEntity& world, const BattleControl& bc,
                             const EnemyBattler& b, int e);
PopupAnchor MemberPopupAnchor(const BattleControl& bc, const PartyBattler& b);
// Over an enemy, for the release word of a member's all-member magic.
PopupAnchor ReleasePopupAnchor(const BattleControl& bc, const EnemyBattler& b);

// The first nine units of text (fewer when it ends earlier) as one pop-up.
void DrawPopupText(CSetVerTex& out, PopupAnchor at, const char16_t* text, uint32_t colour);
// "%9d" of a number as one pop-up.
void DrawPopupNumber(CSetVerTex& out, PopupAnchor at, int value, uint32_t colour);
