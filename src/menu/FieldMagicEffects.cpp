/*
 * Applies a spell's field effect to one member or to the present party, chosen by magic kind.
 * Plain ailment cures are first mapped to a status flag by CuredAilment; the other kinds go
 * through a switch. The party form looks over all present members before it changes one, so that
 * false means no record was touched. Paying for the spell is not done here.
 */
#include "menu/FieldMagicEffects.h"

#include "data/MapSceneEntity.h"
#include "menu/MemberStatus.h"

namespace {

using namespace memberstatus;

// Spell ids, not the kinds that the cast functions switch on.
constexpr int kPartyWideIds[] = {4, 5, 6, 77, 78, 109};

bool KnockedOut(const CharacterRecord& c) {
    // Both must hold: a set flag with HP left, or zero HP without the flag, does not count.
    return c.status[kKnockedOut] != 0 && c.hp == 0;
}

// The ailment a plain cure of this kind removes, or -1.
int CuredAilment(int kind) {
    // Stone is absent because its cure must accept the very members that the plain cures refuse in
    // CastOnParty.
    switch (kind) {
        case kMagicCurePoison:
            return kPoison;
        case kMagicCureParalysis:
            return kParalysis;
        case kMagicCureSleep:
            return kSleep;
        case kMagicCureSilence:
            return kSilence;
        case kMagicCureConfusion:
            return kConfusion;
        default:
            // Negative, so that callers can test for >= 0 and still accept a flag numbered 0.
            return -1;
    }
}

// Applies `effect` to every present member for whom `who` holds, if anyone.
template <typename Who, typename Effect>
bool ForEveryone(MapSceneEntity& world, Who who, Effect effect) {
    bool any = false;
    // This pass only looks; the next one asks `who` again for each member just before changing
    // that member.
    ForPresent(world, [&](CharacterRecord& c) { any = any || who(c); });
    if (!any) return false;
    ForPresent(world, [&](CharacterRecord& c) {
        if (who(c)) effect(c);
    });
    return true;
}

}  // namespace

bool CastOnMember(CharacterRecord& t, int kind, int power, int strength, RollSource& dice) {
    const int cured = CuredAilment(kind);
    // Plain cures are settled here, so the switch below has no cases for them.
    if (cured >= 0) return CureAilment(t, static_cast<StatusFlag>(cured));
    switch (kind) {
        case kMagicHeal:
            if (t.hp == t.maxHp || !Living(t) || Stone(t)) return false;
            t.hp += strength * power;
            return true;
        case kMagicRestoreMp:
            if (t.mp == t.maxMp || !Living(t) || Stone(t)) return false;
            t.mp += strength * power;
            return true;
        case kMagicCureStone:
            if (!Stone(t) || !Living(t)) return false;
            t.status[kStone] = 0;
            return true;
        case kMagicCureAilments:
            // There is no Stone test, unlike in the item form, so stone does not block this cure.
            if (!AnyAilment(t) || !Living(t)) return false;
            ClearSixAilments(t);
            return true;
        case kMagicRevive:
            if (!KnockedOut(t)) return false;
            Revive(t, dice);
            return true;
        case kMagicFullRevive:
            // Any flag or lost HP qualifies, so this also works on a member who is not knocked
            // out; MP and EN play no part in the test.
            if (!AnyFlag(t) && t.hp == t.maxHp) return false;
            ClearFlags(t);
            t.hp = t.maxHp;
            return true;
        default:
            return false;
    }
}

bool CastOnParty(MapSceneEntity& world, int kind, int power, int strength, RollSource& dice) {
    // Each member gets half of the single-target amount, rounded down: power 7 and strength 5 give
    // 17, where CastOnMember would give 35.
    const int share = power * strength / 2;
    auto healable = [](const CharacterRecord& c) { return Living(c) && !Stone(c); };
    const int cured = CuredAilment(kind);
    if (cured >= 0)
        return ForEveryone(
            world, [&](const CharacterRecord& c) { return healable(c) && c.status[cured] != 0; },
            [&](CharacterRecord& c) { c.status[cured] = 0; });
    switch (kind) {
        case kMagicHeal: {
            bool any = false;
            ForPresent(world,
                       [&](CharacterRecord& c) { any = any || (healable(c) && c.hp != c.maxHp); });
            if (!any) return false;
            ForPresent(world, [&](CharacterRecord& c) {
                if (healable(c)) c.hp += share;
            });
            return true;
        }
        case kMagicRestoreMp: {
            bool any = false;
            ForPresent(world,
                       [&](CharacterRecord& c) { any = any || (healable(c) && c.mp != c.maxMp); });
            if (!any) return false;
            ForPresent(world, [&](CharacterRecord& c) {
                if (healable(c)) c.mp += share;
            });
            return true;
        }
        case kMagicCureStone: {
            bool any = false;
            ForPresent(world, [&](CharacterRecord& c) { any = any || (Living(c) && Stone(c)); });
            if (!any) return false;
            ForPresent(world, [](CharacterRecord& c) {
                // Writing 0 for a living member without stone changes nothing, so Stone is not
                // tested again.
                if (Living(c)) c.status[kStone] = 0;
            });
            return true;
        }
        case kMagicCureAilments: {
            bool any = false;
            ForPresent(world,
                       [&](CharacterRecord& c) { any = any || (Living(c) && AnyAilment(c)); });
            if (!any) return false;
            ForPresent(world, [](CharacterRecord& c) {
                if (Living(c)) ClearSixAilments(c);
            });
            return true;
        }
        case kMagicRevive:
            return ForEveryone(world, KnockedOut, [&](CharacterRecord& c) { Revive(c, dice); });
        case kMagicFullRevive: {
            bool any = false;
            ForPresent(world,
                       [&](CharacterRecord& c) { any = any || AnyFlag(c) || c.hp != c.maxHp; });
            if (!any) return false;
            // The result follows the members actually revived, not the check above: if nobody has
            // the knocked-out flag, no record has changed and the answer is false.
            bool revived = false;
            ForPresent(world, [&](CharacterRecord& c) {
                if (c.status[kKnockedOut] == 0) return;
                Revive(c, dice);
                revived = true;
            });
            return revived;
        }
        default:
            return false;
    }
}

bool IsPartyWideMagic(int magicId) {
    for (int id : kPartyWideIds)
        if (id == magicId) return true;
    return false;
}
