/*
 * Adds items to the inventory and sorts a character's learned magic. An item id and its count
 * share one index in two arrays, so the index from FindInventoryEntry serves both in
 * AddToInventory. SortLearnedMagic runs the same Shell sort gaps as the inventory and drops equal
 * ids through RemoveLearned, which shortens the count that the running loops test.
 */
#include "menu/Inventory.h"

#include <utility>

#include "data/GameTables.h"
#include "data/SaturatingAdd.h"
#include "data/WorldSizes.h"

namespace {

void RemoveLearned(GameTables& t, int character, int index) {
    LearnedMagicEntry* list = t.LearnedMagicList[character];
    int& n = t.learnedMagicCount[character];
    for (int k = index; k + 1 < n; ++k) list[k] = list[k + 1];
    // n refers to the stored count, so the freed last place must be cleared before the count
    // drops.
    list[n - 1] = LearnedMagicEntry{0, 0};
    --n;
}

}  // namespace

int FindInventoryEntry(const GameTables& t, int itemId) {
    for (int k = 0; k < t.inventoryCount && k < kInventoryCapacity; ++k)
        if (t.inventory[k].itemId == itemId) return k;
    return -1;
}

bool AddToInventory(GameTables& t, int itemId, int amount) {
    const int k = FindInventoryEntry(t, itemId);
    if (k >= 0) {
        t.itemCounts[k] = SaturatingAdd(t.itemCounts[k], amount);
        return true;
    }
    const int last = t.inventoryCount;
    // A negative count is refused as well, since it would index before the arrays.
    if (last < 0 || last >= kInventoryCapacity) return false;
    t.inventory[last].itemId = itemId;
    t.itemCounts[last] = amount;
    ++t.inventoryCount;
    return true;
}

void SortLearnedMagic(GameTables& t, int character) {
    LearnedMagicEntry* list = t.LearnedMagicList[character];
    int& n = t.learnedMagicCount[character];
    // This also lowers the stored count, because n is a reference to it.
    if (n > kLearnedMagicCapacity) n = kLearnedMagicCapacity;
    for (int i = 0; i < n; ++i) list[i].sortKey = i;
    for (int h = ShellSortFirstGap(n); h > 0; h /= 3) {
        for (int i = h; i < n; ++i) {
            for (int j = i - h; j >= 0 && j + h < n; j -= h) {
                if (list[j].magicId == list[j + h].magicId) {
                    RemoveLearned(t, character, j);
                    continue;
                }
                if (list[j].magicId < list[j + h].magicId) break;
                std::swap(list[j], list[j + h]);
            }
        }
    }
}
