// Real-clock frame period of the main loop's pacing in each timer mode, with
// the CPU time it takes, against two reference waits run in the same binary:
// the plain wait (yields or counter spin through the whole frame) and the
// chained 1 ms sleeps that stop 2 ms before the end.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <vector>

#include "app/FramePacer.h"

namespace {

// About ten seconds a pass at 60 frames a second, and 200 whole rounds of the reference waits'
// three-step pattern.
constexpr int kFrames = 600;
constexpr int kPattern = kPatternThree;

// CPU time of the whole process, all threads included. Time spent asleep adds nothing, which is
// what separates a sleeping wait from a spinning one.
double CpuSeconds() {
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
}

// Runs kFrames frames of `wait` and sets the period and CPU counters.
void MeasureFrames(benchmark::State& state, const std::function<void()>& wait) {
    std::vector<double> periods;
    double cpu = 0;
    for (auto _ : state) {
        // Periods and CPU time are replaced on each pass, so the counters describe the last pass
        // only. At least one pass must run, or the mean would divide by zero.
        periods.clear();
        double cpu0 = CpuSeconds();
        auto last = std::chrono::steady_clock::now();
        for (int i = 0; i < kFrames; ++i) {
            wait();
            auto now = std::chrono::steady_clock::now();
            periods.push_back(std::chrono::duration<double, std::milli>(now - last).count());
            // Each period starts at the reading that ended the one before, so the bookkeeping
            // between waits is counted too and no time drops out of the sum.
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
    // Multiplying before dividing keeps the integer index exact: 600 * 99 / 100 = 594, which
    // leaves five larger deviations above it. Early and late frames count alike, as the deviations
    // are absolute.
    state.counters["p99_deviation_ms"] = deviation[deviation.size() * 99 / 100];
    state.counters["cpu_ms_per_frame"] = cpu * 1000.0 / kFrames;
}

const char* ModeLabel(int mode) {
    return mode == 0 ? "yield" : mode == 1 ? "counter spin" : mode == 2 ? "1 ms sleeps" : "no wait";
}

void BM_FramePeriod(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    plat::RealClock clock;
    FramePacer pacer(clock);
    pacer.SetCounterPeriod();
    MeasureFrames(state, [&] {
        pacer.BeginFrame(mode);
        pacer.WaitForFrame(mode, true);
        pacer.AdvancePattern(kPattern);
    });
    // Close the last wait's timed stretch, as the main loop does at its end.
    pacer.EndWaits();
    // Read after the run, so this is the margin the pacer ended with.
    state.counters["wake_margin_us"] = pacer.wakeMarginUs;
    state.SetLabel(ModeLabel(mode));
}

// The reference waits keep their own frame start and pattern index.
struct ReferenceFrame {
    plat::RealClock clock;
    // `clock` must stay declared above this member, as its initializer reads it. The frequency is
    // cut to 32 bits before the division, so it has to fit; 1,000,000 ticks at 60 frames a second
    // would give 16,666.
    uint32_t period = static_cast<uint32_t>(clock.Frequency()) / kFramesPerSecond;
    int index = 0;
    uint32_t startMs = 0;
    uint32_t startCounter = 0;

    uint32_t Begin() {
        startCounter = static_cast<uint32_t>(clock.Counter());
        startMs = clock.Ms();
        return static_cast<uint32_t>(kFrameBaseMs + kFrameExtraMs[index]);
    }
    uint32_t ElapsedMs() { return clock.Ms() - startMs; }
    // Unsigned subtraction stays right when the 32-bit counter wraps: from 0xFFFFFFF0 to 0x10 is
    // 32 ticks. This holds while a frame is shorter than 2^32 ticks.
    uint32_t ElapsedCounter() { return static_cast<uint32_t>(clock.Counter()) - startCounter; }
    void Advance() { index = (index + 1) % 3; }
};

void BM_FramePeriodPlainWait(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    ReferenceFrame f;
    MeasureFrames(state, [&] {
        const uint32_t budget = f.Begin();
        // The yield mode waits on the millisecond budget, which varies with the pattern index; the
        // other branch ignores it and waits on the fixed counter period.
        if (mode == kTimerYield) {
            do f.clock.SleepMs(0);
            while (f.ElapsedMs() < budget);
        } else {
            f.clock.SleepMs(0);
            while (f.ElapsedCounter() < f.period) {
            }
        }
        f.Advance();
    });
    state.SetLabel(ModeLabel(mode));
}

void BM_FramePeriodMsSteps(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    ReferenceFrame f;
    MeasureFrames(state, [&] {
        const uint32_t budget = f.Begin();
        if (mode == kTimerYield) {
            // With a budget of 17 it sleeps while at most 14 ms have passed, then leaves the last
            // 2 ms to the yields below. Testing e < budget first matters: at e = 18 the unsigned
            // 17 - 18 would wrap to a huge value and the sleeping would go on.
            for (uint32_t e = f.ElapsedMs(); e < budget && budget - e > 2; e = f.ElapsedMs())
                f.clock.SleepMs(1);
            do f.clock.SleepMs(0);
            while (f.ElapsedMs() < budget);
        } else {
            f.clock.SleepMs(0);
            // Two milliseconds in counter ticks, for example 2,000 at 1,000,000 ticks a second.
            const uint32_t left = static_cast<uint32_t>(f.clock.Frequency() / 1000 * 2);
            for (uint32_t e = f.ElapsedCounter(); e < f.period && f.period - e > left;
                 e = f.ElapsedCounter())
                f.clock.SleepMs(1);
            // Spins through what the sleeps left, so the frame can't end before its period is up.
            while (f.ElapsedCounter() < f.period) {
            }
        }
        f.Advance();
    });
    state.SetLabel(ModeLabel(mode));
}

}  // namespace

// One iteration is enough, since it already runs kFrames frames.
BENCHMARK(BM_FramePeriod)->DenseRange(0, 3)->Iterations(1)->Unit(benchmark::kMillisecond);
// Modes 0 and 1 only: the reference waits have two branches, and a higher mode would just repeat
// the counter one.
BENCHMARK(BM_FramePeriodPlainWait)->DenseRange(0, 1)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FramePeriodMsSteps)->DenseRange(0, 1)->Iterations(1)->Unit(benchmark::kMillisecond);
