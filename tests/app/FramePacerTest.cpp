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

TEST(FramePacer, YieldAndCounterWaitsSleepToADeadlineBeforeTheirEnd) {
    constexpr uint64_t kPeriod = 10'000'000 / 60;  // 166,666 ticks
    constexpr uint64_t kNone = 0;
    struct Case {
        int mode;
        uint64_t workMs;
        uint64_t deadline;  // from the frame start; kNone: too little left to sleep
    };
    // Yield mode sleeps to the start of its last millisecond whatever the work
    // took; counter mode sleeps to 0.25 ms before the end of the period.
    const Case cases[] = {
        {kTimerYield, 0, 15 * kTicksPerMs},
        {kTimerYield, 10, 15 * kTicksPerMs},
        {kTimerYield, 15, kNone},
        {kTimerYield, 20, kNone},
        {kTimerCounter, 0, kPeriod - 2'500},
        {kTimerCounter, 16, kPeriod - 2'500},
        {kTimerCounter, 17, kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " work " << c.workMs);
        plat::FakeClock clock;
        clock.readCost = 1;
        FramePacer pacer(clock);
        pacer.SetCounterPeriod();
        const uint64_t start = clock.ticks;
        pacer.BeginFrame(c.mode);
        clock.AdvanceMs(c.workMs);
        pacer.WaitForFrame(c.mode, true);
        const uint64_t length = clock.ticks - start;

        if (c.deadline == kNone) {
            EXPECT_TRUE(clock.deadlines.empty());
        } else {
            const uint64_t origin =
                c.mode == kTimerYield ? pacer.frameStartMs * kTicksPerMs : pacer.frameStartCounter;
            ASSERT_EQ(clock.deadlines.size(), 1u);
            EXPECT_EQ(clock.deadlines[0] - origin, c.deadline);
        }
        // No millisecond sleeps: only the deadline, and the yields the mode asks.
        ASSERT_FALSE(clock.sleeps.empty());
        for (uint32_t s : clock.sleeps) EXPECT_EQ(s, 0u);
        if (c.mode == kTimerCounter) {
            EXPECT_EQ(clock.sleeps.size(), 1u) << "one yield, then the spin";
        }
        // The wait still ends where the yields or the spin end it.
        const uint64_t end =
            c.mode == kTimerYield ? std::max<uint64_t>(16, c.workMs) * kTicksPerMs : kPeriod;
        EXPECT_GE(length, end);
        EXPECT_LE(length, std::max(end, c.workMs * kTicksPerMs) + 1100);
    }
}

TEST(FramePacer, WakeMarginWidensAfterALateWakeAndNarrowsBack) {
    constexpr uint64_t kPeriod = 10'000'000 / 60;
    plat::FakeClock clock;
    clock.readCost = 1;
    // The second sleep wakes 0.8 ms late, every other one on time.
    clock.lateWakes = {0, 8'000};
    FramePacer pacer(clock);
    pacer.SetCounterPeriod();
    std::vector<uint64_t> margins;  // how long before the period's end each sleep was to end
    std::vector<uint64_t> lengths;
    for (int i = 0; i < 400; ++i) {
        const uint64_t start = clock.ticks;
        pacer.BeginFrame(kTimerCounter);
        pacer.WaitForFrame(kTimerCounter, true);
        lengths.push_back(clock.ticks - start);
        ASSERT_EQ(clock.deadlines.size(), margins.size() + 1);
        margins.push_back(pacer.frameStartCounter + kPeriod - clock.deadlines.back());
    }
    EXPECT_EQ(margins[0], 2'500u);
    EXPECT_EQ(margins[1], 2'500u);
    // The late wake-up overshot the end by 0.55 ms; nothing could have saved
    // that frame, but the next sleep ends early enough to absorb as much again.
    EXPECT_GT(lengths[1], kPeriod + 5'000);
    EXPECT_GE(margins[2], 8'000u + 2'500u);
    EXPECT_LE(margins[2], 15'000u);
    // Wake-ups on time narrow it step by step back to where it began.
    for (size_t i = 3; i < margins.size(); ++i) EXPECT_LE(margins[i], margins[i - 1]);
    EXPECT_GT(margins[10], 2'500u);
    EXPECT_EQ(margins.back(), 2'500u);
    for (size_t i = 2; i < lengths.size(); ++i) {
        EXPECT_GE(lengths[i], kPeriod);
        EXPECT_LE(lengths[i], kPeriod + 1100);
    }
}

TEST(FramePacer, WakeMarginHasACeilingAndYieldModeRoundsItToWholeMs) {
    struct Case {
        int mode;
        uint64_t late;           // ticks past its deadline the first sleep wakes
        uint64_t wakeBeforeEnd;  // where the second frame's sleep is to end
    };
    const Case cases[] = {
        // Yield mode keeps to whole milliseconds: 0.5 ms late leaves it 1 ms
        // early, 0.7 ms late widens the margin past 1 ms, to 2 ms.
        {kTimerYield, 5'000, 1 * kTicksPerMs},
        {kTimerYield, 7'000, 2 * kTicksPerMs},
        {kTimerYield, 200'000, 2 * kTicksPerMs},
        {kTimerCounter, 5'000, 2'500 + 5'000 + 1'250},
        // A 20 ms stall does not keep counter mode awake for more than 1.5 ms.
        {kTimerCounter, 200'000, 15'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " late " << c.late);
        plat::FakeClock clock;
        clock.readCost = 1;
        clock.lateWakes = {c.late};
        FramePacer pacer(clock);
        pacer.SetCounterPeriod();
        pacer.BeginFrame(c.mode);
        pacer.WaitForFrame(c.mode, true);
        pacer.AdvancePattern(kPatternThree);  // the second frame's budget is 17 ms
        pacer.BeginFrame(c.mode);
        const uint64_t end = c.mode == kTimerYield ? (pacer.frameStartMs + 17) * kTicksPerMs
                                                   : pacer.frameStartCounter + 10'000'000 / 60;
        pacer.WaitForFrame(c.mode, true);
        ASSERT_EQ(clock.deadlines.size(), 2u);
        EXPECT_EQ(end - clock.deadlines[1], c.wakeBeforeEnd);
    }
}

TEST(FramePacer, TimedWaitRunsFromTheEndOfAWaitToTheNextFrameStart) {
    struct Case {
        int mode;
        bool active;
        uint64_t workMs;
        bool timed;   // the wait opens a timed stretch
        bool sleeps;  // with a deadline sleep inside it
    };
    const Case cases[] = {
        {kTimerYield, true, 0, true, true},    {kTimerYield, true, 20, true, false},
        {kTimerCounter, true, 0, true, true},  {kTimerCounter, true, 20, true, false},
        {kTimerSleep, true, 0, false, false},  {kTimerNoWait, true, 0, false, false},
        {kTimerYield, false, 0, false, false}, {kTimerCounter, false, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "mode " << c.mode << " active " << c.active << " work " << c.workMs);
        plat::FakeClock clock;
        clock.readCost = 1;
        FramePacer pacer(clock);
        pacer.SetCounterPeriod();
        pacer.BeginFrame(c.mode);
        for (size_t frame = 1; frame <= 3; ++frame) {
            clock.AdvanceMs(c.workMs);
            const uint64_t waitStart = clock.ticks;
            pacer.WaitForFrame(c.mode, c.active);
            pacer.AdvancePattern(kPatternThree);
            ASSERT_EQ(clock.timedWaits.size(), c.timed ? frame : 0u);
            EXPECT_EQ(clock.inTimedWait, c.timed) << "still open after the wait";
            clock.AdvanceMs(1);  // the rest of the loop before the next frame
            pacer.BeginFrame(c.mode);
            EXPECT_FALSE(clock.inTimedWait);
            if (!c.timed) continue;
            const plat::FakeClock::Span& span = clock.timedWaits.back();
            EXPECT_EQ(span.end, clock.ticks) << "closed once the frame start is read";
            if (c.mode == kTimerCounter) {
                // The counter wait's first yield stays an ordinary one.
                EXPECT_EQ(span.begin, waitStart + clock.yieldTicks);
            } else {
                EXPECT_EQ(span.begin, waitStart);
            }
        }
        EXPECT_EQ(clock.deadlinesInTimedWait, clock.deadlines.size());
        EXPECT_EQ(clock.deadlines.empty(), !c.sleeps);
        pacer.EndWaits();
        EXPECT_FALSE(clock.inTimedWait);
    }
}
