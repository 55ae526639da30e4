// A map actor: a figure two cells wide that walks the 48-pixel grid.
#pragma once
#include <cstddef>

#include "data/WorldSizes.h"

constexpr int kMapActorPageCount = 8;
// stepProgress of an actor standing on its cell: the step has run a whole cell.
constexpr int kStandingStep = kCellPixels;
// curveIndex at which a diagonal step's speed curve is finished.
constexpr int kCurveEnd = 65;
constexpr int kMapActorPageInts = 11;

enum FacingCode {
    kFacingUp = 0,
    kFacingDown = 10,
    kFacingLeft = 20,
    kFacingUpLeft = 30,
    kFacingDownLeft = 40,
    kFacingRight = 50,
    kFacingUpRight = 60,
    kFacingDownRight = 70,
};

// Where the drawn pose of a page comes from: the walk-cycle value added to the
// facing. Any other value draws as kAnimWalking.
enum AnimMode {
    kAnimWalking = 0,     // entry walkFrame
    kAnimPose0 = 1,       // entry 18: offset 0
    kAnimPose2 = 2,       // entry 15: offset 2
    kAnimPose6 = 3,       // entry 3: offset 6 (opened chests and doors)
    kAnimPose8 = 4,       // entry 6: offset 8
    kAnimSharedWalk = 5,  // entry sharedWalkFrame
};

struct MapActorPage {
    int sheet;        // 0
    int noShadow;     // 1
    int facing;       // 2: FacingCode
    int moveMode;     // 3
    int idleReface;   // 4
    int eventFlag;    // 5
    int facesTalker;  // 6
    int animMode;     // 7
    int touchKind;    // 8
    int unused9[2];   // 9, 10
};
static_assert(sizeof(MapActorPage) == kMapActorPageInts * 4);

struct MapActor {
    int screenX, screenY;
    int mapX, mapY;
    int scrollX, scrollY;
    int screenStepX, screenStepY;
    int scrollsX, scrollsY;
    int dirX, dirY;
    int spare[2];
    int stepProgress;
    int facing;  // FacingCode
    int walkFrame;
    int speed;
    int baseSpeed;
    int moveInterval;
    int frameAccumulator;
    int curveIndex;
    int curveOn;
    int drawActor, drawKey;
    int unplaced;
    MapActorPage pages[kMapActorPageCount];
};
static_assert(offsetof(MapActor, stepProgress) == 14 * 4);
static_assert(offsetof(MapActor, pages) == 26 * 4);
static_assert(sizeof(MapActor) == (26 + kMapActorPageCount * kMapActorPageInts) * 4);

// An actor stands on a cell when its step is walked and, for a diagonal step,
// the speed curve is finished too.
inline bool StandsOnCell(const MapActor& a) {
    return a.stepProgress >= kStandingStep &&
           (a.curveOn == 0 || (a.curveOn == 1 && a.curveIndex >= kCurveEnd));
}

// The page in force of an actor: `actorPage`, or page 0 when it names none.
constexpr int PageIndexInForce(int actorPage) {
    return actorPage >= 0 && actorPage < kMapActorPageCount ? actorPage : 0;
}
inline const MapActorPage& PageInForce(const MapActor& a, int actorPage) {
    return a.pages[PageIndexInForce(actorPage)];
}
inline MapActorPage& PageInForce(MapActor& a, int actorPage) {
    return a.pages[PageIndexInForce(actorPage)];
}
