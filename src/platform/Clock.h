// Time source of the program: the millisecond clock, the performance counter
// and sleeping. The main loop reads it through plat::GetClock(); tests install
// a FakeClock so pacing runs in zero time.
#pragma once
#include <cstdint>

namespace plat {

class Clock {
  public:
    virtual ~Clock() = default;
    // Milliseconds, wrapping at 2^32 like timeGetTime.
    virtual uint32_t Ms() = 0;
    // Performance counter and its frequency (ticks per second).
    virtual uint64_t Counter() = 0;
    virtual uint64_t Frequency() = 0;
    // 0 yields the rest of the time slice, otherwise sleeps about that many ms.
    virtual void SleepMs(uint32_t ms) = 0;
};

// Steady clock: 100 ns counter ticks (frequency 10,000,000).
class RealClock final : public Clock {
  public:
    uint32_t Ms() override;
    uint64_t Counter() override;
    uint64_t Frequency() override { return 10'000'000; }
    void SleepMs(uint32_t ms) override;
};

Clock& GetClock();
// Replaces the program clock (nullptr restores the real one). Not owned.
void SetClock(Clock* clock);

}  // namespace plat
