// The player's input and the walking of every map actor: one whole cell per
// step, a diagonal step paced by the speed curve.
#include "app/System.h"
#include "data/MapSceneEntity.h"
#include "data/SpeedCurve.h"
#include "field/CObjectVqDX.h"
#include "input/CXi.h"
#include "menu/WindowProtocol.h"

namespace {

// A window that lets the player walk: closed, or closed and waiting for the
// release of its buttons.
bool LetsPlayerWalk(int windowState) {
    return windowState == kWindowClosed || windowState == kWindowReleased;
}

struct HeldStep {
    int directions;  // every one of these bits held
    int dirX, dirY;
    int facing;
};

// In priority order: a diagonal wins over its two straight parts, up over
// down and left over right.
constexpr HeldStep kHeldSteps[] = {
    {kDirUp | kDirLeft, -1, -1, kFacingUpLeft},
    {kDirUp | kDirRight, 1, -1, kFacingUpRight},
    {kDirDown | kDirLeft, -1, 1, kFacingDownLeft},
    {kDirDown | kDirRight, 1, 1, kFacingDownRight},
    {kDirUp, 0, -1, kFacingUp},
    {kDirDown, 0, 1, kFacingDown},
    {kDirLeft, -1, 0, kFacingLeft},
    {kDirRight, 1, 0, kFacingRight},
};

// The sum of `count` curve entries from `first`.
int CurveSum(const GameVariables& v, int first, int count) {
    int sum = 0;
    for (int k = 0; k < count; ++k) sum += SpeedCurveAt(v, first + k);
    return sum;
}

// Whether the walk frame advances at this stepProgress for this speed.
bool WalkFrameAdvances(int speed, bool diagonal, int stepProgress) {
    switch (speed) {
        case 1:
            return stepProgress % 6 == 0;
        case 2:
            return stepProgress % (diagonal ? 4 : 6) == 0;
        case 3:
            return stepProgress % (diagonal ? 3 : 9) == 0;
        case 4:
            return stepProgress % (diagonal ? 2 : 3) == 0;
        case 6:
        case 8:
        case 12:
        case 24:
            return true;
        default:
            return false;
    }
}

}  // namespace

void CObjectVqDX::ReadPlayerMove() {
    MapActor& p = mapScene->actors[0];
    const InputWords& in = system->input;
    const MenuState& m = mapScene->menuState;
    p.dirX = 0;
    p.dirY = 0;
    p.speed = (in.buttons & kCancelButton) != 0 ? p.baseSpeed * 2 : p.baseSpeed;
    if (!LetsPlayerWalk(m.messageWindow) && !LetsPlayerWalk(m.commandWindow) &&
        !LetsPlayerWalk(m.shopMainWindow))
        return;
    if (mapScene->vars.playerControl != 1) return;
    for (const HeldStep& s : kHeldSteps) {
        if ((in.directions & s.directions) != s.directions) continue;
        p.dirX = s.dirX;
        p.dirY = s.dirY;
        p.facing = s.facing;
        const bool diagonal = s.dirX != 0 && s.dirY != 0;
        p.curveOn = diagonal ? 1 : 0;
        if (diagonal) p.curveIndex = 0;
        p.stepProgress = 0;
        return;
    }
}

void CObjectVqDX::MoveMapActor(int actor) {
    MapActor& a = mapScene->actors[actor];
    if (a.curveOn != 1) {
        a.screenX += a.dirX * a.screenStepX;
        a.screenY += a.dirY * a.screenStepY;
        a.mapX += a.dirX * a.speed;
        a.mapY += a.dirY * a.speed;
        a.stepProgress += a.speed;
        return;
    }
    const GameVariables& v = mapScene->vars;
    a.screenX += a.dirX * CurveSum(v, a.curveIndex, a.screenStepX);
    a.screenY += a.dirY * CurveSum(v, a.curveIndex, a.screenStepY);
    const int covered = CurveSum(v, a.curveIndex, a.speed);
    a.mapX += a.dirX * covered;
    a.mapY += a.dirY * covered;
    a.stepProgress += covered;
}

void CObjectVqDX::AnimateMapActor(int actor) {
    MapActor& a = mapScene->actors[actor];
    if ((a.dirX != 0 || a.dirY != 0) && WalkFrameAdvances(a.speed, a.curveOn == 1, a.stepProgress))
        ++a.walkFrame;
    if (a.walkFrame >= kWalkCycleEntries) a.walkFrame = 0;
}

void CObjectVqDX::ScrollMapActor(int actor) {
    const MapActor& p = mapScene->actors[0];
    MapActor& a = mapScene->actors[actor];
    const int shift = p.curveOn == 1 ? CurveSum(mapScene->vars, p.curveIndex, p.speed) : p.speed;
    // The map slides against the player's step, and the actor with it.
    if (p.scrollsX == 1) a.screenX -= p.dirX * shift;
    if (p.scrollsY == 1) a.screenY -= p.dirY * shift;
}
