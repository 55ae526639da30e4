// The inventory's order and the removal of an entry, as every screen that
// lists the inventory keeps it: sorted by item id, no hole inside the count.
#pragma once

struct GameTables;

// The first gap of the inventory's and the learned lists' Shell sort for n
// entries: 1, 4, 13, 40, ..., the first that is not below n / 3, or 1 when
// n / 3 is at most 1. Each later pass takes a third of the gap before it.
int ShellSortFirstGap(int n);

// Sets each entry's sort key to its index, then sorts the first entry-count
// entries by item id (Shell sort over the gaps 1, 4, 13, 40, ...). Equal ids
// keep their order and are never merged.
void SortInventoryById(GameTables& t);

// Moves every entry after `index` one place forward (sort key, id and count
// together), leaves the freed last place empty (id 0, count 0) and lowers the
// entry count. An index outside the count changes nothing.
void RemoveInventoryEntry(GameTables& t, int index);
