/*
 * Applies an item's effect to one member or to the present party, chosen by use type. Each case
 * tests whether the item would help before it writes anything, so a false result leaves the
 * records as they were. The status tests, cures and revival come from memberstatus, which the
 * field magic uses as well.
 */
#include "menu/FieldItemEffects.h"

#include "data/MapSceneEntity.h"
#include "menu/MemberStatus.h"

namespace {

using namespace memberstatus;

bool NotFull(const CharacterRecord& c) {
    return c.hp != c.maxHp || c.mp != c.maxMp || c.en != c.maxEn;
}
void RestoreFully(CharacterRecord& c) {
    ClearFlags(c);
    c.hp = c.maxHp;
    c.mp = c.maxMp;
    c.en = c.maxEn;
}

}  // namespace

bool UseItemOnMember(CharacterRecord& t, int useType, int power, RollSource& dice) {
    switch (useType) {
        case kUseHealOne:
            if (!Living(t) || t.hp == t.maxHp || Stone(t)) return false;
            t.hp += power;
            return true;
        case kUseRestoreMpOne:
            if (!Living(t) || t.mp == t.maxMp || Stone(t)) return false;
            t.mp += power;
            return true;
        case kUseCurePoison:
            return CureAilment(t, kPoison);
        case kUseCureSleep:
            return CureAilment(t, kSleep);
        case kUseCureParalysis:
            return CureAilment(t, kParalysis);
        case kUseCureStone:
            if (!Living(t) || !Stone(t)) return false;
            t.status[kStone] = 0;
            return true;
        case kUseCureConfusion:
            return CureAilment(t, kConfusion);
        case kUseCureSilence:
            return CureAilment(t, kSilence);
        case kUseCureAilments:
            if (!Living(t) || Stone(t) || !AnyAilment(t)) return false;
            ClearSixAilments(t);
            return true;
        case kUseRevive:
            // Zero HP alone decides here; the knocked-out flag is not looked at, unlike in
            // kMagicRevive.
            if (t.hp != 0) return false;
            Revive(t, dice);
            return true;
        case kUseRestoreOne:
            // There is no Living or Stone test: a set flag or any pool off its maximum is enough,
            // and RestoreFully then clears the flags and fills all three pools.
            if (!AnyFlag(t) && !NotFull(t)) return false;
            RestoreFully(t);
            return true;
        default:
            return false;
    }
}

// Two passes over the present members: the first only looks for someone who would be helped, the
// second applies the effect. With nobody to help it returns before the second pass, and a use type
// other than the two party forms gives false.
bool UseItemOnParty(MapSceneEntity& world, int useType, int power) {
    bool helps = false;
    if (useType == kUseHealParty) {
        auto healable = [](const CharacterRecord& c) { return Living(c) && !Stone(c); };
        ForPresent(world, [&](CharacterRecord& c) {
            if (healable(c) && c.hp != c.maxHp) helps = true;
        });
        if (!helps) return false;
        ForPresent(world, [&](CharacterRecord& c) {
            if (healable(c)) c.hp += power;
        });
        return true;
    }
    if (useType == kUseRestoreParty) {
        ForPresent(world, [&](CharacterRecord& c) {
            if (AnyFlag(c) || NotFull(c)) helps = true;
        });
        if (!helps) return false;
        ForPresent(world, [](CharacterRecord& c) { RestoreFully(c); });
        return true;
    }
    return false;
}
