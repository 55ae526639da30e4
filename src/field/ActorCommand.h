// What the field frame asks of a non-player actor for its next step; built on
// the caller's stack for one ThinkMapActor call.
#pragma once

struct ActorCommand {
    int actor;           // 1..254
    int spare[2];        // 0
    int facing;          // FacingCode used when standing (the page in force)
    int moveMode;        // 0 stand, 1 random walk, 2 route; other values stand
    int routeDirection;  // a route entry's direction and steps; no caller fills them
    int routeSteps;
    int restStep;    // stepProgress of an actor that does not move (48)
    int restCurve;   // curveIndex of such an actor on a diagonal (65)
    int keepFacing;  // non-zero: keep `facing` instead of the direction's
};
static_assert(sizeof(ActorCommand) == 10 * 4);
