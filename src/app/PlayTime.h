#pragma once
#include <cstdint>

// One frame of play time: a 64-bit count of two words whose high word saturates.
inline void CountPlayFrame(uint32_t& low, uint32_t& high) {
    ++low;
    if (low == 0 && high != UINT32_MAX) ++high;
}
