#include "field/CBGVqDX.h"

#include <gtest/gtest.h>

#include <memory>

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

}  // namespace
