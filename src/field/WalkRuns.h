// The random walk's runs, one per actor index. Program-wide: not saved and
// not cleared by a new game or a return to the title, so an actor of the next
// area goes on with the run left by the actor of the same index before.
#pragma once
#include "data/WorldSizes.h"

struct WalkRuns {
    int walkStepsLeft[kMapActorCount] = {};  // steps still to walk in the run
    int walkDirection[kMapActorCount] = {};  // the run's WalkDirection
};
WalkRuns& ActorWalkRuns();
