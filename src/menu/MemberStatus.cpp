/*
 * Tests and clears the status flags of one party member, and revives a fallen one.
 */
#include "menu/MemberStatus.h"

#include "app/RollSource.h"

namespace memberstatus {

namespace {
constexpr int kDieLow = 0;
constexpr int kDieHigh = 8;
}  // namespace

bool AnyFlag(const CharacterRecord& c) {
    for (int f : c.status)
        if (f != 0) return true;
    return false;
}

bool AnyAilment(const CharacterRecord& c) {
    for (StatusFlag f : kSixAilments)
        if (c.status[f] != 0) return true;
    return false;
}

void ClearFlags(CharacterRecord& c) {
    for (int& f : c.status) f = 0;
}

void ClearSixAilments(CharacterRecord& c) {
    for (StatusFlag f : kSixAilments) c.status[f] = 0;
}

bool CureAilment(CharacterRecord& c, StatusFlag flag) {
    // The stone test comes before the flag's own, so asking to cure kStone returns false too.
    if (!Living(c) || Stone(c) || c.status[flag] == 0) return false;
    c.status[flag] = 0;
    return true;
}

void Revive(CharacterRecord& c, RollSource& dice) {
    ClearFlags(c);
    // The added 1 keeps the result above 0, so the member counts as living. maxHp is not checked
    // here; CapPools lowers any excess for party members.
    c.hp = dice.Draw(kDieLow, kDieHigh) + 1;
}

}  // namespace memberstatus
