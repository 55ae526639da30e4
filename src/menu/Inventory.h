// Items coming back to the inventory and the learned-magic lists' order, as
// the field menu keeps them; the inventory's own order and removal are in
// InventoryOrder.h.
#pragma once
#include "menu/InventoryOrder.h"

struct GameTables;

// The first entry holding `itemId`, or -1.
int FindInventoryEntry(const GameTables& tables, int itemId);
// `amount` more of `itemId`, the way every gain of an item comes in (chests,
// purchases, drops, equipment taken off): on its first entry, else on a new
// last entry holding `amount` whatever its place held (its sort key is left to
// the next sort). No limit of its own: the field menu cuts counts to 99. False,
// changing nothing, when a new entry is needed and the inventory is full.
bool AddToInventory(GameTables& tables, int itemId, int amount = 1);
// The inventory's sort (SortInventoryById) over one character's learned
// magic; of two entries with the same id met by the sort the first is removed
// and the pass goes on. The passes neither step back after a removal nor run
// past the shortened count, so a list with doubles comes out sorted over a
// few calls, one a frame.
void SortLearnedMagic(GameTables& tables, int character);
