// The item records of "sys\item0003.dat": powers and prices of any 32-bit
// number in the file come out in the range every rule can reckon with.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "data/ItemMagicRecords.h"
#include "data/ItemUseType.h"
#include "data/MapSceneEntity.h"
#include "support/GameFixture.h"
#include "support/ItemFile.h"

namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

class ItemMagicRecordsTest : public ::testing::Test, public testsupport::GameFixture {};

TEST_F(ItemMagicRecordsTest, PowersAndPricesOfAnyFileComeOutInRange) {
    struct Case {
        const char* what;
        int32_t filePower, filePrice;
        int power, price;
    };
    const Case cases[] = {
        {"the sample data's strongest and dearest", 3900, 110250, 3900, 110250},
        {"a power of FF FF FF FF", -1, 8, -1, 8},
        {"the ends of the range", kItemPowerLimit, kItemPriceLimit, kItemPowerLimit,
         kItemPriceLimit},
        {"the lower ends", -kItemPowerLimit, 0, -kItemPowerLimit, 0},
        // Past an end a number stays at that end rather than wrap round to
        // the other one.
        {"just past the ends", kItemPowerLimit + 1, kItemPriceLimit + 1, kItemPowerLimit,
         kItemPriceLimit},
        {"the largest int", kMax, kMax, kItemPowerLimit, kItemPriceLimit},
        {"the smallest int", kMin, kMin, -kItemPowerLimit, 0},
        {"a price below 0", -kItemPowerLimit - 1, -1, -kItemPowerLimit, 0},
    };
    testsupport::ItemFile file;
    for (int k = 0; k < static_cast<int>(std::size(cases)); ++k)
        file.Record(1 + k, kUseHealOne, cases[k].filePower, cases[k].filePrice);
    file.LoadInto(*game);
    EXPECT_TRUE(boxes.empty());

    const GameTables& t = game->mapScene->GetTables();
    for (int k = 0; k < static_cast<int>(std::size(cases)); ++k) {
        SCOPED_TRACE(cases[k].what);
        const ItemRecord& r = t.items[1 + k];
        EXPECT_EQ(r.power, cases[k].power);
        EXPECT_EQ(r.price, cases[k].price);
        // The rest of the record is read as before.
        EXPECT_EQ(r.id, 1 + k);
        EXPECT_EQ(r.useType, kUseHealOne);
        EXPECT_EQ(r.sellLock, 1);
        EXPECT_EQ(r.consumable, 1);
    }
}

}  // namespace
