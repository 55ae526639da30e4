// The icon of a spell: a 16 x 16 cell of the system sheet, chosen by the
// spell's kind and, for attack magic, its element.
#pragma once

constexpr int kMagicIconSize = 16;
constexpr int kMagicIconY = 64;

// The icon number: the cell's source x is 16 x (number + 1), so -1 (no icon)
// takes the sheet's first cell.
int MagicIconIndex(int kind, int element);

inline int MagicIconSourceX(int kind, int element) {
    return kMagicIconSize * (MagicIconIndex(kind, element) + 1);
}
