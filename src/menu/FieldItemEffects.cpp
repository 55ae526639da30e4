#include "menu/FieldItemEffects.h"

#include "app/RollSource.h"
#include "data/MapSceneEntity.h"

namespace {

constexpr int kDieLow = 0;
constexpr int kDieHigh = 8;

bool Living(const CharacterRecord& c) {
    return c.hp > 0;
}
bool Stone(const CharacterRecord& c) {
    return c.status[kStone] != 0;
}
bool AnyFlag(const CharacterRecord& c) {
    for (int f : c.status)
        if (f != 0) return true;
    return false;
}
bool NotFull(const CharacterRecord& c) {
    return c.hp != c.maxHp || c.mp != c.maxMp || c.en != c.maxEn;
}
void ClearFlags(CharacterRecord& c) {
    for (int& f : c.status) f = 0;
}
void RestoreFully(CharacterRecord& c) {
    ClearFlags(c);
    c.hp = c.maxHp;
    c.mp = c.maxMp;
    c.en = c.maxEn;
}

// Cures one ailment of a living member who is not petrified.
bool Cure(CharacterRecord& t, StatusFlag flag) {
    if (!Living(t) || Stone(t) || t.status[flag] == 0) return false;
    t.status[flag] = 0;
    return true;
}

constexpr StatusFlag kSixAilments[] = {kPoison, kSleep, kParalysis, kStone, kConfusion, kSilence};

template <typename F>
void ForPresent(MapSceneEntity& world, F f) {
    const GameVariables& v = world.vars;
    const int n = v.partyCount < kPartySlotCount ? v.partyCount : kPartySlotCount;
    for (int p = 0; p < n; ++p) {
        const int id = v.partyOrder[p];
        if (id < 0 || id >= kCharacterCount || v.absent[id] != 0) continue;
        f(world.characters[id]);
    }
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
            return Cure(t, kPoison);
        case kUseCureSleep:
            return Cure(t, kSleep);
        case kUseCureParalysis:
            return Cure(t, kParalysis);
        case kUseCureStone:
            if (!Living(t) || !Stone(t)) return false;
            t.status[kStone] = 0;
            return true;
        case kUseCureConfusion:
            return Cure(t, kConfusion);
        case kUseCureSilence:
            return Cure(t, kSilence);
        case kUseCureAilments: {
            if (!Living(t) || Stone(t)) return false;
            bool any = false;
            for (StatusFlag f : kSixAilments) any = any || t.status[f] != 0;
            if (!any) return false;
            for (StatusFlag f : kSixAilments) t.status[f] = 0;
            return true;
        }
        case kUseRevive:
            if (t.hp != 0) return false;
            ClearFlags(t);
            t.hp = dice.Draw(kDieLow, kDieHigh) + 1;
            return true;
        case kUseRestoreOne:
            if (!AnyFlag(t) && !NotFull(t)) return false;
            RestoreFully(t);
            return true;
        default:
            return false;
    }
}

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
