#include "field/RunFieldFrame.h"

#include <gtest/gtest.h>

#include <vector>

#include "data/SpeedCurve.h"
#include "field/FieldFixture.h"
#include "input/CXi.h"
#include "menu/WindowProtocol.h"
#include "platform/WStr.h"
#include "support/TempDir.h"

namespace {

using fieldtest::Drawn;
using fieldtest::FieldFixture;
using fieldtest::kCell;

class RunFieldFrameTest : public FieldFixture {
  protected:
    void SetUp() override {
        FieldFixture::SetUp();
        PutPlayer(20, 15);  // in the middle: the map scrolls under the player
    }
    // Actor `a` halfway through a step to the right, in the middle of the view.
    void PutWalker(int a, int screenX = 400, int screenY = 300) {
        MapActor& n = Actor(a);
        n.mapX = 10 * kCell + 12;
        n.mapY = 12 * kCell;
        n.screenX = screenX;
        n.screenY = screenY;
        n.dirX = 1;
        n.dirY = 0;
        n.stepProgress = 12;
        n.curveOn = 0;
        n.speed = 1;
    }
};

struct StepCase {
    int directions, buttons;
    int frames, dx, dy;
};

TEST_F(RunFieldFrameTest, AStepTakesItsMovesAndEndsOnTheNextCell) {
    const StepCase cases[] = {
        {kDirRight, 0, 16, 48, 0},
        {kDirUp, kCancelButton, 8, 0, -48},
        {kDirDown | kDirLeft, 0, 22, -48, 48},
        {kDirUp | kDirRight, kCancelButton, 11, 48, -48},
    };
    for (const StepCase& c : cases) {
        PutPlayer(20, 15);
        PutActor(5, 24, 19);  // in view, and too far below to stand in the way
        const int npcX = Actor(5).screenX;
        const int npcY = Actor(5).screenY;
        EXPECT_EQ(StepFrames(c.directions, c.buttons), c.frames) << c.directions;
        EXPECT_EQ(Player().mapX, 20 * kCell + c.dx) << c.directions;
        EXPECT_EQ(Player().mapY, 15 * kCell + c.dy) << c.directions;
        EXPECT_EQ(Player().stepProgress, kCell) << c.directions;
        // The map scrolled under the player: the sprite stayed, the other actor slid.
        EXPECT_EQ(Player().screenX, 624) << c.directions;
        EXPECT_EQ(Player().screenY, 360) << c.directions;
        EXPECT_EQ(Actor(5).screenX, npcX - c.dx) << c.directions;
        EXPECT_EQ(Actor(5).screenY, npcY - c.dy) << c.directions;
    }
}

TEST_F(RunFieldFrameTest, AtTheMapsEdgeTheSpriteWalksInsteadOfTheMap) {
    PutPlayer(13, 15);  // x 624: the left end of the scroll
    EXPECT_EQ(StepFrames(kDirLeft), 16);
    EXPECT_EQ(Player().mapX, 12 * kCell);
    EXPECT_EQ(Player().scrollX, 0);
    EXPECT_EQ(Player().screenX, 624 - kCell);
    EXPECT_EQ(StepFrames(kDirRight), 16);  // from x 576 the sprite walks back
    EXPECT_EQ(Player().screenX, 624);
    EXPECT_EQ(StepFrames(kDirRight), 16);  // from 624 to the right the map scrolls
    EXPECT_EQ(Player().screenX, 624);
    EXPECT_EQ(Player().mapX, 14 * kCell);
}

TEST_F(RunFieldFrameTest, APlayerStandingAfterADiagonalStepStaysOnItsCell) {
    // The curve is finished at entry 65; what lies past the table must not
    // push the standing player on.
    for (int g = 0; g < kShopGoodsCapacity; ++g) vars().ShopGoods[g] = 7;
    for (const int buttons : {0, kCancelButton}) {
        PutPlayer(20, 15);
        EXPECT_EQ(StepFrames(kDirDown | kDirRight, buttons), buttons ? 11 : 22);
        ASSERT_EQ(Player().curveOn, 1);
        ASSERT_EQ(Player().curveIndex, 65);
        const int x = Player().mapX, y = Player().mapY;
        for (int f = 0; f < 100; ++f) {
            Frame(0, buttons);
            ASSERT_EQ(Player().stepProgress, kCell) << f;
            ASSERT_EQ(Player().mapX, x) << f;
            ASSERT_EQ(Player().mapY, y) << f;
        }
    }
}

TEST_F(RunFieldFrameTest, ThePlayersTurnWaitsForTheCellAndTheEventTimer) {
    PutPlayer(20, 15);
    Player().stepProgress = 47;
    vars().scenarioNumber = 905;
    vars().previousScenario = 901;
    vars().arrivedOnCell = 1;
    Frame(kDirLeft);  // between cells: no turn
    EXPECT_EQ(Player().dirX, 0);
    EXPECT_EQ(vars().arrivedOnCell, 0);
    EXPECT_EQ(vars().previousScenario, 905);
    EXPECT_EQ(Player().stepProgress, 48);  // standing moves add its speed of 1

    vars().eventTimer = 5;
    Frame(kDirLeft);  // on the cell, but a door sequence runs
    EXPECT_EQ(Player().dirX, 0);
    vars().eventTimer = 0;
    vars().previousScenario = 901;
    Frame(kDirLeft);
    EXPECT_EQ(Player().dirX, -1);
    EXPECT_EQ(Player().stepProgress, 3);
    EXPECT_EQ(vars().previousScenario, 901);  // kept on a turn
}

TEST_F(RunFieldFrameTest, TheFieldMenuHoldsEveryNpcWhileTheShopLetsStepsFinish) {
    struct Case {
        int commandWindow, shopMainWindow;
        bool moves;
    };
    const Case cases[] = {{kWindowActive, 0, false},
                          {kWindowOpening, 0, false},
                          {kWindowReleased, 0, true},
                          {0, kWindowActive, true},
                          {0, 0, true}};
    for (const Case& c : cases) {
        PutWalker(3);
        Actor(3).walkFrame = 5;
        menu().commandWindow = c.commandWindow;
        menu().shopMainWindow = c.shopMainWindow;
        Frame();
        EXPECT_EQ(Actor(3).stepProgress, c.moves ? 13 : 12) << c.commandWindow;
        EXPECT_EQ(Actor(3).mapX, 10 * kCell + (c.moves ? 13 : 12)) << c.commandWindow;
    }
}

TEST_F(RunFieldFrameTest, OnlyNpcsNearTheViewMove) {
    struct Case {
        int x, y;
        bool moves;
    };
    const Case cases[] = {{-96, 300, true},   {-97, 300, false}, {1343, 300, true},
                          {1344, 300, false}, {400, -240, true}, {400, -241, false},
                          {400, 959, true},   {400, 960, false}};
    for (const Case& c : cases) {
        PutWalker(3, c.x, c.y);
        Actor(3).walkFrame = 5;
        Frame();
        EXPECT_EQ(Actor(3).stepProgress, c.moves ? 13 : 12) << c.x << "," << c.y;
    }
}

TEST_F(RunFieldFrameTest, AResetPutsEveryNpcBackOnItsCell) {
    PutWalker(3, 5000, 300);  // out of range: the reset alone acts on it
    Actor(3).speed = 2;
    Actor(3).curveIndex = 4;
    Actor(3).frameAccumulator = 7;
    vars().actorsResetPending = 1;
    Frame();
    EXPECT_EQ(vars().actorsResetPending, 0);
    EXPECT_EQ(Actor(3).speed, 1);
    EXPECT_EQ(Actor(3).stepProgress, kCell);
    EXPECT_EQ(Actor(3).curveIndex, 65);
    EXPECT_EQ(Actor(3).frameAccumulator, kCell);
    EXPECT_EQ(Actor(3).moveInterval, 1);
    EXPECT_EQ(Player().baseSpeed, 3);
}

TEST_F(RunFieldFrameTest, EqualKeysKeepIndexOrderAndTheSortIsNotStable) {
    for (int i = 0; i < kMapActorCount; ++i) Actor(i).mapY = 0;
    Frame();
    for (int k = 0; k < kMapActorCount; ++k) ASSERT_EQ(Actor(k).drawActor, k) << k;

    // Only the player lies lower: it is drawn last, and the gap passes leave
    // the others out of index order.
    PutPlayer(20, 15);
    Player().mapY = kCell;
    for (int i = 1; i < kMapActorCount; ++i) Actor(i).mapY = 0;
    Frame();
    EXPECT_EQ(Actor(0).drawActor, 121);
    EXPECT_EQ(Actor(1).drawActor, 1);
    const int tail[] = {254, 251, 252, 253, 0};
    for (int k = 0; k < 5; ++k) EXPECT_EQ(Actor(250 + k).drawActor, tail[k]) << k;
    for (int k = 1; k < kMapActorCount; ++k) ASSERT_LE(Actor(k - 1).drawKey, Actor(k).drawKey) << k;
}

TEST_F(RunFieldFrameTest, TheFrameQueuesUnderTilesActorsOverTilesThenTheFade) {
    for (int i = 1; i < kMapActorCount; ++i) Actor(i).mapY = 0;
    Cell(0, 7, 7) = 0x0001;
    Cell(10, 7, 7) = 0x0001;
    // A person one row above the player and one below it, in the same column.
    PutActor(5, 20, 16);
    PutActor(6, 20, 14);
    Actor(5).pages[0].sheet = 2;  // slot 185
    Actor(6).pages[0].sheet = 4;  // slot 186
    Actor(5).pages[0].noShadow = 1;
    Actor(6).pages[0].noShadow = 1;
    Player().pages[0].noShadow = 1;
    vars().fadeLevel = 100;
    vars().fadeInRequest = 1;
    Frame();
    const std::vector<Drawn> s = Sprites();
    ASSERT_GE(s.size(), 6u);
    EXPECT_EQ(s[0].slot, 160);
    EXPECT_EQ(s[1].slot, 186);  // above the player: drawn first
    EXPECT_EQ(s[2].slot, 184);  // the player
    EXPECT_EQ(s[3].slot, 185);  // below: drawn over the player
    EXPECT_EQ(s[4].slot, 164);
    // Both fade steps ran before the quad: 100 - 2 x 5.
    EXPECT_EQ(s[5], (Drawn{120, 0, 0, 1280, 720, 32, 0, 16, 16, 90u << 24 | 0xFFFFFF,
                           testsupport::kBlendTranslucent}));
    EXPECT_EQ(vars().fadeLevel, 90);
    EXPECT_EQ(sharedWalkFrame, 1);
}

TEST_F(RunFieldFrameTest, TheSharedWalkFrameWrapsAfter48Frames) {
    sharedWalkFrame = 46;
    Frame();
    EXPECT_EQ(sharedWalkFrame, 47);
    Frame();
    EXPECT_EQ(sharedWalkFrame, 0);
}

TEST_F(RunFieldFrameTest, WithoutAMapTheFrameQueuesNoTile) {
    Cell(0, 7, 7) = 0x0001;
    world().FreeMapPlanes();
    Frame(kDirLeft);
    Frame(kDirLeft);
    const std::vector<Drawn> s = Sprites();
    EXPECT_EQ(CountIf(s, IsTile), 0);
    EXPECT_FALSE(s.empty());  // the player and the overlays are still there
}

TEST_F(RunFieldFrameTest, AFailedLeaderSheetEndsTheFrameWithNothingQueued) {
    TempDir data;
    wstr::Copy(sys().dataFolder, kPathUnits, wstr::FromUtf8(data.path().string() + "/"));
    vars().partyCount = 1;
    vars().partyOrder[0] = 40;
    wstr::Copy(world().sceneTables.graphicsList.rows[24 + 40], kFileListRowUnits,
               u"grp\\missing.png");
    Cell(0, 7, 7) = 0x0001;
    vars().fadeLevel = 200;
    vars().fadeInRequest = 1;
    sys().input.directions = kDirLeft;
    EXPECT_EQ(RunFieldFrame(), 0);
    EXPECT_EQ(boxes.size(), 1u);  // the image loader's own message; the frame adds none
    EXPECT_TRUE(Sprites().empty());
    EXPECT_EQ(Player().dirX, 0);
    EXPECT_EQ(Player().stepProgress, kCell);
    EXPECT_EQ(vars().fadeLevel, 200);
    EXPECT_EQ(sharedWalkFrame, 0);
    EXPECT_EQ(tileAnimation.slow, 0);
}

}  // namespace
