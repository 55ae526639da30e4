/*
 * Turns an item's use type and sub-type into the x of its icon by scanning a table of ranges from
 * the top.
 */
#include "menu/ItemIcons.h"

namespace {

// One row: use types lo..hi with sub-types subLo..subHi (-1: any); the first
// matching row wins.
struct IconRow {
    int useLo, useHi;
    int subLo, subHi;
    int sourceX;
};

constexpr int kAny = -1;
constexpr int kUnknownIcon = 48;

constexpr IconRow kIconRows[] = {
    {2, 13, kAny, kAny, 64},   {19, 20, kAny, kAny, 64},  {14, 14, 2, 3, 80},
    {14, 14, 5, 7, 80},        {14, 14, 8, 9, 96},        {14, 14, 10, 11, 112},
    {14, 14, 12, 13, 128},     {14, 14, 14, 15, 144},     {15, 15, 1, 1, 160},
    {15, 15, 2, 2, 176},       {16, 16, kAny, kAny, 192}, {17, 17, kAny, kAny, 208},
    {18, 18, kAny, kAny, 224}, {1, 1, kAny, kAny, 240},
};

}  // namespace

int ItemIconSourceX(int useType, int subType) {
    for (const IconRow& r : kIconRows) {
        if (useType < r.useLo || useType > r.useHi) continue;
        // Setting subLo to kAny is enough to skip the sub-type test; subHi is then not looked at.
        if (r.subLo != kAny && (subType < r.subLo || subType > r.subHi)) continue;
        return r.sourceX;
    }
    // Type 14 with sub-type 9 finds 96, but sub-type 4 lies between the ranges 2..3 and 5..7 and
    // ends here with 48.
    return kUnknownIcon;
}
