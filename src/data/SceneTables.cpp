/*
 * Fills both tables in one loop, so entry k of each belongs to one angle; entry 64 is a quarter
 * turn.
 */
#include "data/SceneTables.h"

#include <cmath>
#include <numbers>

namespace {
constexpr double kAngleScale = 0.0078125;  // 1/128: k of 256 steps is k/128 pi
}

void BuildTrigTables(SceneTables& t) {
    for (int k = 0; k < kTrigEntries; ++k) {
        const double angle = (k * std::numbers::pi) * kAngleScale;
        t.SinTable[k] = std::sin(angle);
        t.CosTable[k] = std::cos(angle);
    }
}
