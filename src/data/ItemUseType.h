// What an item does when used (ItemRecord.useType).
#pragma once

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
