// The codes of a map actor's step: its direction, how a page makes it move,
// how a trigger actor is touched and what the step check decides.
#pragma once

// The eight step directions and staying; a direction's facing is ten times it.
enum WalkDirection {
    kWalkUp = 0,
    kWalkDown = 1,
    kWalkLeft = 2,
    kWalkUpLeft = 3,
    kWalkDownLeft = 4,
    kWalkRight = 5,
    kWalkUpRight = 6,
    kWalkDownRight = 7,
    kWalkStay = 8,
};
constexpr int kWalkDirectionCount = 9;

struct WalkStep {
    int dirX, dirY;
    int curveOn;  // diagonal steps follow the speed curve
};
// By WalkDirection.
inline constexpr WalkStep kWalkSteps[kWalkDirectionCount] = {
    {0, -1, 0}, {0, 1, 0},  {-1, 0, 0}, {-1, -1, 1}, {-1, 1, 1},
    {1, 0, 0},  {1, -1, 1}, {1, 1, 1},  {0, 0, 0},
};

// The direction of a step (dirX, dirY), each taken by its sign.
constexpr int WalkDirectionOf(int dirX, int dirY) {
    constexpr int kBySigns[3][3] = {
        {kWalkUpLeft, kWalkUp, kWalkUpRight},
        {kWalkLeft, kWalkStay, kWalkRight},
        {kWalkDownLeft, kWalkDown, kWalkDownRight},
    };
    return kBySigns[(dirY > 0) - (dirY < 0) + 1][(dirX > 0) - (dirX < 0) + 1];
}

// A page's moveMode; other values stand.
enum MoveMode {
    kMoveStand = 0,
    kMoveRandomWalk = 1,
    kMoveRoute = 2,
};

// A page's touchKind: 0 (or below) is a solid actor, 1..5 a trigger actor
// that never blocks.
enum TouchKind {
    kTouchSolid = 0,
    kTouchStepOn = 1,
    kTouchFromBelow = 2,
    kTouchFromAbove = 3,
    kTouchFromRight = 4,
    kTouchFromLeft = 5,
};

enum StepResult {
    kStepHeld = -1,  // the player is held while talking
    kStepFree = 0,
    kStepBlocked = 1,
    kStepTouched = 2,
};
