// Attribute words of one battler: bits 0..7 elements, bits 16..21 added
// ailments (Poison .. Silence), bit 23 instant death.
#pragma once
#include <cstdint>

struct BattleAttributes {
    uint32_t actionBits;   // 0: attribute bits of the current action
    uint32_t weakBits;     // 1
    uint32_t resistBits;   // 2
    uint32_t nullifyBits;  // 3
};
static_assert(sizeof(BattleAttributes) == 4 * 4);
