// The icon of an item: a 16 x 16 cell of the system sheet, chosen by the
// item's use type and sub-type.
#pragma once

constexpr int kItemIconSize = 16;
constexpr int kItemIconSourceY = 16;

// Source x of the icon in the system sheet.
int ItemIconSourceX(int useType, int subType);
