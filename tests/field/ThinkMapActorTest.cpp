#include <gtest/gtest.h>

#include "field/ActorCommand.h"
#include "field/ActorSteps.h"
#include "field/MapActorFixture.h"
#include "support/ScriptedRolls.h"

namespace {

constexpr int kNpc = 7;
constexpr int kDirections = 8;   // a pick's direction: 0..8
constexpr int kLongestRun = 11;  // a pick's run length: 0..11
constexpr int kOnCell = kStandingStep;
constexpr int kCurveDone = 65;

ScriptedRolls::Call Pick(int direction, int steps) {
    return {{0, kDirections, direction}, {0, kLongestRun, steps}};
}

class ThinkMapActorTest : public MapActorFixture {
  protected:
    // What the field frame sends an NPC standing on a cell.
    void Think(int moveMode, int facing = kFacingDown, int actor = kNpc, int keepFacing = 0) {
        ActorCommand c{};
        c.actor = actor;
        c.facing = facing;
        c.moveMode = moveMode;
        c.restStep = kOnCell;
        c.restCurve = kCurveDone;
        c.keepFacing = keepFacing;
        CObjectVqDX().ThinkMapActor(&c);
    }
    void ExpectStep(int dirX, int dirY, int facing, int stepProgress, int curveOn) {
        const MapActor& a = Actor(kNpc);
        EXPECT_EQ(a.dirX, dirX);
        EXPECT_EQ(a.dirY, dirY);
        EXPECT_EQ(a.facing, facing);
        EXPECT_EQ(a.stepProgress, stepProgress);
        EXPECT_EQ(a.curveOn, curveOn);
    }
    // The actor walks its step to the end before its next call.
    void FinishStep() { PlaceOnCell(kNpc, 10, 10); }
};

TEST_F(ThinkMapActorTest, RandomWalkGoesThreeStepsLeftThenTurnsThenWaits) {
    ScriptedRolls rolls({Pick(kWalkLeft, 3), Pick(kWalkUpRight, 0), Pick(kWalkStay, 2)});
    game->rolls = &rolls;

    for (int step = 0; step < 3; ++step) {
        SCOPED_TRACE(step);
        Think(kMoveRandomWalk);
        EXPECT_EQ(rolls.callsMade(), 1);  // one pick for the whole run
        ExpectStep(-1, 0, kFacingLeft, 0, 0);
        FinishStep();
    }

    // A run of no steps only turns the actor, which still stands on its cell.
    Actor(kNpc).curveIndex = 0;
    Think(kMoveRandomWalk);
    EXPECT_EQ(rolls.callsMade(), 2);
    ExpectStep(0, 0, kFacingUpRight, kOnCell, 1);
    EXPECT_EQ(Actor(kNpc).curveIndex, kCurveDone);

    // Waiting keeps the facing and takes the time of a step on the spot.
    for (int step = 0; step < 2; ++step) {
        SCOPED_TRACE(step);
        Think(kMoveRandomWalk);
        EXPECT_EQ(rolls.callsMade(), 3);
        ExpectStep(0, 0, kFacingUpRight, 0, 0);
        FinishStep();
    }
    EXPECT_EQ(ActorWalkRuns().walkStepsLeft[kNpc], 0);  // the next call picks again
}

TEST_F(ThinkMapActorTest, DiagonalRunStartsItsCurveAndCanKeepTheGivenFacing) {
    ScriptedRolls rolls({Pick(kWalkDownLeft, 1), Pick(kWalkRight, 1)});
    game->rolls = &rolls;
    Actor(kNpc).curveIndex = kCurveDone;
    Think(kMoveRandomWalk);
    ExpectStep(-1, 1, kFacingDownLeft, 0, 1);
    EXPECT_EQ(Actor(kNpc).curveIndex, 0);

    FinishStep();
    Think(kMoveRandomWalk, kFacingUp, kNpc, /*keepFacing=*/1);
    ExpectStep(1, 0, kFacingUp, 0, 0);
}

TEST_F(ThinkMapActorTest, RunsAreKeptPerActorIndex) {
    ScriptedRolls rolls({Pick(kWalkUp, 2), Pick(kWalkDown, 1)});
    game->rolls = &rolls;
    Think(kMoveRandomWalk, kFacingDown, kNpc);
    Think(kMoveRandomWalk, kFacingDown, kNpc + 1);
    FinishStep();
    Think(kMoveRandomWalk, kFacingDown, kNpc);  // goes on with its own run: no pick
    EXPECT_EQ(rolls.callsMade(), 2);
    ExpectStep(0, -1, kFacingUp, 0, 0);
    EXPECT_EQ(Actor(kNpc + 1).dirY, 1);
}

TEST_F(ThinkMapActorTest, RouteWalksALeftOverRunThenFacesItsDirection) {
    ScriptedRolls rolls({Pick(kWalkDownLeft, 2)});
    game->rolls = &rolls;
    Think(kMoveRandomWalk);
    FinishStep();
    Think(kMoveRoute);
    ExpectStep(-1, 1, kFacingDownLeft, 0, 1);
    for (int call = 0; call < 2; ++call) {
        FinishStep();
        Think(kMoveRoute);  // never picks a run of its own
        ExpectStep(0, 0, kFacingDownLeft, kOnCell, 1);
        EXPECT_EQ(Actor(kNpc).curveIndex, kCurveDone);
    }
    EXPECT_EQ(rolls.callsMade(), 1);
}

TEST_F(ThinkMapActorTest, RouteWithoutARunFacesUpOnItsCell) {
    ScriptedRolls rolls;  // no roll expected
    game->rolls = &rolls;
    Actor(kNpc).facing = kFacingRight;
    Think(kMoveRoute);
    ExpectStep(0, 0, kFacingUp, kOnCell, 0);
}

struct StandCase {
    int idleReface;
    int messageWindow;
    int facing;  // expected; the actor faces down, the page left
};

TEST_F(ThinkMapActorTest, StandingTurnsBackToThePageFacingUnlessAMessageIsOpen) {
    ScriptedRolls rolls;  // standing never rolls
    game->rolls = &rolls;
    const StandCase cases[] = {
        {1, 0, kFacingLeft}, {1, -1, kFacingLeft}, {1, 1, kFacingDown},  {1, 2, kFacingDown},
        {1, 4, kFacingDown}, {1, 8, kFacingDown},  {1, 16, kFacingDown}, {0, 0, kFacingDown},
    };
    for (const StandCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.idleReface << " " << c.messageWindow);
        Actor(kNpc).dirX = 1;
        Actor(kNpc).dirY = -1;
        Actor(kNpc).facing = kFacingDown;
        Actor(kNpc).stepProgress = 0;
        Page(kNpc).idleReface = c.idleReface;
        Menus().messageWindow = c.messageWindow;
        Think(kMoveStand, kFacingLeft);
        ExpectStep(0, 0, c.facing, kOnCell, 0);
    }
}

TEST_F(ThinkMapActorTest, AnUnknownModeFacesTheGivenWayAndKeepsItsDirection) {
    ScriptedRolls rolls;
    game->rolls = &rolls;
    for (const int mode : {3, -1}) {
        Actor(kNpc).dirX = 1;
        Actor(kNpc).dirY = 0;
        Actor(kNpc).stepProgress = 0;
        Think(mode, kFacingUpLeft);
        ExpectStep(1, 0, kFacingUpLeft, kOnCell, 0);
    }
}

}  // namespace
