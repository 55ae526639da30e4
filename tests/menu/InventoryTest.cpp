/*
 * Exercises the inventory functions and the learned-magic sort on the tables of a heap-allocated
 * world. An inventory here is two parallel arrays, item ids and counts, plus a number of entries,
 * so every operation has to keep the three in step. Each inventory test lays down a list, runs the
 * functions in sequence on the same tables and compares the places as id and count pairs. The
 * comparisons often read past the last entry, because what is left in the free places matters as
 * well.
 */
#include "menu/Inventory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "data/MapSceneEntity.h"
#include "data/WorldSizes.h"

namespace {

class InventoryTest : public ::testing::Test {
  protected:
    // Blanks only the first ten places before writing the list; anything beyond both those ten and
    // the list keeps its old content. Tests that look past their list therefore stay below place
    // ten.
    void Fill(std::vector<std::pair<int, int>> entries) {
        GameTables& t = world->tables;
        for (int k = 0; k < 10; ++k) t.inventory[k] = {0, 0}, t.itemCounts[k] = 0;
        for (size_t k = 0; k < entries.size(); ++k) {
            t.inventory[k].itemId = entries[k].first;
            t.itemCounts[k] = entries[k].second;
        }
        t.inventoryCount = static_cast<int>(entries.size());
    }
    // Goes by place and ignores inventoryCount, so a caller can ask for the places behind the last
    // entry.
    std::vector<std::pair<int, int>> Entries(int upTo) {
        std::vector<std::pair<int, int>> out;
        for (int k = 0; k < upTo; ++k)
            out.emplace_back(world->tables.inventory[k].itemId, world->tables.itemCounts[k]);
        return out;
    }
    std::unique_ptr<MapSceneEntity> world = std::make_unique<MapSceneEntity>();
};

using List = std::vector<std::pair<int, int>>;

TEST_F(InventoryTest, RemovalClosesTheGapAndLeavesTheLastPlaceEmpty) {
    // Place 1 has a count of 0 yet is still an entry: removal goes by place and shifts the later
    // ids and counts down together.
    Fill({{3, 1}, {5, 0}, {7, 2}, {9, 4}});
    RemoveInventoryEntry(world->tables, 1);
    EXPECT_EQ(world->tables.inventoryCount, 3);
    EXPECT_EQ(Entries(5), (List{{3, 1}, {7, 2}, {9, 4}, {0, 0}, {0, 0}}));
    RemoveInventoryEntry(world->tables, 2);  // the last one
    EXPECT_EQ(Entries(4), (List{{3, 1}, {7, 2}, {0, 0}, {0, 0}}));
    RemoveInventoryEntry(world->tables, 2);  // past the count: nothing
    EXPECT_EQ(world->tables.inventoryCount, 2);
}

TEST_F(InventoryTest, OneMoreStacksOnTheFirstEntryOrCountsUpANewLastOne) {
    // Item 7 sits in two stacks. Only the first may grow, from 2 to 3, while the second keeps its
    // 5.
    Fill({{3, 1}, {7, 2}, {7, 5}});
    ASSERT_TRUE(AddToInventory(world->tables, 7));
    EXPECT_EQ(Entries(4), (List{{3, 1}, {7, 3}, {7, 5}, {0, 0}}));
    ASSERT_TRUE(AddToInventory(world->tables, 11));
    EXPECT_EQ(Entries(5), (List{{3, 1}, {7, 3}, {7, 5}, {11, 1}, {0, 0}}));
    EXPECT_EQ(world->tables.inventoryCount, 4);
    EXPECT_EQ(FindInventoryEntry(world->tables, 11), 3);
    EXPECT_EQ(FindInventoryEntry(world->tables, 12), -1);
}

TEST_F(InventoryTest, AGainOfSeveralCountsUpByItsAmountAndAFullInventoryTakesNoNewEntry) {
    Fill({{3, 1}, {7, 2}});
    // A new entry has to set its count, not add to what lies there: item 11 must end at 10, not
    // 14.
    world->tables.itemCounts[2] = 4;  // a stale count in the free place
    ASSERT_TRUE(AddToInventory(world->tables, 7, 10));
    ASSERT_TRUE(AddToInventory(world->tables, 11, 10));
    EXPECT_EQ(Entries(4), (List{{3, 1}, {7, 12}, {11, 10}, {0, 0}}));
    EXPECT_EQ(world->tables.inventoryCount, 3);

    // Only the number of entries is raised, which is enough to make the list count as full. A
    // refused item must leave that number alone and must not be findable afterwards.
    world->tables.inventoryCount = kInventoryCapacity;
    EXPECT_FALSE(AddToInventory(world->tables, 12));
    EXPECT_EQ(FindInventoryEntry(world->tables, 12), -1);
    EXPECT_EQ(world->tables.inventoryCount, kInventoryCapacity);
    ASSERT_TRUE(AddToInventory(world->tables, 3));  // a held item still stacks
    EXPECT_EQ(Entries(1), (List{{3, 2}}));
}

TEST_F(InventoryTest, SortByItemIdMovesCountsAlongAndKeepsEqualIdsApart) {
    // Ids 4 and 30 appear twice with different counts, so a merge or a count left behind would
    // show up.
    const List before{{50, 1}, {4, 2}, {30, 3},  {4, 4},  {1, 5},  {99, 6}, {30, 7},
                      {2, 8},  {8, 9}, {61, 10}, {5, 11}, {7, 12}, {3, 13}, {70, 14}};
    Fill(before);
    SortInventoryById(world->tables);
    const List after = Entries(static_cast<int>(before.size()));
    for (size_t k = 1; k < after.size(); ++k) EXPECT_LE(after[k - 1].first, after[k].first) << k;
    // Sorting both lists as whole pairs leaves the order among equal ids open; the test asks only
    // that the same pairs survive.
    List sortedBefore = before, sortedAfter = after;
    std::sort(sortedBefore.begin(), sortedBefore.end());
    std::sort(sortedAfter.begin(), sortedAfter.end());
    EXPECT_EQ(sortedAfter, sortedBefore);  // nothing merged, lost or made up
    EXPECT_EQ(world->tables.inventoryCount, static_cast<int>(before.size()));
}

TEST_F(InventoryTest, ALearnedListWithDoublesEndsSortedWithEachIdOnce) {
    GameTables& t = world->tables;
    const int ids[] = {9, 3, 9, 1, 3, 3, 12, 1, 40, 2, 9};
    const int c = 41;
    t.learnedMagicCount[c] = 0;
    for (int id : ids) t.LearnedMagicList[c][t.learnedMagicCount[c]++].magicId = id;
    // The list is judged only after ten calls, so one call need not finish the job. Eleven ids
    // shrink to six.
    for (int frame = 0; frame < 10; ++frame) SortLearnedMagic(t, c);
    std::vector<int> got;
    for (int k = 0; k < t.learnedMagicCount[c]; ++k)
        got.push_back(t.LearnedMagicList[c][k].magicId);
    EXPECT_EQ(got, (std::vector<int>{1, 2, 3, 9, 12, 40}));
    // The five places freed by dropped doubles must read 0 again.
    for (int k = t.learnedMagicCount[c]; k < 11; ++k)
        EXPECT_EQ(t.LearnedMagicList[c][k].magicId, 0);
}

}  // namespace
