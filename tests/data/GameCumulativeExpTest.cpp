/*
 * Checks that CumulativeExp(n) adds up the first n raw steps, with n held between 0 and 100.
 */
#include <gtest/gtest.h>

#include "app/Game.h"
#include "data/MapSceneEntity.h"

namespace {

TEST(GameCumulativeExp, SumsTheFirstRawSteps) {
    Game game;
    int* steps = game.mapScene->GetTables().expTable.steps;
    // The steps run 0, 2, 8, 18, so the first three add up to 10.
    for (int i = 0; i < kExpTableSize; ++i) steps[i] = 2 * i * i;
    game.mapScene->GetTables().expTable.thresholds[0] = 1000000;  // must not be summed
    EXPECT_EQ(game.CumulativeExp(-4), 0);
    EXPECT_EQ(game.CumulativeExp(0), 0);
    EXPECT_EQ(game.CumulativeExp(1), 0);
    EXPECT_EQ(game.CumulativeExp(3), 10);
    EXPECT_EQ(game.CumulativeExp(99), 637098);
    EXPECT_EQ(game.CumulativeExp(100), 656700);
    EXPECT_EQ(game.CumulativeExp(250), 656700);  // the table has 100 steps
    game.ReleaseMembers();
}

}  // namespace
