// Placeholders until random encounters are in.
#include "field/Encounters.h"

void CountEncounterArrival(bool) {}
void StartPendingBattle() {}
