// Items coming back to the inventory and the learned-magic lists' order, as
// the field menu keeps them; the inventory's own order and removal are in
// InventoryOrder.h.
#pragma once
#include "menu/InventoryOrder.h"

struct GameTables;

// The first entry holding `itemId`, or -1.
int FindInventoryEntry(const GameTables& tables, int itemId);
// One more of `itemId`: on its first entry, else as a new last entry counted up
// from the free place's count. False when the inventory is full.
bool AddOneToInventory(GameTables& tables, int itemId);
// The inventory's sort (SortInventoryById) over one character's learned
// magic; of two entries with the same id met by the sort the first is removed
// and the pass goes on. The passes neither step back after a removal nor run
// past the shortened count, so a list with doubles comes out sorted over a
// few calls, one a frame.
void SortLearnedMagic(GameTables& tables, int character);
