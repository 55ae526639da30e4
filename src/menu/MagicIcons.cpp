/*
 * Looks up a spell's icon number by kind, with the element deciding only for kind 13.
 */
#include "menu/MagicIcons.h"

namespace {

constexpr int kAnyElement = -1;
// With the header's formula, -1 becomes source x 0.
constexpr int kNoIcon = -1;

struct IconRow {
    int kindLow, kindHigh, element, index;
};
// The first matching row wins.
constexpr IconRow kMagicIcons[] = {
    {1, 3, kAnyElement, 0},
    {4, 12, kAnyElement, 1},
    {13, 13, 14, 2},
    {13, 13, 15, 2},
    {13, 13, 16, 2},
    {13, 13, 17, 2},
    {13, 13, 18, 2},
    {13, 13, 19, 2},
    {13, 13, 20, 2},
    {13, 13, 2, 3},
    {13, 13, 3, 4},
    {13, 13, 4, 5},
    {13, 13, 5, 6},
    {13, 13, 10, 7},
    {13, 13, 9, 8},
    {13, 13, 6, 9},
    {13, 13, 7, 11},
    {13, 13, 8, 12},
    {13, 13, 1, 13},
    {14, 16, kAnyElement, 1},
    {28, 29, kAnyElement, 1},
    {17, 19, kAnyElement, 2},
    {30, 31, kAnyElement, 2},
    {20, 27, kAnyElement, 10},
    {32, 32, kAnyElement, 10},
};

}  // namespace

// The kind ranges do not overlap and the rows of kind 13 differ in element, so at most one row
// fits. Kind 13 with element 7 gives 11, hence source x 192; kind 13 with element 11 gives -1.
int MagicIconIndex(int kind, int element) {
    for (const IconRow& row : kMagicIcons)
        if (kind >= row.kindLow && kind <= row.kindHigh &&
            (row.element == kAnyElement || row.element == element))
            return row.index;
    return kNoIcon;
}
