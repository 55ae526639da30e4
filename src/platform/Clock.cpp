#include "platform/Clock.h"

#include <chrono>
#include <thread>

namespace plat {

namespace {
RealClock g_realClock;
Clock* g_clock = &g_realClock;
}  // namespace

uint32_t RealClock::Ms() {
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

uint64_t RealClock::Counter() {
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() /
                                 100);
}

void RealClock::SleepMs(uint32_t ms) {
    if (ms == 0)
        std::this_thread::yield();
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

Clock& GetClock() {
    return *g_clock;
}
void SetClock(Clock* clock) {
    g_clock = clock ? clock : &g_realClock;
}

}  // namespace plat
