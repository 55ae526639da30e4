/*
 * Copies the fighting values of a character or monster record into its battler, with one overload
 * for each side. Power, defence, magic power and magic defence go into both a current and a base
 * field, so a reload makes the two equal again. Other battler fields are left alone.
 */
#include "battle/BattlerStats.h"

#include <cstring>

#include "data/CharacterRecord.h"
#include "data/EnemyBattler.h"
#include "data/MonsterStats.h"
#include "data/PartyBattler.h"

void LoadBattlerStats(PartyBattler& b, const CharacterRecord& ch) {
    b.power = b.basePower = ch.attack;
    b.defence = b.baseDefence = ch.defence;
    b.evasion = ch.evasion;
    b.accuracy = ch.accuracy;
    b.magicPower = b.baseMagicPower = ch.magicPower;
    b.magicDefence = b.baseMagicDefence = ch.magicDefence;
    b.magicResist = ch.resist;
    b.magicAccuracy = ch.magicAccuracy;
    b.critRate = ch.criticalRate;
    b.actionCode = ch.spare26[0];
    // The length comes from the destination, so spare26 must hold that many bytes after its first
    // entry, the action code.
    std::memcpy(b.armourCodes, ch.spare26 + 1, sizeof b.armourCodes);
}

void LoadBattlerStats(EnemyBattler& b, const MonsterStats& s) {
    b.power = b.basePower = s.power;
    b.defence = b.baseDefence = s.defence;
    b.magicPower = b.baseMagicPower = s.magicPower;
    b.magicDefence = b.baseMagicDefence = s.magicDefence;
    b.evasion = s.evasion;
    b.accuracy = s.accuracy;
    b.magicResist = s.magicResist;
    b.magicAccuracy = s.magicAccuracy;
    b.critRate = s.critRate;
    // The monster's attack code is kept in attackCode as well as in the current action's field.
    b.actionCode = b.attackCode = s.attackCode;
    b.weakCode = s.weakCode;
    b.resistCode = s.resistCode;
    b.nullifyCode = s.nullifyCode;
}
