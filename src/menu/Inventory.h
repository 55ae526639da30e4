// The inventory's entries and the learned-magic lists as the menus keep them:
// removal closes the gap, returns stack on the first entry of the same item,
// and both lists are kept sorted by id.
#pragma once

struct GameTables;

// Removes entry `index` (0 .. entry count - 1): the entries after it move down
// one place and the freed last place is left empty (id 0, count 0).
void RemoveInventoryEntry(GameTables& tables, int index);
// The first entry holding `itemId`, or -1.
int FindInventoryEntry(const GameTables& tables, int itemId);
// One more of `itemId`: on its first entry, else as a new last entry counted up
// from the free place's count. False when the inventory is full.
bool AddOneToInventory(GameTables& tables, int itemId);
// Sort keys set to the indices, then a Shell sort by item id; equal ids stay
// as they are.
void SortInventory(GameTables& tables);
// The same sort of one character's learned magic; of two entries with the
// same id met by the sort the first is removed.
void SortLearnedMagic(GameTables& tables, int character);
