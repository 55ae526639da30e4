// What an item does when used from the field menu, and its icon.
#pragma once

class MapSceneEntity;
class RollSource;
struct CharacterRecord;

// ItemUseType values with a field use.
enum ItemUseType {
    kUseHealOne = 2,
    kUseRestoreMpOne = 4,
    kUseCurePoison = 5,
    kUseCureSleep = 6,
    kUseCureParalysis = 7,
    kUseCureStone = 8,
    kUseCureConfusion = 9,
    kUseCureSilence = 10,
    kUseCureAilments = 11,
    kUseRevive = 12,
    kUseRestoreOne = 13,
    kUseWeapon = 14,  // 14 + slot: the equipment types 14..18
    kUseRestoreParty = 19,
    kUseHealParty = 20,
};

// The effect on one member; false when it does not apply (nothing changed).
// A revive draws its 0..8 die from `dice`.
bool UseItemOnMember(CharacterRecord& t, int useType, int power, RollSource& dice);
// The party forms (19 and 20) over the present members; false when nobody
// would be helped.
bool UseItemOnParty(MapSceneEntity& world, int useType, int power);

// ItemIconTable: the source x of the item's 16 x 16 icon (source y 16).
int ItemIconX(int useType, int subType);
constexpr int kItemIconY = 16;
