/*
 * Shares numbered jobs among threads through one atomic counter, so each index is handed out once
 * and a free thread takes the next.
 */
#include "app/ParallelJobs.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace {
constexpr int kMaxStartupThreads = 8;
}

int StartupThreads() {
    // hardware_concurrency may return 0 when the count is unknown; the clamp turns that into 1.
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores, 1, kMaxStartupThreads);
}

void RunJobs(int count, int threads, const std::function<void(int)>& job) {
    std::atomic<int> next{0};
    auto work = [&] {
        for (int i = next.fetch_add(1); i < count; i = next.fetch_add(1)) job(i);
    };
    std::vector<std::thread> helpers;
    const int wanted = std::min(threads, count) - 1;
    for (int k = 0; k < wanted; ++k) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // fewer helpers; the jobs are shared all the same
        }
    }
    work();
    // The helpers use next and job by reference, so they must finish before this returns.
    for (std::thread& t : helpers) t.join();
}
