// The loose words of the world state: the map planes, the story flags, the
// words through which the scenes, menus, event script and battle talk to each
// other, and the party panel texts. Int numbers in the asserts count 32-bit
// words from the block's start, as the battle addresses them.
#pragma once
#include <cstddef>
#include <cstdint>

#include "data/CharacterRecord.h"
#include "data/MonsterStats.h"
#include "data/SaveSlotImage.h"
#include "data/WorldSizes.h"

constexpr int kSpeedCurveEntries = 66;
constexpr int kShopGoodsCapacity = 15;
constexpr int kNewMagicListSize = 121;
constexpr int kHudLineCount = 256;
constexpr int kHudLineUnits = 128;
constexpr int kGameVariablesSpareBytes = 8388608;

// The loaded map: 19 planes of 16-bit values, width x height each. The world
// state owns the buffer; a null pointer means no map is loaded.
struct MapPlanes {
    int width;
    int height;
    uint16_t* planes;
};
static_assert(sizeof(MapPlanes) == 4 * 4);

struct GameVariables {
    MapPlanes mapPlanes;
    uint8_t fadeLevel;  // 0 clear .. 255 black; the low byte of its int
    uint8_t fadeLevelUnused[3];
    int menuPulse;
    int fadeOutRequest;
    int fadeInRequest;
    int sceneRequest;  // 0 none, 1 ending, 2 title
    int EventFlagTable[kEventFlagCount];
    uint8_t spare[kGameVariablesSpareBytes];
    int reserved0;
    int SceneId;
    int randomBattle;
    int SpeedCurve[kSpeedCurveEntries];
    int ShopGoods[kShopGoodsCapacity];
    int shopGoodsCount;
    int itemListTop;
    int reserved1[19];
    int battleItemListTop;
    int magicListTop[kCharacterCount];
    int battleMagicListTop[kCharacterCount];
    int battleTargeting;
    int reserved2[11];
    // Together the battle's stance per battler id (see Stance()).
    int memberActionPose[kPartySlotCount];
    int enemyActionPose[kEnemySlotCount];
    int bumped;
    int battleRoundRunning;
    int scenarioNumber;
    int previousScenario;
    int gold;
    int loadPending;
    int actorsResetPending;
    int encountersOn;
    int reserved3;
    int membersStanding;
    int membersNotKo;
    int enemiesStanding;
    int enemiesNotKo;
    int weaponSheet;
    int hitSparkSheet;
    int memberCommand[kPartySlotCount];
    int magicListOpen;
    int itemListOpen;
    int partyCount;
    int enemySlotCount;
    int partyOrder[kPartySlotCount];
    int absent[kCharacterCount];
    int scenarioChanged;
    int actorPage;
    int shopOpen;
    int shopPhase;
    int choiceAsked;
    int EncounterFormation[kFormationCount][kEnemySlotCount];  // monster id + 1, 0 empty
    int battleFormation;
    int eventTimer;
    int choiceAnswer;
    int titleCursor;
    int doorTimerEnd;
    int innRestFrames;
    int playerControl;
    int windowSkin;
    int reserved4;
    int battleNotWon;
    int levelUpFlag[kPartySlotCount];
    int dropFlag[kEnemySlotCount];
    CharacterParams characterParams[kCharacterCount];
    MonsterParams monsterParams[kMonsterCount];
    MonsterActions monsterActions[kMonsterCount];
    int formationSheetSlot[kFormationCount][kEnemySlotCount];
    int formationSizeClass[kFormationCount][kEnemySlotCount];
    int formationCellIndex[kFormationCount][kEnemySlotCount];
    int formationVariant[kFormationCount][kEnemySlotCount];
    int formationFlag[kFormationCount];
    // Learning results of the battle just won, by character id.
    int newMagicFlag[kCharacterCount];
    int newMagicCount[kCharacterCount];
    int levelUpPageCharacter;
    int newMagicFirst[kCharacterCount];
    int newMagicList[kCharacterCount][kNewMagicListSize];
    int lastLevelUpPage;
    int selectedSlotExists;
    int battleSetUpDone;
    int eventActor;
    int routeStep[kMapActorCount];
    int routeLastStep[kMapActorCount];
    int eventHeld[kMapActorCount];
    int routeDone[kMapActorCount];
    int encounterArmed;
    int arrivedOnCell;
    int encounterStart;
    int backFromBattle;
    int battleBackdrop;
    int battleType;
    int levelUpCount;
    int levelUpCharacters[kPartySlotCount];
    int encounterSteps;
    int scriptedBattleLost;
    int encounterPending;
    char16_t HudLines[kHudLineCount][kHudLineUnits];

    int* Ints() { return reinterpret_cast<int*>(this); }
    const int* Ints() const { return reinterpret_cast<const int*>(this); }
    // The battle's pose word per battler id 0..10: members, then enemies.
    int* Stance() { return Ints() + offsetof(GameVariables, memberActionPose) / 4; }
};

#define TAVO_GV_INT(field, n) static_assert(offsetof(GameVariables, field) == (n)*4)
TAVO_GV_INT(fadeLevel, 4);
TAVO_GV_INT(menuPulse, 5);
TAVO_GV_INT(fadeOutRequest, 6);
TAVO_GV_INT(fadeInRequest, 7);
TAVO_GV_INT(SceneId, 2099210);
TAVO_GV_INT(randomBattle, 2099211);
TAVO_GV_INT(battleItemListTop, 2099314);
TAVO_GV_INT(battleMagicListTop, 2099363);
TAVO_GV_INT(battleTargeting, 2099411);
TAVO_GV_INT(memberActionPose, 2099423);
TAVO_GV_INT(enemyActionPose, 2099428);
TAVO_GV_INT(battleRoundRunning, 2099435);
TAVO_GV_INT(scenarioNumber, 2099436);
TAVO_GV_INT(gold, 2099438);
TAVO_GV_INT(membersStanding, 2099443);
TAVO_GV_INT(enemiesNotKo, 2099446);
TAVO_GV_INT(memberCommand, 2099449);
TAVO_GV_INT(magicListOpen, 2099454);
TAVO_GV_INT(itemListOpen, 2099455);
TAVO_GV_INT(partyCount, 2099456);
TAVO_GV_INT(enemySlotCount, 2099457);
TAVO_GV_INT(partyOrder, 2099458);
TAVO_GV_INT(absent, 2099463);
TAVO_GV_INT(EncounterFormation, 2099516);
TAVO_GV_INT(battleFormation, 2100716);
TAVO_GV_INT(battleNotWon, 2100725);
TAVO_GV_INT(levelUpFlag, 2100726);
TAVO_GV_INT(dropFlag, 2100731);
TAVO_GV_INT(formationSheetSlot, 2136065);
TAVO_GV_INT(formationSizeClass, 2137265);
TAVO_GV_INT(formationCellIndex, 2138465);
TAVO_GV_INT(formationVariant, 2139665);
TAVO_GV_INT(formationFlag, 2140865);
// The last word whose number the battle's numbering still gives: the learning
// results hold one entry per character id (48), where that numbering counts
// five, so from newMagicCount on the int numbers differ and the battle reaches
// those words by name only.
TAVO_GV_INT(newMagicFlag, 2141065);
static_assert(sizeof(GameVariables::HudLines) == kHudLineCount * kHudLineUnits * 2);
#undef TAVO_GV_INT
