// Time source of the program: the millisecond clock, the performance counter
// and sleeping. The main loop reads it through plat::GetClock(); tests install
// a FakeClock so pacing runs in zero time.
#pragma once
#include <cstdint>

namespace plat {

class Clock {
  public:
    virtual ~Clock() = default;
    // Milliseconds, wrapping at 2^32 like timeGetTime. Both readings run on one
    // time line: Ms() is Counter() * 1000 / Frequency(), truncated and wrapped.
    virtual uint32_t Ms() = 0;
    // Performance counter and its frequency (ticks per second).
    virtual uint64_t Counter() = 0;
    virtual uint64_t Frequency() = 0;
    // 0 yields the rest of the time slice, otherwise sleeps about that many ms.
    virtual void SleepMs(uint32_t ms) = 0;
    // Sleeps until Counter() reads at least `counter`; returns at once if it
    // already does. The deadline is absolute, so the time taken to get here
    // and back does not add up. This default steps in 1 ms sleeps.
    virtual void SleepUntil(uint64_t counter) {
        while (Counter() < counter) SleepMs(1);
    }
    // Bracket the end of a frame wait, from before its deadline sleep to the
    // next frame's start, which must come on time. By default nothing
    // changes; the real clock runs the stretch at real-time priority where the
    // system grants it, so that busy neighbours cannot hold the wake-up back.
    virtual void BeginTimedWait() {}
    virtual void EndTimedWait() {}
};

// Steady clock: 100 ns counter ticks (frequency 10,000,000). Its deadline
// sleeps ask the kernel for precise wake-ups for the sleeping thread.
class RealClock final : public Clock {
  public:
    uint32_t Ms() override;
    uint64_t Counter() override;
    uint64_t Frequency() override { return 10'000'000; }
    void SleepMs(uint32_t ms) override;
    void SleepUntil(uint64_t counter) override;
    void BeginTimedWait() override;
    void EndTimedWait() override;
};

Clock& GetClock();
// Replaces the program clock (nullptr restores the real one). Not owned.
void SetClock(Clock* clock);

}  // namespace plat
