// Waiting on a condition in tests: never a fixed sleep.
#pragma once
#include <chrono>
#include <thread>

// Polls the condition until it holds; false once the limit has passed. The
// limit is far beyond what a loaded machine needs: it only ends a hang.
template <class Condition>
bool WaitUntil(Condition condition, int limitSeconds = 120) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(limitSeconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}
