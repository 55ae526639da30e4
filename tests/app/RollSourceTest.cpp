/*
 * Checks that seeded rolls repeat for one seed, and that scripted rolls return listed values.
 */
#include "app/RollSource.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/ScriptedRolls.h"

namespace {

std::vector<int> DrawSome(RollSource& r) {
    // Braces evaluate left to right, so the draw order is fixed.
    return {r.Draw(0, 8), r.Draw(0, 11), r.Draw(0, 99), r.Draw(-5, 5)};
}

TEST(RollSourceTest, SourcesMadeFromOneSeedDrawTheSameNumbersWithinTheirRanges) {
    FixedSeedRolls rolls(12345);
    auto a = rolls.Make();
    auto b = rolls.Make();
    std::vector<int> first = DrawSome(*a);
    EXPECT_EQ(first, DrawSome(*b));
    EXPECT_GE(first[0], 0);
    EXPECT_LE(first[0], 8);
    EXPECT_GE(first[3], -5);
    EXPECT_LE(first[3], 5);
}

TEST(RollSourceTest, EveryValueOfASmallRangeComesUp) {
    auto r = MakeSeededRolls(7);
    std::vector<int> seen(9, 0);
    // The value is the index, so it must stay within 0 to 8.
    for (int i = 0; i < 2000; ++i) ++seen[r->Draw(0, 8)];
    for (int v : seen) EXPECT_GT(v, 0);
}

TEST(RollSourceTest, ScriptedCallsGiveTheirValuesInOrder) {
    // One inner list per Make(); {0, 11, 3} answers Draw(0, 11) with 3.
    ScriptedRolls rolls({{{0, 8, 2}, {0, 11, 3}}, {{0, 9, 9}}});
    auto first = rolls.Make();
    EXPECT_EQ(first->Draw(0, 8), 2);
    EXPECT_EQ(first->Draw(0, 11), 3);
    auto second = rolls.Make();
    EXPECT_EQ(second->Draw(0, 9), 9);
    // Counts the two sources made, not the three draws.
    EXPECT_EQ(rolls.callsMade(), 2);
}

}  // namespace
