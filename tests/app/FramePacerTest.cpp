#include "app/FramePacer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/FakeClock.h"

namespace {

constexpr uint64_t kTicksPerMs = 10'000;

// Runs frames of the given work time and returns each frame's length in ticks.
std::vector<uint64_t> RunFrames(plat::FakeClock& clock, int mode, int pattern, int frames,
                                bool active = true, uint64_t workMs = 0) {
    FramePacer pacer(clock);
    pacer.SetCounterPeriod();
    std::vector<uint64_t> lengths;
    for (int i = 0; i < frames; ++i) {
        uint64_t start = clock.ticks;
        pacer.BeginFrame(mode);
        clock.AdvanceMs(workMs);
        pacer.WaitForFrame(mode, active);
        pacer.AdvancePattern(pattern);
        lengths.push_back(clock.ticks - start);
    }
    return lengths;
}

uint64_t Sum(const std::vector<uint64_t>& v) {
    uint64_t s = 0;
    for (uint64_t x : v) s += x;
    return s;
}

}  // namespace

TEST(FramePacer, YieldModeFollowsThePattern) {
    plat::FakeClock clock;
    clock.yieldTicks = kTicksPerMs;  // a yield lasts 1 ms, so waits end exactly on the ms
    auto three = RunFrames(clock, kTimerYield, kPatternThree, 3);
    EXPECT_EQ(three, (std::vector<uint64_t>{16 * kTicksPerMs, 17 * kTicksPerMs, 17 * kTicksPerMs}));

    auto full = RunFrames(clock, kTimerYield, kPatternFull, 27);
    EXPECT_EQ(Sum(full), 450 * kTicksPerMs);

    auto flat = RunFrames(clock, kTimerYield, kPatternFlat, 5);
    for (uint64_t len : flat) EXPECT_EQ(len, 16 * kTicksPerMs);
}

TEST(FramePacer, SleepModeIgnoresThePattern) {
    for (int pattern : {kPatternFlat, kPatternThree, kPatternFull}) {
        plat::FakeClock clock;
        auto lengths = RunFrames(clock, kTimerSleep, pattern, 27);
        for (uint64_t len : lengths) EXPECT_EQ(len, 16 * kTicksPerMs) << "pattern " << pattern;
        for (uint32_t s : clock.sleeps) EXPECT_EQ(s, 1u);
    }
}

TEST(FramePacer, CounterModeSpinsToTheCounterPeriod) {
    plat::FakeClock clock;
    clock.readCost = 1;  // every counter read moves time on, as a spin does
    auto lengths = RunFrames(clock, kTimerCounter, kPatternFull, 10);
    const uint64_t period = 10'000'000 / 60;  // 166,666 ticks
    for (uint64_t len : lengths) {
        EXPECT_GE(len, period);
        EXPECT_LE(len, period + 1100);  // one yield and a few reads past it
    }
    ASSERT_FALSE(clock.sleeps.empty());
    EXPECT_EQ(clock.sleeps[0], 0u);
}

TEST(FramePacer, NoWaitModeDoesNotWait) {
    plat::FakeClock clock;
    auto lengths = RunFrames(clock, kTimerNoWait, kPatternThree, 4);
    for (uint64_t len : lengths) EXPECT_EQ(len, 0u);
    EXPECT_TRUE(clock.sleeps.empty());
}

TEST(FramePacer, InactiveWindowSleepsAbout16MsInEveryMode) {
    for (int mode : {kTimerYield, kTimerCounter, kTimerSleep, kTimerNoWait}) {
        plat::FakeClock clock;
        auto lengths = RunFrames(clock, mode, kPatternFull, 5, /*active=*/false);
        for (uint64_t len : lengths) EXPECT_EQ(len, 16 * kTicksPerMs) << "mode " << mode;
    }
}

TEST(FramePacer, WorkAfterTheBudgetStillWaitsAtLeastOnce) {
    plat::FakeClock clock;
    auto lengths = RunFrames(clock, kTimerSleep, kPatternFlat, 1, true, /*workMs=*/30);
    EXPECT_EQ(lengths[0], 31 * kTicksPerMs);
}

TEST(FramePacer, FrameSkipNeverSkipsTwoFramesInARow) {
    plat::FakeClock clock;
    FramePacer pacer(clock);
    std::vector<bool> rendered;
    for (int i = 0; i < 6; ++i) {
        pacer.BeginFrame(kTimerYield);
        rendered.push_back(pacer.TakeRender());
        clock.AdvanceMs(40);  // every frame overruns
        pacer.CheckFrameSkip(kTimerYield);
        pacer.WaitForFrame(kTimerYield, true);
        pacer.AdvancePattern(kPatternThree);
    }
    EXPECT_EQ(rendered, (std::vector<bool>{true, false, true, false, true, false}));
}

TEST(FramePacer, FrameWithinBudgetIsNotSkipped) {
    plat::FakeClock clock;
    FramePacer pacer(clock);
    pacer.BeginFrame(kTimerYield);
    clock.AdvanceMs(16);
    pacer.CheckFrameSkip(kTimerYield);
    EXPECT_EQ(pacer.skipNextRender, 0);
    clock.AdvanceMs(1);
    pacer.CheckFrameSkip(kTimerYield);
    EXPECT_EQ(pacer.skipNextRender, 1);
}

TEST(FramePacer, ClocksWrappingPast2To32) {
    {
        plat::FakeClock clock;
        clock.SetMs(0xFFFFFFFFull - 5);  // the ms clock wraps inside the frame
        clock.yieldTicks = kTicksPerMs;
        auto lengths = RunFrames(clock, kTimerYield, kPatternFlat, 2);
        EXPECT_EQ(lengths[0], 16 * kTicksPerMs);
        EXPECT_EQ(lengths[1], 16 * kTicksPerMs);
        FramePacer pacer(clock);
        clock.SetMs(0xFFFFFFFFull);
        pacer.BeginFrame(kTimerSleep);
        clock.AdvanceMs(20);
        pacer.CheckFrameSkip(kTimerSleep);
        EXPECT_EQ(pacer.skipNextRender, 1);
    }
    {
        plat::FakeClock clock;
        clock.ticks = 0xFFFFFFFFull - 50'000;  // the counter's low word wraps
        clock.readCost = 1;
        auto lengths = RunFrames(clock, kTimerCounter, kPatternFlat, 2);
        EXPECT_GE(lengths[0], 166'666u);
        EXPECT_LE(lengths[0], 166'666u + 1100);
    }
}

TEST(FramePacer, YieldAndCounterWaitsSleepUntilTwoMsAreLeft) {
    struct Case {
        int mode;
        uint64_t workMs;
        size_t sleeps;  // 1 ms sleeps expected before the yields or the spin
    };
    // Yield mode: the 16 ms budget less the work and the 2 ms kept for yields.
    // Counter mode: after its first yield (0.1 ms), 1 ms steps while more than
    // 2 ms of the 16.667 ms period remain.
    const Case cases[] = {
        {kTimerYield, 0, 14},   {kTimerYield, 10, 4},   {kTimerYield, 14, 0},
        {kTimerYield, 20, 0},   {kTimerCounter, 0, 15}, {kTimerCounter, 14, 1},
        {kTimerCounter, 15, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " work " << c.workMs);
        plat::FakeClock clock;
        clock.readCost = 1;
        auto lengths = RunFrames(clock, c.mode, kPatternFlat, 1, true, c.workMs);
        size_t ones = 0;
        for (uint32_t s : clock.sleeps) ones += s == 1;
        EXPECT_EQ(ones, c.sleeps);
        // Every 1 ms sleep comes before the first yield of the final stretch.
        const size_t firstOne = c.mode == kTimerCounter ? 1 : 0;
        for (size_t k = 0; k < clock.sleeps.size(); ++k)
            EXPECT_EQ(clock.sleeps[k], (k >= firstOne && k < firstOne + c.sleeps) ? 1u : 0u)
                << "sleep " << k;
        // The wait still ends where the yields or the spin end it.
        if (c.mode == kTimerYield) {
            const uint64_t end = std::max<uint64_t>(16, c.workMs) * kTicksPerMs;
            EXPECT_GE(lengths[0], end);
            EXPECT_LE(lengths[0], end + 1100);
        } else {
            EXPECT_GE(lengths[0], 166'666u);
            EXPECT_LE(lengths[0], 166'666u + 1100);
        }
    }
}
