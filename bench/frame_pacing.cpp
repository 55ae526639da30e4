// Real-clock frame period of the main loop's pacing in each timer mode.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "app/FramePacer.h"

namespace {

constexpr int kFrames = 600;

double CpuSeconds() {
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
}

void BM_FramePeriod(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    const int pattern = kPatternThree;
    plat::RealClock clock;
    FramePacer pacer(clock);
    pacer.SetCounterPeriod();
    std::vector<double> periods;
    double cpu = 0;
    for (auto _ : state) {
        periods.clear();
        double cpu0 = CpuSeconds();
        auto last = std::chrono::steady_clock::now();
        for (int i = 0; i < kFrames; ++i) {
            pacer.BeginFrame(mode);
            pacer.WaitForFrame(mode, true);
            pacer.AdvancePattern(pattern);
            auto now = std::chrono::steady_clock::now();
            periods.push_back(std::chrono::duration<double, std::milli>(now - last).count());
            last = now;
        }
        cpu = CpuSeconds() - cpu0;
    }
    double mean = 0;
    for (double p : periods) mean += p;
    mean /= periods.size();
    double var = 0;
    for (double p : periods) var += (p - mean) * (p - mean);
    state.counters["mean_ms"] = mean;
    state.counters["stddev_ms"] = std::sqrt(var / periods.size());
    std::vector<double> deviation;
    for (double p : periods) deviation.push_back(std::abs(p - mean));
    std::sort(deviation.begin(), deviation.end());
    state.counters["p99_deviation_ms"] = deviation[deviation.size() * 99 / 100];
    state.counters["cpu_ms_per_frame"] = cpu * 1000.0 / kFrames;
    state.SetLabel(mode == 0   ? "yield"
                   : mode == 1 ? "counter spin"
                   : mode == 2 ? "1 ms sleeps"
                               : "no wait");
}

}  // namespace

BENCHMARK(BM_FramePeriod)->DenseRange(0, 3)->Iterations(1)->Unit(benchmark::kMillisecond);
