// Random encounters on the field, and the start of every battle: the counting
// of the player's arrivals on cells and the fade to the battle scene.
#pragma once

// The player has arrived on a cell (a player's turn). `areaChanged`: the area
// settings ran in this frame, so the arrival does not count down.
void CountEncounterArrival(bool areaChanged);

// A random or scripted battle waiting to start: takes control away, fades the
// screen out and, at full black, hands over to the battle scene. Acts only
// while the player stands on a cell.
void StartPendingBattle();

// The battle music of a BattleType.
int BattleTrack(int battleType);
