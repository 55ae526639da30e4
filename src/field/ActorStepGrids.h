// Which solid actors near a standing actor stand in the way of its next step,
// and which of them it runs into (the talk partner).
#pragma once

struct MapActor;

struct GridVerdict {
    bool blocks;
    bool records;
};

// How `other`, whose cell lies `rowOffset` rows and `columnOffset` columns
// from the checking actor's cell, bears on a step in `testDirection` (a
// WalkDirection 0..7; other values find nothing).
GridVerdict ActorGridVerdict(int testDirection, int rowOffset, int columnOffset,
                             const MapActor& other);
