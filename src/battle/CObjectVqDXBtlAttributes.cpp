// The attribute words of every battler: the codes of its current action, its
// armour or its monster turned into element and ailment masks.
#include <cstdint>

#include "battle/AttributeCodes.h"
#include "battle/BattleTerms.h"
#include "battle/CObjectVqDXBtl.h"
#include "data/BattleSceneEntity.h"
#include "data/MapSceneEntity.h"

namespace {

// Mask of each attribute code 0..25; codes 21 and above name only what a
// battler is weak to, resists or nullifies.
constexpr uint32_t kCodeMasks[kAttributeCodeCount] = {
    0x0,      0x0,      0x1,      0x2,     0x8,     0x10,    0x20,    0x40,     0x80,
    0x21,     0x4,      0x1A,     0x3B,    0xFB,    0x10000, 0x20000, 0x40000,  0x80000,
    0x100000, 0x200000, 0x800000, 0x30000, 0x50000, 0x60000, 0x70000, 0xBF0000,
};

// Null stands for an id outside the table; BuildAttributeWords turns it into code 0.
const ItemRecord* Item(const GameTables& t, int id) {
    return id >= 0 && id < kItemRecordCapacity ? &t.items[id] : nullptr;
}
int MagicElement(const GameTables& t, int id) {
    return id >= 0 && id < kMagicRecordCapacity ? t.magic[id].element : 0;
}

}  // namespace

// Code 0 and codes past kLastActionCode give an empty mask, so an action cannot carry the codes
// kept for defence.
uint32_t ActionCodeMask(int code) {
    return code >= 1 && code <= kLastActionCode ? kCodeMasks[code] : 0;
}

uint32_t DefenceCodeMask(int code) {
    return code >= 0 && code < kAttributeCodeCount ? kCodeMasks[code] : 0;
}

// Works from the commands and equipment of the moment, so it must run again after either changes.
// Spells are read from slot 0, and a command other than attack or magic gets action code 0.
void CObjectVqDXBtl::BuildAttributeWords() {
    const GameVariables& v = mapScene->GetVariables();
    const GameTables& t = mapScene->GetTables();
    for (int m = 0; m < kPartyCount; ++m) {
        PartyBattler& b = battleScene->partyBattlers[m];
        const ItemRecord* weapon = Item(t, b.weaponId);
        if (v.memberCommand[m] == kCommandAttack)
            b.actionCode = weapon != nullptr ? weapon->attackBits : 0;
        else if (v.memberCommand[m] == kCommandMagic)
            b.actionCode = MagicElement(t, b.magicId[0]);
        else
            b.actionCode = 0;
        BattleAttributes& w = battleScene->partyAttributes[m];
        // Clears the three defence masks first, because the armour loop only adds bits; otherwise
        // armour from an earlier call would linger.
        w = {ActionCodeMask(b.actionCode), 0, 0, 0};
        for (int k = 0; k < 4; ++k) {
            const ItemRecord* armour = Item(t, b.armourIds[k]);
            // Each piece owns three entries, in the order weak, resist, nullify: piece 2 fills 6,
            // 7 and 8.
            int* codes = &b.armourCodes[3 * k];
            codes[0] = armour != nullptr ? armour->weakBits : 0;
            codes[1] = armour != nullptr ? armour->resistBits : 0;
            codes[2] = armour != nullptr ? armour->nullifyBits : 0;
            // Despite its name the record's field holds a code, so it goes through the table. Weak
            // codes 2 and 4 on two pieces give 0x1 | 0x8 = 0x9.
            w.weakBits |= DefenceCodeMask(codes[0]);
            w.resistBits |= DefenceCodeMask(codes[1]);
            w.nullifyBits |= DefenceCodeMask(codes[2]);
        }
    }
    for (int e = 0; e < kEnemyCount; ++e) {
        EnemyBattler& b = battleScene->enemyBattlers[e];
        // Slot 0 alone decides the word; an enemy's further actions do not change it.
        if (b.actAttack[0] == 1)
            b.actionCode = b.attackCode;
        else if (b.actMagic[0] == 1)
            b.actionCode = MagicElement(t, b.magicId[0]);
        else
            b.actionCode = 0;
        battleScene->enemyAttributes[e] = {
            ActionCodeMask(b.actionCode), DefenceCodeMask(b.weakCode),
            DefenceCodeMask(b.resistCode), DefenceCodeMask(b.nullifyCode)};
    }
}
