// A party member's state as the field menu's items and spells test and change
// it: living, petrified, ailing, revived; and the present members in party
// order.
#pragma once
#include "data/MapSceneEntity.h"

class RollSource;

namespace memberstatus {

// Poison, Sleep, Paralysis, Stone, Confusion and Silence: every flag but KO.
inline constexpr StatusFlag kSixAilments[] = {kPoison, kSleep,     kParalysis,
                                              kStone,  kConfusion, kSilence};

inline bool Living(const CharacterRecord& c) {
    return c.hp > 0;
}
inline bool Stone(const CharacterRecord& c) {
    return c.status[kStone] != 0;
}
bool AnyFlag(const CharacterRecord& c);
bool AnyAilment(const CharacterRecord& c);
void ClearFlags(CharacterRecord& c);
void ClearSixAilments(CharacterRecord& c);
// Clears `flag` of a living member who is not petrified; false, changing
// nothing, when there is nothing to cure.
bool CureAilment(CharacterRecord& c, StatusFlag flag);
// All seven flags cleared and 1..9 HP from a 0..8 die.
void Revive(CharacterRecord& c, RollSource& dice);

// `f` for every present member, party position 0 first.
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

}  // namespace memberstatus
