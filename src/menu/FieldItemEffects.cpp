#include "menu/FieldItemEffects.h"

#include <cstdint>
#include <initializer_list>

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

// ItemIconTable: the first matching row wins.
struct IconRow {
    int useLow, useHigh;
    uint32_t subTypes;  // one bit per sub-type; 0 any
    int x;
};
constexpr uint32_t kAnySubType = 0;
constexpr uint32_t Subs(std::initializer_list<int> list) {
    uint32_t bits = 0;
    for (int s : list) bits |= 1u << s;
    return bits;
}
constexpr IconRow kItemIcons[] = {
    {2, 13, kAnySubType, 64},
    {19, 20, kAnySubType, 64},
    {14, 14, Subs({2, 3, 5, 6, 7}), 80},
    {14, 14, Subs({8, 9}), 96},
    {14, 14, Subs({10, 11}), 112},
    {14, 14, Subs({12, 13}), 128},
    {14, 14, Subs({14, 15}), 144},
    {15, 15, Subs({1}), 160},
    {15, 15, Subs({2}), 176},
    {16, 16, kAnySubType, 192},
    {17, 17, kAnySubType, 208},
    {18, 18, kAnySubType, 224},
    {1, 1, kAnySubType, 240},
};
constexpr int kOtherItemIconX = 48;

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
            if (t.hp != 0) return false;
            Revive(t, dice);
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

int ItemIconX(int useType, int subType) {
    for (const IconRow& row : kItemIcons) {
        if (useType < row.useLow || useType > row.useHigh) continue;
        if (row.subTypes == kAnySubType) return row.x;
        if (subType >= 0 && subType < 32 && (row.subTypes >> subType & 1u) != 0) return row.x;
    }
    return kOtherItemIconX;
}
