#include "field/CBGVqDX.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/Game.h"
#include "app/System.h"
#include "data/MapSceneEntity.h"
#include "support/GameFixture.h"

namespace {

constexpr int kColumns = 40;  // 1920 x 1440 pixels
constexpr int kRows = 30;

class CBGVqDXTest : public ::testing::Test, public testsupport::GameFixture {
  protected:
    void SetUp() override {
        game->mapScene->GetVariables().mapPlanes.width = kColumns;
        game->mapScene->GetVariables().mapPlanes.height = kRows;
    }
    MapActor& Actor(int a) { return game->mapScene->actors[a]; }
};

struct PlaceCase {
    int x, y;
    int scrollX, scrollY, screenX, screenY;
};

TEST_F(CBGVqDXTest, PlayerIsPlacedWithTheScrollClampedAtTheEdges) {
    const PlaceCase cases[] = {
        {960, 720, 336, 336, 624, 360},    // middle: centred
        {624, 360, 0, 24, 624, 336},       // top left
        {48, 48, 0, 24, 48, 24},           // far top left
        {1248, 1032, 576, 648, 672, 384},  // bottom right
        {1872, 1392, 576, 648, 1296, 744},
        {1247, 1031, 623, 647, 624, 360},  // one pixel inside the middle band
    };
    for (const PlaceCase& c : cases) {
        Actor(0).mapX = c.x;
        Actor(0).mapY = c.y;
        CBGVqDX().PlaceActor(0);
        EXPECT_EQ(Actor(0).scrollX, c.scrollX) << c.x << "," << c.y;
        EXPECT_EQ(Actor(0).scrollY, c.scrollY) << c.x << "," << c.y;
        EXPECT_EQ(Actor(0).screenX, c.screenX) << c.x << "," << c.y;
        EXPECT_EQ(Actor(0).screenY, c.screenY) << c.x << "," << c.y;
    }
}

TEST_F(CBGVqDXTest, OtherActorsFollowThePlayersScroll) {
    Actor(0).mapX = 960;
    Actor(0).mapY = 720;
    Actor(5).mapX = 100;
    Actor(5).mapY = 200;
    CBGVqDX().PlaceActor(5);
    EXPECT_EQ(Actor(5).screenX, 100 - 336);
    EXPECT_EQ(Actor(5).screenY, 200 - 360);
    EXPECT_EQ(Actor(5).scrollX, 336);
    EXPECT_EQ(Actor(5).scrollY, 336);
    EXPECT_EQ(Actor(0).scrollX, 0);  // the player's record is not touched
}

struct CameraCase {
    int x, y, dirX, dirY;
    int scrollX, scrollY;  // -1: left as it was
    int screenStepX, screenStepY, scrollsX, scrollsY;
};

TEST_F(CBGVqDXTest, TheCameraScrollsInTheMiddleAndLetsTheSpriteWalkAtTheEdges) {
    // 40 x 30 cells: right = 1296, bottom = 1080; the player runs at speed 6.
    const CameraCase cases[] = {
        {960, 720, 1, 1, 336, 360, 0, 0, 1, 1},  // middle
        {624, 720, -1, 0, 0, 360, 6, 0, 0, 1},   // left edge, stepping out of the scroll
        {624, 720, 1, 0, 0, 360, 0, 0, 1, 1},    // left edge, stepping in
        {576, 720, 1, 0, -1, 360, 6, 0, 0, 1},   // near the left: the sprite walks
        {48, 720, -1, 0, -1, 360, 6, 0, 0, 1},
        {1200, 720, 1, 0, 576, 360, 6, 0, 0, 1},  // right edge, stepping out
        {1200, 720, -1, 0, 576, 360, 0, 0, 1, 1},
        {1248, 720, -1, 0, -1, 360, 6, 0, 0, 1},  // near the right
        {960, 384, 0, -1, 336, 24, 0, 6, 1, 0},   // top, stepping out
        {960, 384, 0, 1, 336, 24, 0, 0, 1, 1},
        {960, 336, 0, 1, 336, -1, 0, 6, 1, 0},  // near the top, whatever the direction
        {960, 48, 0, -1, 336, -1, 0, 6, 1, 0},
        {960, 1008, 0, 1, 336, 648, 0, 6, 1, 0},  // bottom, stepping out
        {960, 1008, 0, -1, 336, 648, 0, 0, 1, 1},
        {960, 1056, 0, -1, 336, -1, 0, 6, 1, 0},  // near the bottom
        {48, 48, -1, -1, -1, -1, 6, 6, 0, 0},     // a corner: the sprite walks on both axes
    };
    for (const CameraCase& c : cases) {
        MapActor& p = Actor(0);
        p.mapX = c.x;
        p.mapY = c.y;
        p.dirX = c.dirX;
        p.dirY = c.dirY;
        p.speed = 6;
        p.scrollX = p.scrollY = -1;
        p.screenStepX = p.screenStepY = 99;
        p.scrollsX = p.scrollsY = 7;
        CBGVqDX().UpdateCamera();
        const std::string at = std::to_string(c.x) + "," + std::to_string(c.y) + " dir " +
                               std::to_string(c.dirX) + "," + std::to_string(c.dirY);
        EXPECT_EQ(p.scrollX, c.scrollX) << at;
        EXPECT_EQ(p.scrollY, c.scrollY) << at;
        EXPECT_EQ(p.screenStepX, c.screenStepX) << at;
        EXPECT_EQ(p.screenStepY, c.screenStepY) << at;
        EXPECT_EQ(p.scrollsX, c.scrollsX) << at;
        EXPECT_EQ(p.scrollsY, c.scrollsY) << at;
    }
}

}  // namespace
