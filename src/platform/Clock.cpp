/*
 * Supplies the program's time from the system's monotonic clock, which setting the date does not
 * move. Milliseconds, counter ticks and deadline sleeps share that one time line, so a deadline
 * computed from Counter() can be handed straight to SleepUntil.
 */
#include "platform/Clock.h"

#include <time.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/PreciseWakeups.h"

namespace plat {

namespace {
RealClock g_realClock;
Clock* g_clock = &g_realClock;

constexpr uint64_t kNsPerTick = 100;

// The one time line of Ms, Counter and the deadline sleeps.
uint64_t MonotonicNs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1'000'000'000u + static_cast<uint64_t>(ts.tv_nsec);
}
}  // namespace

uint32_t RealClock::Ms() {
    // The cast keeps the low 32 bits, so the value wraps after about 49.7 days.
    return static_cast<uint32_t>(MonotonicNs() / 1'000'000u);
}

uint64_t RealClock::Counter() {
    return MonotonicNs() / kNsPerTick;
}

void RealClock::SleepMs(uint32_t ms) {
    if (ms == 0)
        std::this_thread::yield();
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void RealClock::SleepUntil(uint64_t counter) {
    // Kept per thread, so each thread makes the request once, at its first deadline sleep.
    thread_local bool precise = false;
    if (!precise) {
        RequestPreciseWakeups();
        precise = true;
    }
    // Counter 15,000,000 gives 1.5 billion ns, split into 1 s and 500,000,000 ns.
    const uint64_t ns = counter * kNsPerTick;
    timespec deadline{static_cast<time_t>(ns / 1'000'000'000u),
                      static_cast<long>(ns % 1'000'000'000u)};
    // A signal interrupts the sleep; the same deadline still holds.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
}

void RealClock::BeginTimedWait() {
    EnterTimedWait();
}

void RealClock::EndTimedWait() {
    LeaveTimedWait();
}

Clock& GetClock() {
    return *g_clock;
}
void SetClock(Clock* clock) {
    g_clock = clock ? clock : &g_realClock;
}

}  // namespace plat
