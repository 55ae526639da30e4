// A clock for tests: time moves only when the code sleeps or the test says so.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/Clock.h"

namespace plat {

class FakeClock final : public Clock {
  public:
    // Current time in 100 ns ticks; ms is derived from it.
    uint64_t ticks = 0;
    // Time added by each Ms()/Counter() read (simulates the cost of reading), in ticks.
    uint64_t readCost = 0;
    // Time a yield takes, in ticks.
    uint64_t yieldTicks = 1000;       // 0.1 ms
    std::vector<uint32_t> sleeps;     // every SleepMs argument, in order
    std::vector<uint64_t> deadlines;  // every SleepUntil deadline, in order
    // The n-th SleepUntil that sleeps wakes this many ticks past its deadline
    // (on time once the list runs out): a busy machine's late wake-ups.
    std::vector<uint64_t> lateWakes;
    // Each BeginTimedWait..EndTimedWait stretch as its start and end ticks, and
    // the deadline sleeps that fell inside one.
    struct Span {
        uint64_t begin = 0;
        uint64_t end = 0;
    };
    std::vector<Span> timedWaits;
    bool inTimedWait = false;
    size_t deadlinesInTimedWait = 0;

    uint32_t Ms() override {
        ticks += readCost;
        return static_cast<uint32_t>(ticks / 10'000);
    }
    uint64_t Counter() override {
        ticks += readCost;
        return ticks;
    }
    uint64_t Frequency() override { return 10'000'000; }
    void SleepMs(uint32_t ms) override {
        sleeps.push_back(ms);
        ticks += ms == 0 ? yieldTicks : uint64_t{ms} * 10'000;
    }
    void SleepUntil(uint64_t counter) override {
        deadlines.push_back(counter);
        if (inTimedWait) ++deadlinesInTimedWait;
        if (ticks >= counter) return;
        ticks = counter;
        if (wakes_ < lateWakes.size()) ticks += lateWakes[wakes_];
        ++wakes_;
    }
    void BeginTimedWait() override {
        timedWaits.push_back({ticks, ticks});
        inTimedWait = true;
    }
    void EndTimedWait() override {
        if (inTimedWait) timedWaits.back().end = ticks;
        inTimedWait = false;
    }
    void AdvanceMs(uint64_t ms) { ticks += ms * 10'000; }
    void SetMs(uint64_t ms) { ticks = ms * 10'000; }

  private:
    size_t wakes_ = 0;
};

}  // namespace plat
