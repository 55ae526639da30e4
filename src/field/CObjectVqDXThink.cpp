// The next step of a non-player actor standing on a cell: it stands, or walks
// random runs of one direction.
#include <memory>

#include "app/Game.h"
#include "data/MapSceneEntity.h"
#include "field/ActorSteps.h"
#include "field/CObjectVqDX.h"
#include "field/WalkRuns.h"

namespace {

constexpr int kFacingsPerDirection = 10;
constexpr int kLastRunLength = 11;

bool IsDiagonal(int direction) {
    return kWalkSteps[direction].curveOn != 0;
}

}  // namespace

WalkRuns& ActorWalkRuns() {
    static WalkRuns runs;
    return runs;
}

int CObjectVqDX::ThinkMapActor(ActorCommand* command) {
    GameVariables& vars = mapScene->GetVariables();
    MapActor& a = mapScene->actors[command->actor];
    const MapActorPage& page = PageInForce(a, vars.actorPage);

    if (command->moveMode == kMoveStand) {
        const int message = mapScene->GetMenuState().messageWindow;
        a.dirX = a.dirY = 0;
        // A partner of an open message keeps facing the player.
        if (page.idleReface == 1 && !(message >= 1 && message <= 16)) a.facing = command->facing;
        a.stepProgress = kStandingStep;
        return 1;
    }
    if (command->moveMode != kMoveRandomWalk && command->moveMode != kMoveRoute) {
        a.facing = command->facing;
        a.stepProgress = kStandingStep;
        return 1;
    }

    WalkRuns& runs = ActorWalkRuns();
    int& stepsLeft = runs.walkStepsLeft[command->actor];
    int& direction = runs.walkDirection[command->actor];
    a.dirX = a.dirY = 0;
    // A route never starts an entry of its own: it only walks a run left over
    // from an earlier random walk at this index.
    if (command->moveMode == kMoveRandomWalk && stepsLeft == 0) {
        std::unique_ptr<RollSource> rolls = theGame->NewRolls();
        direction = rolls->Draw(kWalkUp, kWalkStay);
        stepsLeft = rolls->Draw(0, kLastRunLength);
    }
    const int n = stepsLeft;

    if (direction >= kWalkUp && direction < kWalkStay) {
        const WalkStep& step = kWalkSteps[direction];
        a.curveOn = step.curveOn;
        if (n > 0) {
            a.dirX = step.dirX;
            a.dirY = step.dirY;
            a.stepProgress = 0;
            if (IsDiagonal(direction)) a.curveIndex = 0;
        } else {
            // A run of no steps only turns the actor; it still stands on its cell.
            a.stepProgress = command->restStep;
            if (IsDiagonal(direction)) a.curveIndex = command->restCurve;
        }
        a.facing = command->keepFacing ? command->facing : direction * kFacingsPerDirection;
    } else {
        // Waiting: a step on the spot takes the time of a step.
        a.curveOn = 0;
        a.stepProgress = 0;
    }

    if (stepsLeft > 0) --stepsLeft;
    return 1;
}
