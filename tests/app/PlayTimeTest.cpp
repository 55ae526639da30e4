/*
 * Drives a frame counter held as two 32-bit words: the low word's wrap carries into the high word.
 */
#include "app/PlayTime.h"

#include <gtest/gtest.h>

TEST(PlayTime, LowWordCarriesIntoTheHighWord) {
    uint32_t low = 0xFFFFFFFEu, high = 7;
    CountPlayFrame(low, high);
    EXPECT_EQ(low, 0xFFFFFFFFu);
    EXPECT_EQ(high, 7u);
    CountPlayFrame(low, high);
    EXPECT_EQ(low, 0u);
    EXPECT_EQ(high, 8u);
}

TEST(PlayTime, HighWordSaturatesWhileTheLowWordKeepsWrapping) {
    uint32_t low = 0xFFFFFFFFu, high = 0xFFFFFFFFu;
    CountPlayFrame(low, high);
    EXPECT_EQ(low, 0u);
    EXPECT_EQ(high, 0xFFFFFFFFu);
    // The high word was full, so the wrap above lost its carry.
    CountPlayFrame(low, high);
    EXPECT_EQ(low, 1u);
    EXPECT_EQ(high, 0xFFFFFFFFu);
}
