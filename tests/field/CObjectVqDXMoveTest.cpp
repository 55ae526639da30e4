/*
 * Checks how map actors move, animate and are drawn. Held buttons become the player's direction,
 * facing and step state, and those same fields then drive the walk frame and the scrolling of the
 * other actors. Drawing turns an actor's position, facing and frame into a shadow sprite and a
 * body sprite, which are compared with the recorded list. Input, windows and actor records live in
 * the shared game state, so each case sets the fields it depends on before the call.
 */
#include <gtest/gtest.h>

#include "field/CObjectVqDX.h"
#include "field/FieldFixture.h"
#include "input/CXi.h"
#include "menu/WindowProtocol.h"

namespace {

using fieldtest::Drawn;
using fieldtest::FieldFixture;
using fieldtest::kCell;

// Adds nothing to FieldFixture but a name of its own for the tests.
class CObjectVqDXMoveTest : public FieldFixture {};

struct HeldCase {
    int directions;
    int dirX, dirY, facing, curveOn;
};

// Up wins over down and left wins over right, each axis being settled alone. Up, down and left
// together therefore give the step (-1, -1) with facing 30.
TEST_F(CObjectVqDXMoveTest, HeldDirectionsGiveTheStepInTheirPriority) {
    const HeldCase cases[] = {
        {kDirUp | kDirDown | kDirLeft, -1, -1, 30, 1},
        {kDirUp | kDirRight, 1, -1, 60, 1},
        {kDirDown | kDirLeft | kDirRight, -1, 1, 40, 1},
        {kDirDown | kDirRight, 1, 1, 70, 1},
        {kDirLeft | kDirRight, -1, 0, 20, 0},
        {kDirUp | kDirDown, 0, -1, 0, 0},
        {kDirDown, 0, 1, 10, 0},
        {kDirRight, 1, 0, 50, 0},
    };
    for (const HeldCase& c : cases) {
        PutPlayer(20, 15);
        // The curve fields start as left by an earlier diagonal step. A straight step must switch
        // the curve off, and a new diagonal one must begin it again from index 0.
        Player().facing = 10;
        Player().curveOn = 1;
        Player().curveIndex = 65;
        sys().input.directions = c.directions;
        CObjectVqDX().ReadPlayerMove();
        EXPECT_EQ(Player().dirX, c.dirX) << c.directions;
        EXPECT_EQ(Player().dirY, c.dirY) << c.directions;
        EXPECT_EQ(Player().facing, c.facing) << c.directions;
        EXPECT_EQ(Player().curveOn, c.curveOn) << c.directions;
        if (c.curveOn == 1) {
            EXPECT_EQ(Player().curveIndex, 0) << c.directions;
        }
        EXPECT_EQ(Player().stepProgress, 0) << c.directions;
    }
}

TEST_F(CObjectVqDXMoveTest, NoDirectionKeepsTheFacingAndTheCell) {
    PutPlayer(20, 15);
    Player().facing = 50;
    Player().dirX = 1;
    Player().baseSpeed = 3;
    sys().input.buttons = kCancelButton;
    CObjectVqDX().ReadPlayerMove();
    EXPECT_EQ(Player().dirX, 0);
    EXPECT_EQ(Player().facing, 50);
    // A stepProgress of a full cell means that no step is under way, while 0 marks the start of
    // one.
    EXPECT_EQ(Player().stepProgress, kCell);
    // Holding cancel doubles the base speed of 3, also while standing.
    EXPECT_EQ(Player().speed, 6);  // cancel held: running
}

TEST_F(CObjectVqDXMoveTest, AnOpenWindowOrLostControlKeepsThePlayerStill) {
    struct Case {
        int message, command, shop, control;
        bool walks;
    };
    // One active or opening window is enough to hold the player, whichever of the three it is.
    // Locked, released and closed windows let the player walk, unless control itself is off.
    const Case cases[] = {
        {kWindowActive, kWindowLocked, kWindowLocked, 1, false},
        {kWindowLocked, kWindowOpening, kWindowLocked, 1, false},
        {kWindowReleased, kWindowLocked, kWindowLocked, 1, true},  // closed, waiting for release
        {kWindowLocked, kWindowLocked, kWindowClosed, 1, true},
        {kWindowClosed, kWindowClosed, kWindowClosed, 0, false},
    };
    for (const Case& c : cases) {
        PutPlayer(20, 15);
        menu().messageWindow = c.message;
        menu().commandWindow = c.command;
        menu().shopMainWindow = c.shop;
        vars().playerControl = c.control;
        sys().input.directions = kDirLeft;
        CObjectVqDX().ReadPlayerMove();
        EXPECT_EQ(Player().dirX, c.walks ? -1 : 0) << c.message << " " << c.command;
        EXPECT_EQ(Player().stepProgress, c.walks ? 0 : kCell) << c.message << " " << c.command;
    }
}

struct AnimCase {
    int speed;
    bool diagonal;
    int stepProgress;
    bool advances;
};

TEST_F(CObjectVqDXMoveTest, TheWalkFrameAdvancesByTheSpeedsRule) {
    // Slow speeds advance the frame at certain points of the step, and a diagonal step has
    // different ones: at speed 3, progress 6 counts on a diagonal but not on a straight step.
    // Speeds 6, 8, 12 and 24 advance even at odd progress such as 7, 5 or 1. Speeds 5 and 7 do not
    // advance, although 30 and 42 are multiples of them.
    const AnimCase cases[] = {
        {1, false, 12, true}, {1, false, 13, false}, {1, true, 6, true},    {2, false, 6, true},
        {2, false, 4, false}, {2, true, 4, true},    {3, false, 9, true},   {3, false, 6, false},
        {3, true, 6, true},   {3, true, 4, false},   {4, false, 3, true},   {4, false, 2, false},
        {4, true, 2, true},   {4, true, 3, false},   {6, false, 7, true},   {8, true, 5, true},
        {12, false, 1, true}, {24, true, 1, true},   {5, false, 30, false}, {7, true, 42, false},
    };
    for (const AnimCase& c : cases) {
        MapActor& a = Actor(3);
        a.speed = c.speed;
        a.dirX = 1;
        a.dirY = c.diagonal ? 1 : 0;
        a.curveOn = c.diagonal ? 1 : 0;
        a.stepProgress = c.stepProgress;
        a.walkFrame = 10;
        CObjectVqDX().AnimateMapActor(3);
        EXPECT_EQ(a.walkFrame, c.advances ? 11 : 10)
            << c.speed << " " << c.diagonal << " " << c.stepProgress;
    }
}

TEST_F(CObjectVqDXMoveTest, TheWalkFrameWrapsAndStandsStillWithoutADirection) {
    MapActor& a = Actor(3);
    a.speed = 6;
    a.dirX = -1;
    a.walkFrame = 47;
    CObjectVqDX().AnimateMapActor(3);
    EXPECT_EQ(a.walkFrame, 0);
    a.dirX = 0;
    a.walkFrame = 20;
    CObjectVqDX().AnimateMapActor(3);
    EXPECT_EQ(a.walkFrame, 20);
    // Frames run from 0 to 47. A frame of 48 is brought back to 0 even when the actor stands
    // still.
    a.walkFrame = 48;
    CObjectVqDX().AnimateMapActor(3);
    EXPECT_EQ(a.walkFrame, 0);
}

// Others move opposite to the player's step, on the scrolling axes alone. On a curve the distance
// is the sum of as many entries as the speed, starting at curveIndex: 1 + 1 + 1 gives 500 + 3, and
// later 1 + 0 + 1 gives 2 on both axes.
TEST_F(CObjectVqDXMoveTest, OtherActorsScrollAgainstThePlayersStep) {
    MapActor& n = Actor(7);
    n.screenX = 500;
    n.screenY = 300;
    Player().scrollsX = 1;
    Player().scrollsY = 0;
    Player().dirX = -1;
    Player().dirY = 1;
    Player().speed = 3;
    Player().curveOn = 1;
    Player().curveIndex = 0;  // entries 1, 1, 1
    CObjectVqDX().ScrollMapActor(7);
    EXPECT_EQ(n.screenX, 503);
    EXPECT_EQ(n.screenY, 300);
    Player().curveIndex = 2;  // entries 1, 0, 1
    Player().scrollsY = 1;
    CObjectVqDX().ScrollMapActor(7);
    EXPECT_EQ(n.screenX, 505);
    EXPECT_EQ(n.screenY, 298);
}

// An actor at (400, 300) facing right in the middle of its walk, sheet 5.
void PutDrawnActor(MapActor& a) {
    a.screenX = 400;
    a.screenY = 300;
    a.facing = 50;
    a.walkFrame = 7;
    a.pages[0] = MapActorPage{};
    a.pages[0].sheet = 5;
}

TEST_F(CObjectVqDXMoveTest, AnActorIsDrawnAsShadowAndBodyFromItsSheetHalf) {
    PutDrawnActor(Actor(9));
    // Actor 0 is drawn with the looks and position of actor 9, so the expected sprites come from
    // the record prepared above.
    Actor(0).drawActor = 9;
    ClearSprites();
    CObjectVqDX().DrawMapActor(0);
    const std::vector<Drawn> s = Sprites();
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0], (Drawn{120, 368, 279, 96, 48, 0, 0, 32, 16, 0x7FFFFFFF,
                           testsupport::kBlendTranslucent}));
    // The body stands 32 pixels left of the actor's x. Its y is 300 - 240 + 24 - 15 = 69, where
    // the 15 is the lift that goes with the shadow.
    EXPECT_EQ(s[1], (Drawn{186, 368, 69, 96, 240, 416, 240, 32, 80, 0xFFFFFFFF}));
}

TEST_F(CObjectVqDXMoveTest, PosesFollowTheAnimMode) {
    struct Case {
        int animMode;
        int shared;
        int srcX, srcY;  // sheet 4: left half
    };
    // facing 20; walkFrame 7 shows offset 8, shared frame 17 offset 2.
    const Case cases[] = {
        {0, 0, 12 * 16, 80}, {1, 0, 4 * 16, 80},  {2, 0, 6 * 16, 80},   {3, 0, 10 * 16, 80},
        {4, 0, 12 * 16, 80}, {5, 17, 6 * 16, 80}, {9, 17, 12 * 16, 80},
    };
    for (const Case& c : cases) {
        PutDrawnActor(Actor(0));
        Actor(0).facing = 20;
        Actor(0).pages[0].sheet = 4;
        Actor(0).pages[0].animMode = c.animMode;
        Actor(0).pages[0].noShadow = 1;
        sharedWalkFrame = c.shared;
        ClearSprites();
        CObjectVqDX().DrawMapActor(0);
        const std::vector<Drawn> s = Sprites();
        ASSERT_EQ(s.size(), 1u) << c.animMode;  // no shadow
        EXPECT_EQ(s[0].slot, 186) << c.animMode;
        EXPECT_EQ(s[0].srcX, c.srcX) << c.animMode;
        EXPECT_EQ(s[0].srcY, c.srcY) << c.animMode;
        EXPECT_EQ(s[0].y, 300 - 240 + 24) << c.animMode;  // 15 pixels lower without a shadow
    }
}

TEST_F(CObjectVqDXMoveTest, ActorsOffTheViewDrawOnlyWhatReachesIt) {
    struct Case {
        int x, y;
        size_t sprites;
        int firstSlot;
    };
    // Both limits of each range are tried with the value just past them. Across, -48 to 1296 is
    // drawn; downwards the shadow needs -24 to 744 and the taller body -288 to 1008. The shadow is
    // queued first, so a first slot of 186 means that the body was drawn alone.
    const Case cases[] = {
        {-49, 300, 0, 0},    {-48, 300, 2, 120},  {1296, 300, 2, 120}, {1297, 300, 0, 0},
        {400, -100, 1, 186}, {400, -24, 2, 120},  {400, -25, 1, 186},  {400, 744, 2, 120},
        {400, 745, 1, 186},  {400, -288, 1, 186}, {400, -289, 0, 0},   {400, 1008, 1, 186},
        {400, 1009, 0, 0},
    };
    for (const Case& c : cases) {
        PutDrawnActor(Actor(0));
        Actor(0).screenX = c.x;
        Actor(0).screenY = c.y;
        ClearSprites();
        CObjectVqDX().DrawMapActor(0);
        const std::vector<Drawn> s = Sprites();
        ASSERT_EQ(s.size(), c.sprites) << c.x << "," << c.y;
        if (!s.empty()) {
            EXPECT_EQ(s[0].slot, c.firstSlot) << c.x << "," << c.y;
        }
    }
}

}  // namespace
