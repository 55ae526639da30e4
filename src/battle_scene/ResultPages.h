// Which result page the battle's state shows, in their priority: the
// decision the page drawing, the page advance and the battle end share.
#pragma once

class MapSceneEntity;
class BattleSceneEntity;

enum ResultPageKind {
    kResultNone = 0,
    kResultLevelUp = 1,
    kResultDrops = 2,
    kResultVictory = 3,
    kResultEscape = 4,
    kResultWipeOut = 5,
};

constexpr int kLevelUpEndCharacter = 47;  // named on page 8 after level-ups
constexpr int kSpellsPerSubPage = 6;
constexpr int kSpellsOnLevelUpPage = 5;

ResultPageKind ChooseResultPage(const MapSceneEntity& world, const BattleSceneEntity& battle);
