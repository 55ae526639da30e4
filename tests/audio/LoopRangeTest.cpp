#include "audio/LoopRange.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

struct RangeCase {
    int start, length;
    int64_t total;
    int64_t wantStart, wantLength;
};

TEST(EffectiveLoop, KeepsGoodLoopsAndFallsBackToTheWholeTrack) {
    const int64_t total = 132300;
    const RangeCase cases[] = {
        {44100, 44100, total, 44100, 44100},    // inside
        {0, total, total, 0, total},            // the whole track, as written
        {44100, 1000000, total, 44100, 88200},  // end past the track: clamped
        {44100, 0, total, 0, total},            // zero length
        {-1, 5, total, 0, total},               // unset start
        {5, -1, total, 0, total},               // unset length
        {int(total), 5, total, 0, total},       // start at the end
        {INT_MAX, INT_MAX, total, 0, total},    // 32-bit overflow of the end
        {44100, INT_MAX, total, 44100, 88200},  // end overflows 32 bits
        {0, 0, 0, 0, 0},                        // empty track
    };
    for (const RangeCase& c : cases) {
        LoopRange r = EffectiveLoop(c.start, c.length, c.total);
        EXPECT_EQ(r.start, c.wantStart) << c.start << " " << c.length;
        EXPECT_EQ(r.length, c.wantLength) << c.start << " " << c.length;
    }
}

TEST(EffectiveLoop, EndBytesHoldsPastThirtyTwoBits) {
    LoopRange r = EffectiveLoop(1 << 30, 1 << 30, int64_t{1} << 32);
    EXPECT_EQ(r.EndBytes(), int64_t{1} << 33);
}

}  // namespace
