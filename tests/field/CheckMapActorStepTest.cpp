/*
 * Checks when CheckMapActorStep lets an actor's chosen step go ahead, when it stops it, and what
 * the player's check leaves in bumped and talkActor. A row of the collision table becomes actor
 * positions, plane values, held keys and window state; then the check runs once and the actor's
 * fields are compared with the row. A second fixture uses a map of free cells to show that the
 * map's edge blocks by itself and that freed planes block as well. Rows share one fixture, so
 * whatever a row depends on is set again before the call.
 */
#include <gtest/gtest.h>

#include <vector>

#include "field/ActorSteps.h"
#include "field/MapActorFixture.h"

namespace {

// One bit per key, so a diagonal is two keys combined: kUpKey | kLeftKey is 1 | 4 = 5.
constexpr int kUpKey = 1, kDownKey = 2, kLeftKey = 4, kRightKey = 8;
// Stands for the actors other than 0, the player. Its check must leave bumped and talkActor alone.
constexpr int kNpc = 3;
// A step that goes ahead, and a free standing actor too, ends with this in both screenStepX and
// screenStepY; a stopped one ends with 0.
constexpr int kSpeed = 3;
// Not 0, so that a frame reset by the check can be told from a frame left as it was.
constexpr int kWalkFrameBefore = 9;
constexpr int kBumpedBefore = 5;  // the check writes 0 or 1
// No row places an actor 77, so finding this value afterwards means that the check did not write
// talkActor.
constexpr int kTalkActorBefore = 77;

// Another actor, its cell given relative to the checking actor's.
struct Other {
    // Rows fill these fields by position: {5, -2, -1, 1, 0, kTouchSolid, 24, 0} is actor 5 two
    // columns left and one row up, moving right, 24 pixels past that column.
    int index;
    int column, row;
    // The other actor's own step. It matters because an actor can block cells it is still heading
    // for: two rows up in line, it stops an up step when it moves down, but not when it stands.
    int dirX = 0, dirY = 0;
    // Solid actors can stop a step. The trigger kinds in the table do not; where one is touched,
    // it sets bumped and talkActor and leaves the step to the planes.
    int touchKind = kTouchSolid;
    int offsetX = 0, offsetY = 0;  // pixels past its cell: between two columns or rows
};

struct PlaneCell {
    // The rows use 1, which stops the player, and 2, which stops an NPC but lets the player pass.
    int column, row, value;  // relative to the checking actor's cell
};

struct CollisionCase {
    const char* name;
    int actor;
    int dirX, dirY;  // the step just chosen; 0, 0 to stay
    // Separate from the step because a standing player is checked along its facing: with a step of
    // 0, 0 and kFacingUp an actor one row up is recorded, with kFacingDown it is not.
    int facing;
    std::vector<Other> others = {};
    std::vector<PlaneCell> cells = {};
    // Keys held during the check. Player rows that move hold the keys matching dirX and dirY; NPC
    // rows leave this at 0.
    int directions = 0;
    // At 1 a from-below trigger fires although no key is held.
    int eventTimer = 0;
    // At 4 a from-below trigger stays silent although up is held; at 16 it fires.
    int commandWindow = 0;
    // At 1 the player is stopped even on free ground and talkActor is not written, while bumped
    // still becomes 0 or 1.
    int talking = 0;
    // Whether the check is expected to stop the actor. This applies to standing actors too, whose
    // screenStepX and screenStepY then become 0 instead of kSpeed.
    bool stopped = false;
    // The default 0 is an expectation as well: the player's check has to write it over
    // kBumpedBefore. NPC rows expect kBumpedBefore itself.
    int bumped = 0;     // the player's check only
    int talkActor = 0;  // the player's check only
};

class CheckMapActorStepTest : public MapActorFixture {
  protected:
    // Far enough inside the 20 x 15 map that its edges play no part: an actor three columns left
    // and two rows up still lands on column 5, row 4.
    static constexpr int kColumn = 8, kRow = 6;
    void SetUp() override {
        MapActorFixture::SetUp();
        MakeMap(20, 15);
    }
};

// The offsets build on an actor being two columns wide. On column 8 the player covers columns 8
// and 9, and a left step brings in column 7. An actor two columns left covers 6 and 7, so it stops
// that step; one column left it covers 7 and 8, overlaps the player already and does not. For the
// same reason a player facing up meets an actor one row up at the column offsets -1, 0 and 1.
TEST_F(CheckMapActorStepTest, BlocksRecordsAndTouchesAsTheGridsSay) {
    // Neighbouring rows often differ in one thing to pin down a rule. Level with its row, an actor
    // two rows up and moving down stops the up step but leaves talkActor at 0; 24 pixels further
    // down it reaches into the row above the player and is recorded too. A directional trigger
    // needs the matching key or, as shown for the from-below kind, a running event timer. In the
    // door row the plane stops the step and the trigger is still recorded.
    const CollisionCase cases[] = {
        {.name = "left into a standing actor two columns left",
         .actor = 0,
         .dirX = -1,
         .dirY = 0,
         .facing = kFacingLeft,
         .others = {{5, -2, 0}},
         .directions = kLeftKey,
         .stopped = true,
         .bumped = 1,
         .talkActor = 5},
        {.name = "an actor one column left already overlaps",
         .actor = 0,
         .dirX = -1,
         .dirY = 0,
         .facing = kFacingLeft,
         .others = {{5, -1, 0}},
         .directions = kLeftKey},
        {.name = "standing, facing an actor one row up and one column left",
         .actor = 0,
         .dirX = 0,
         .dirY = 0,
         .facing = kFacingUp,
         .others = {{5, -1, -1}},
         .stopped = true,
         .bumped = 1,
         .talkActor = 5},
        {.name = "standing, facing an actor one row up in line",
         .actor = 0,
         .dirX = 0,
         .dirY = 0,
         .facing = kFacingUp,
         .others = {{5, 0, -1}},
         .stopped = true,
         .bumped = 1,
         .talkActor = 5},
        {.name = "standing, facing an actor one row up and one column right",
         .actor = 0,
         .dirX = 0,
         .dirY = 0,
         .facing = kFacingUp,
         .others = {{5, 1, -1}},
         .stopped = true,
         .bumped = 1,
         .talkActor = 5},
        {.name = "standing, facing away from the actor one row up",
         .actor = 0,
         .dirX = 0,
         .dirY = 0,
         .facing = kFacingDown,
         .others = {{5, 0, -1}}},
        {.name = "standing with a facing that points nowhere",
         .actor = 0,
         .dirX = 0,
         .dirY = 0,
         .facing = 5,
         .others = {{5, 0, -1}}},
        {.name = "two rows up, one column left, moving down level with a row",
         .actor = 0,
         .dirX = 0,
         .dirY = -1,
         .facing = kFacingUp,
         .others = {{5, -1, -2, 0, 1}},
         .directions = kUpKey,
         .stopped = true,
         .bumped = 1},
        {.name = "two rows up in line, moving down level with a row",
         .actor = 0,
         .dirX = 0,
         .dirY = -1,
         .facing = kFacingUp,
         .others = {{5, 0, -2, 0, 1}},
         .directions = kUpKey,
         .stopped = true,
         .bumped = 1},
        {.name = "two rows up, one column right, moving down level with a row",
         .actor = 0,
         .dirX = 0,
         .dirY = -1,
         .facing = kFacingUp,
         .others = {{5, 1, -2, 0, 1}},
         .directions = kUpKey,
         .stopped = true,
         .bumped = 1},
        {.name = "two rows up, one column left, moving down between two rows",
         .actor = 0,
         .dirX = 0,
         .dirY = -1,
         .facing = kFacingUp,
         .others = {{5, -1, -2, 0, 1, kTouchSolid, 0, 24}},
         .directions = kUpKey,
         .stopped = true,
         .bumped = 1,
         .talkActor = 5},
        {.name = "two rows up in line, moving down between two rows",
         .actor = 0,
         .dirX = 0,
         .dirY = -1,
         .facing = kFacingUp,
         .others = {{5, 0, -2, 0, 1, kTouchSolid, 0, 24}},
         .directions = kUpKey,
         .stopped = true,
         .bumped = 1,
         .talkActor = 5},
        {.name = "two rows up, one column right, moving down between two rows",
         .actor = 0,
         .dirX = 0,
         .dirY = -1,
         .facing = kFacingUp,
         .others = {{5, 1, -2, 0, 1, kTouchSolid, 0, 24}},
         .directions = kUpKey,
         .stopped = true,
         .bumped = 1,
         .talkActor = 5},
        {.name = "two rows up in line, standing",
         .actor = 0,
         .dirX = 0,
         .dirY = -1,
         .facing = kFacingUp,
         .others = {{5, 0, -2}},
         .directions = kUpKey},
        {.name = "same row two columns left moving up-right, against an up step",
         .actor = 0,
         .dirX = 0,
         .dirY = -1,
         .facing = kFacingUp,
         .others = {{5, -2, 0, 1, -1}},
         .directions = kUpKey,
         .stopped = true,
         .bumped = 1},
        {.name = "one row lower, two columns left moving up-right, against an up step",
         .actor = 0,
         .dirX = 0,
         .dirY = -1,
         .facing = kFacingUp,
         .others = {{5, -2, 1, 1, -1}},
         .directions = kUpKey},
        {.name = "up step: one row up, two columns left, between two columns",
         .actor = 0,
         .dirX = 0,
         .dirY = -1,
         .facing = kFacingUp,
         .others = {{5, -2, -1, 1, 0, kTouchSolid, 24, 0}},
         .directions = kUpKey,
         .stopped = true,
         .bumped = 1,
         .talkActor = 5},
        {.name = "up step: one row up, two columns left, standing on its cell",
         .actor = 0,
         .dirX = 0,
         .dirY = -1,
         .facing = kFacingUp,
         .others = {{5, -2, -1}},
         .directions = kUpKey},
        {.name = "left step: one row down, three columns left, between columns and rows",
         .actor = 0,
         .dirX = -1,
         .dirY = 0,
         .facing = kFacingLeft,
         .others = {{5, -3, 1, 1, -1, kTouchSolid, 24, 24}},
         .directions = kLeftKey,
         .stopped = true,
         .bumped = 1,
         .talkActor = 5},
        {.name = "down step: two rows down in line, moving up",
         .actor = 0,
         .dirX = 0,
         .dirY = 1,
         .facing = kFacingDown,
         .others = {{5, 0, 2, 0, -1}},
         .directions = kDownKey,
         .stopped = true,
         .bumped = 1},
        {.name = "down step: two rows down in line, moving down",
         .actor = 0,
         .dirX = 0,
         .dirY = 1,
         .facing = kFacingDown,
         .others = {{5, 0, 2, 0, 1}},
         .directions = kDownKey},
        {.name = "up-left step: two rows up, three columns left, between columns and rows",
         .actor = 0,
         .dirX = -1,
         .dirY = -1,
         .facing = kFacingUpLeft,
         .others = {{5, -3, -2, -1, 1, kTouchSolid, 24, 24}},
         .directions = kUpKey | kLeftKey,
         .stopped = true,
         .bumped = 1,
         .talkActor = 5},
        {.name = "up-left step: two rows up, three columns left, moving down-left level",
         .actor = 0,
         .dirX = -1,
         .dirY = -1,
         .facing = kFacingUpLeft,
         .others = {{5, -3, -2, -1, 1}},
         .directions = kUpKey | kLeftKey},
        {.name = "down-right step: an actor two columns right on its row",
         .actor = 0,
         .dirX = 1,
         .dirY = 1,
         .facing = kFacingDownRight,
         .others = {{5, 2, 0}},
         .directions = kDownKey | kRightKey,
         .stopped = true,
         .bumped = 1,
         .talkActor = 5},
        {.name = "a trigger actor where a solid one would block",
         .actor = 0,
         .dirX = -1,
         .dirY = 0,
         .facing = kFacingLeft,
         .others = {{5, -2, 0, 0, 0, kTouchStepOn}},
         .directions = kLeftKey},
        {.name = "two solid actors that both record: the higher index wins",
         .actor = 0,
         .dirX = 0,
         .dirY = 0,
         .facing = kFacingUp,
         .others = {{9, 0, -1}, {4, 1, -1}},
         .stopped = true,
         .bumped = 1,
         .talkActor = 9},
        {.name = "plane value 2 lets the player pass",
         .actor = 0,
         .dirX = 0,
         .dirY = -1,
         .facing = kFacingUp,
         .cells = {{0, -1, 2}, {1, -1, 2}},
         .directions = kUpKey},
        {.name = "plane value 1 under the right half stops the player",
         .actor = 0,
         .dirX = 0,
         .dirY = -1,
         .facing = kFacingUp,
         .cells = {{1, -1, 1}},
         .directions = kUpKey,
         .stopped = true,
         .bumped = 1},
        {.name = "plane value 1 on its own cell stops a standing player",
         .actor = 0,
         .dirX = 0,
         .dirY = 0,
         .facing = kFacingDown,
         .cells = {{0, 0, 1}},
         .stopped = true,
         .bumped = 1},
        {.name = "plane value 2 stops an NPC",
         .actor = kNpc,
         .dirX = 0,
         .dirY = -1,
         .facing = kFacingUp,
         .cells = {{0, -1, 2}, {1, -1, 2}},
         .stopped = true,
         .bumped = kBumpedBefore,
         .talkActor = kTalkActorBefore},
        {.name = "the player blocks an NPC",
         .actor = kNpc,
         .dirX = -1,
         .dirY = 0,
         .facing = kFacingLeft,
         .others = {{0, -2, 0}},
         .stopped = true,
         .bumped = kBumpedBefore,
         .talkActor = kTalkActorBefore},
        {.name = "an NPC passes what blocks nothing",
         .actor = kNpc,
         .dirX = 1,
         .dirY = 0,
         .facing = kFacingRight,
         .others = {{0, 1, 0}},
         .bumped = kBumpedBefore,
         .talkActor = kTalkActorBefore},
        {.name = "step-on trigger on the player's own cell",
         .actor = 0,
         .dirX = -1,
         .dirY = 0,
         .facing = kFacingLeft,
         .others = {{5, 0, 0, 0, 0, kTouchStepOn}},
         .directions = kLeftKey,
         .bumped = 1,
         .talkActor = 5},
        {.name = "from below, up held",
         .actor = 0,
         .dirX = 0,
         .dirY = -1,
         .facing = kFacingUp,
         .others = {{5, 0, -1, 0, 0, kTouchFromBelow}},
         .directions = kUpKey,
         .bumped = 1,
         .talkActor = 5},
        {.name = "from below, no key",
         .actor = 0,
         .dirX = 0,
         .dirY = 0,
         .facing = kFacingUp,
         .others = {{5, 0, -1, 0, 0, kTouchFromBelow}}},
        {.name = "from below, down held",
         .actor = 0,
         .dirX = 0,
         .dirY = 1,
         .facing = kFacingDown,
         .others = {{5, 0, -1, 0, 0, kTouchFromBelow}},
         .directions = kDownKey},
        {.name = "from below, no key, the event timer running",
         .actor = 0,
         .dirX = 0,
         .dirY = 0,
         .facing = kFacingUp,
         .others = {{5, 0, -1, 0, 0, kTouchFromBelow}},
         .eventTimer = 1,
         .bumped = 1,
         .talkActor = 5},
        {.name = "from below, up held, the field menu open",
         .actor = 0,
         .dirX = 0,
         .dirY = -1,
         .facing = kFacingUp,
         .others = {{5, 0, -1, 0, 0, kTouchFromBelow}},
         .directions = kUpKey,
         .commandWindow = 4},
        {.name = "from below, up held, the field menu closed and waiting",
         .actor = 0,
         .dirX = 0,
         .dirY = -1,
         .facing = kFacingUp,
         .others = {{5, 0, -1, 0, 0, kTouchFromBelow}},
         .directions = kUpKey,
         .commandWindow = 16,
         .bumped = 1,
         .talkActor = 5},
        {.name = "from above, down held",
         .actor = 0,
         .dirX = 0,
         .dirY = 1,
         .facing = kFacingDown,
         .others = {{5, 0, 1, 0, 0, kTouchFromAbove}},
         .directions = kDownKey,
         .bumped = 1,
         .talkActor = 5},
        {.name = "from above, no key",
         .actor = 0,
         .dirX = 0,
         .dirY = 0,
         .facing = kFacingDown,
         .others = {{5, 0, 1, 0, 0, kTouchFromAbove}}},
        {.name = "from the right, left held",
         .actor = 0,
         .dirX = -1,
         .dirY = 0,
         .facing = kFacingLeft,
         .others = {{5, -1, 0, 0, 0, kTouchFromRight}},
         .directions = kLeftKey,
         .bumped = 1,
         .talkActor = 5},
        {.name = "from the right, no key",
         .actor = 0,
         .dirX = 0,
         .dirY = 0,
         .facing = kFacingLeft,
         .others = {{5, -1, 0, 0, 0, kTouchFromRight}}},
        {.name = "from the left, right held",
         .actor = 0,
         .dirX = 1,
         .dirY = 0,
         .facing = kFacingRight,
         .others = {{5, 1, 0, 0, 0, kTouchFromLeft}},
         .directions = kRightKey,
         .bumped = 1,
         .talkActor = 5},
        {.name = "from the left, no key",
         .actor = 0,
         .dirX = 0,
         .dirY = 0,
         .facing = kFacingRight,
         .others = {{5, 1, 0, 0, 0, kTouchFromLeft}}},
        {.name = "a door in a wall: from below on a blocked cell, up held",
         .actor = 0,
         .dirX = 0,
         .dirY = -1,
         .facing = kFacingUp,
         .others = {{5, 0, -1, 0, 0, kTouchFromBelow}},
         .cells = {{0, -1, 1}, {1, -1, 1}},
         .directions = kUpKey,
         .stopped = true,
         .bumped = 1,
         .talkActor = 5},
        {.name = "talking: the player is held and keeps its partner",
         .actor = 0,
         .dirX = 0,
         .dirY = -1,
         .facing = kFacingUp,
         .directions = kUpKey,
         .talking = 1,
         .stopped = true,
         .bumped = 0,
         .talkActor = kTalkActorBefore},
        {.name = "talking: walking into another actor keeps the partner",
         .actor = 0,
         .dirX = -1,
         .dirY = 0,
         .facing = kFacingLeft,
         .others = {{5, -2, 0}},
         .directions = kLeftKey,
         .talking = 1,
         .stopped = true,
         .bumped = 1,
         .talkActor = kTalkActorBefore},
    };

    // The surroundings are set up first, then the checking actor; one call follows, and then the
    // comparison.
    for (const CollisionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Actors and planes outlive a row, so both are put back first. Otherwise a blocker from
        // one row could stop the step of the next.
        ParkActors();
        ClearPlanes();
        // In the row with two solid actors 9 is placed before 4, yet 9 is expected: the index
        // decides, not the order of placing.
        for (const Other& o : c.others) {
            // Turns the relative cell into a map cell: {5, -2, 0} puts actor 5 on column 6, row 6.
            PlaceOnCell(o.index, kColumn + o.column, kRow + o.row);
            // Has to follow PlaceOnCell, because the offset counts from the position just given to
            // the actor.
            Actor(o.index).mapX += o.offsetX;
            Actor(o.index).mapY += o.offsetY;
            Actor(o.index).dirX = o.dirX;
            Actor(o.index).dirY = o.dirY;
            // Written for solid actors as well, so that a trigger kind from an earlier row cannot
            // stay on the same index.
            Page(o.index).touchKind = o.touchKind;
        }
        for (const PlaneCell& p : c.cells)
            SetPlane(kPassability, kColumn + p.column, kRow + p.row, p.value);
        // These are set even when the row leaves them at 0, since the values of the row before
        // would still hold.
        Input().directions = c.directions;
        Vars().eventTimer = c.eventTimer;
        Menus().commandWindow = c.commandWindow;
        Writer().talking = c.talking;
        // The player's check is expected to replace this seed unless a talk is going on, and the
        // bumped seed in every case. An NPC's check must replace neither.
        Writer().talkActor = kTalkActorBefore;
        Vars().bumped = kBumpedBefore;

        // A reference to the live actor, so the expectations after the call read what the check
        // wrote.
        MapActor& a = Actor(c.actor);
        PlaceOnCell(c.actor, kColumn, kRow);
        a.dirX = c.dirX;
        a.dirY = c.dirY;
        a.facing = c.facing;
        a.speed = kSpeed;
        a.walkFrame = kWalkFrameBefore;
        const bool moving = c.dirX != 0 || c.dirY != 0;
        // A step just begun has 0, and an actor at rest has kCell. A standing actor given 0 would
        // not be in the state of rest its row describes.
        a.stepProgress = moving ? 0 : kCell;

        CObjectVqDX().CheckMapActorStep(c.actor);

        // A stop puts the actor at rest: no direction, a full stepProgress, no movement on screen
        // and walk frame 0.
        if (c.stopped) {
            EXPECT_EQ(a.dirX, 0);
            EXPECT_EQ(a.dirY, 0);
            EXPECT_EQ(a.stepProgress, kCell);
            EXPECT_EQ(a.screenStepX, 0);
            EXPECT_EQ(a.screenStepY, 0);
            EXPECT_EQ(a.walkFrame, 0);
        } else {
            EXPECT_EQ(a.dirX, c.dirX);
            EXPECT_EQ(a.dirY, c.dirY);
            EXPECT_EQ(a.stepProgress, moving ? 0 : kCell);
            // Both axes get the plain speed, without a sign and whatever the direction: a left
            // step with dirX -1 and dirY 0 still gives 3 and 3.
            EXPECT_EQ(a.screenStepX, kSpeed);
            EXPECT_EQ(a.screenStepY, kSpeed);
            // A standing actor loses its walk frame even when nothing stops it: 9 becomes 0, while
            // a walking one keeps 9.
            EXPECT_EQ(a.walkFrame, moving ? kWalkFrameBefore : 0);
        }
        // Compared for NPC rows too, where the seeds 5 and 77 have to come through unchanged.
        EXPECT_EQ(Vars().bumped, c.bumped);
        EXPECT_EQ(Writer().talkActor, c.talkActor);
    }
}

// A 28 x 17 map with no blocked border: every plane value is 0, so the cells
// a reader without bounds would take for those outside the map (the
// neighbouring row, or the planes before and after the passability plane)
// are free.
class MapEdgeTest : public MapActorFixture {
  protected:
    // The last column is 27 and the last row 16, so a two-column actor on column 26 already
    // touches the right edge.
    static constexpr int kColumns = 28, kRows = 17;
    void SetUp() override {
        MapActorFixture::SetUp();
        MakeMap(kColumns, kRows);
    }
    // Whether actor `a` on (column, row) may take the step (dirX, dirY).
    bool StepGoesAhead(int a, int column, int row, int dirX, int dirY) {
        PlaceOnCell(a, column, row);
        Actor(a).dirX = dirX;
        Actor(a).dirY = dirY;
        // Zero even for a step of 0, 0. Stopping such a step leaves the direction as it was, so
        // stepProgress moving away from 0 is what tells the caller that it was blocked.
        Actor(a).stepProgress = 0;
        Actor(a).speed = 3;
        CObjectVqDX().CheckMapActorStep(a);
        return Actor(a).dirX == dirX && Actor(a).dirY == dirY && Actor(a).stepProgress == 0;
    }
};

struct EdgeStep {
    int column, row, dirX, dirY;
    bool goesAhead;
};

TEST_F(MapEdgeTest, StepsOffTheMapAreBlocked) {
    // Blocked and free steps stand in pairs one cell apart, so a bound that is off by one fails. A
    // right step from column 26 would cover 27 and 28, past the map; from 25 it covers 26 and 27
    // and goes ahead.
    const EdgeStep steps[] = {
        {0, 8, -1, 0, false},            // left from column 0
        {1, 8, -1, 0, true},             // one column in
        {5, 0, 0, -1, false},            // up from row 0
        {5, 1, 0, -1, true},             //
        {5, kRows - 1, 0, 1, false},     // down from the last row
        {5, kRows - 2, 0, 1, true},      //
        {kColumns - 2, 8, 1, 0, false},  // right: the right half reaches past the last column
        {kColumns - 3, 8, 1, 0, true},   //
        {0, 0, -1, -1, false},           // up-left from the corner
        {1, 1, -1, -1, true},            //
        {kColumns - 2, kRows - 1, 1, 1, false},
        {kColumns - 3, kRows - 2, 1, 1, true},
    };
    // The player and an NPC judge plane values differently, but the edge has to hold for both.
    for (const int a : {0, kNpc}) {
        // After the first pass the player would still stand on the last cell used, in the way of
        // the NPC.
        ParkActors();
        for (const EdgeStep& s : steps) {
            // 5 is neither outcome, so bumped has to be written for free steps as well as for
            // blocked ones.
            Vars().bumped = kBumpedBefore;
            EXPECT_EQ(StepGoesAhead(a, s.column, s.row, s.dirX, s.dirY), s.goesAhead)
                << "actor " << a << " at " << s.column << "," << s.row << " step " << s.dirX << ","
                << s.dirY;
            if (a == 0) {
                // The edge counts as a bump for the player, just as a blocked cell does.
                EXPECT_EQ(Vars().bumped, s.goesAhead ? 0 : 1);
            }
        }
    }
}

TEST_F(MapEdgeTest, WithThePlanesFreedEveryStepIsBlocked) {
    // Takes away the planes that SetUp made. With no passability value to read, a cell has to
    // count as blocked.
    game->mapScene->FreeMapPlanes();
    // The range includes kWalkStay, so even standing still is stopped. Cell 10, 8 lies well inside
    // the map, so the edge cannot be the cause.
    for (int d = kWalkUp; d <= kWalkStay; ++d) {
        // Starts at the opposite outcome, so the 1 expected below has to come from the check.
        Vars().bumped = 0;
        EXPECT_FALSE(StepGoesAhead(0, 10, 8, kWalkSteps[d].dirX, kWalkSteps[d].dirY))
            << "direction " << d;
        // The helper sets the speed to 3, and a step let through would leave 3 here.
        EXPECT_EQ(Actor(0).screenStepX, 0) << "direction " << d;
        EXPECT_EQ(Vars().bumped, 1) << "direction " << d;
        EXPECT_FALSE(StepGoesAhead(kNpc, 10, 8, kWalkSteps[d].dirX, kWalkSteps[d].dirY))
            << "direction " << d;
    }
}

}  // namespace
