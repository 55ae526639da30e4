// The random-encounter steps of the field frame.
#pragma once

// The player has arrived on a cell (its turn runs): counts the arrival toward
// the next random battle. `areaChanged` is true when the area settings ran in
// this frame.
void CountEncounterArrival(bool areaChanged);

// The player stands on a cell: starts a pending random or scripted battle
// (fade out, then hand over to the battle scene at full black).
void StartPendingBattle();
