// Reading the diagonal step's speed curve.
#pragma once
#include "data/GameVariables.h"

// Entry `index` of SpeedCurve. A standing player keeps the curve of its last
// diagonal step at its end, and a move then asks for entries past the table:
// those read as 0, so the finished step covers no more ground.
inline int SpeedCurveAt(const GameVariables& v, int index) {
    return index >= 0 && index < kSpeedCurveEntries ? v.SpeedCurve[index] : 0;
}
