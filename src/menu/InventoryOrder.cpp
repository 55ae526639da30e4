/*
 * Sorts the inventory by item id and closes the gap when an entry is removed. An entry is spread
 * over two parallel arrays, inventory and itemCounts, and both are moved together so that a count
 * stays with its item. EntryCount bounds the loops to the arrays.
 */
#include "menu/InventoryOrder.h"

#include <utility>

#include "data/GameTables.h"

namespace {

void SwapEntries(GameTables& t, int a, int b) {
    std::swap(t.inventory[a], t.inventory[b]);
    std::swap(t.itemCounts[a], t.itemCounts[b]);
}

int EntryCount(const GameTables& t) {
    if (t.inventoryCount < 0) return 0;
    return t.inventoryCount < kInventoryCapacity ? t.inventoryCount : kInventoryCapacity;
}

}  // namespace

int ShellSortFirstGap(int n) {
    if (n / 3 <= 1) return 1;
    // For n = 100, n / 3 is 33 and h runs 1, 4, 13, 40; the callers' h /= 3 then gives 13, 4, 1
    // and ends at 0.
    int h = 1;
    while (h < n / 3) h = 3 * h + 1;
    return h;
}

void SortInventoryById(GameTables& t) {
    const int n = EntryCount(t);
    for (int i = 0; i < n; ++i) t.inventory[i].sortKey = i;
    for (int h = ShellSortFirstGap(n); h > 0; h /= 3) {
        for (int i = h; i < n; ++i) {
            for (int j = i - h; j >= 0 && t.inventory[j].itemId > t.inventory[j + h].itemId; j -= h)
                SwapEntries(t, j, j + h);
        }
    }
}

void RemoveInventoryEntry(GameTables& t, int index) {
    const int n = EntryCount(t);
    if (index < 0 || index >= n) return;
    for (int i = index; i + 1 < n; ++i) {
        t.inventory[i] = t.inventory[i + 1];
        t.itemCounts[i] = t.itemCounts[i + 1];
    }
    t.inventory[n - 1] = InventoryEntry{0, 0};
    t.itemCounts[n - 1] = 0;
    t.inventoryCount = n - 1;
}
