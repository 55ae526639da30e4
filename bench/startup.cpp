// Launch to the first frame of the interactive title: the program's own
// start-up (settings, window, OpenGL device, sound engine, the data load) and
// then its main loop in timer mode 0, on the generated data of the build
// folder, until the 96th frame has run (the one that finds the start-up load
// done and shows the title's entries). Each run is a fresh child process, so
// the driver's first-use costs are counted as a player meets them.
//
// Arg: 0 Mesa's default rasterizer threads, 1 one rasterizer thread
// (LP_NUM_THREADS=0). Run from the build folder or anywhere: the program folder
// is the one holding the benchmark binary.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/FramePacer.h"
#include "app/Game.h"
#include "app/MainLoop.h"
#include "app/System.h"
#include "app/WinMain.h"
#include "data/MapSceneEntity.h"
#include "platform/Clock.h"
#include "render/CReSur.h"

namespace {

constexpr int kTitleFrame = 96;  // the first frame that shows the title's entries

struct Figures {
    double readyMs = 0;       // launch to the end of the start-up (before frame 1)
    double frame96Ms = 0;     // launch to the end of frame 96 (its wait included)
    double floorMs = 0;       // 96 frames at the configured rate
    double worstFrameMs = 0;  // longest frame, its wait included
    int longFrames = 0;       // frames longer than 20 ms
    double startupCpuMs = 0;  // main thread CPU before frame 1
    double peakRssMb = 0;
    int ok = 0;
};

double ThreadCpuMs() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec * 1e-6;
}

// The budget of each frame in milliseconds, as mode 0 waits it.
double FloorMs(int framePattern) {
    static constexpr int kExtra[27] = {0, 1, 1, 1, 0, 1, 1, 1, 0, 1, 0, 1, 1, 1,
                                       0, 0, 1, 1, 1, 1, 0, 0, 1, 1, 1, 0, 1};
    const int cycle = framePattern == 1 ? 3 : framePattern == 2 ? 27 : 1;
    double sum = 0;
    for (int f = 0; f < kTitleFrame; ++f) sum += 16 + kExtra[f % cycle];
    return sum;
}

// The child's whole life: start, run the frames, report through the pipe.
[[noreturn]] void RunChild(int out) {
    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count();
    };
    Figures f;
    const auto launch = Clock::now();
    const double cpu0 = ThreadCpuMs();
    StartupState st;
    const StartResult started = StartProgram(st, [](System& sys) { sys.metrics.timerMode = 0; });
    if (started == StartResult::Ready) {
        f.readyMs = ms(Clock::now() - launch);
        f.startupCpuMs = ThreadCpuMs() - cpu0;
        f.floorMs = FloorMs(theGame->system->metrics.framePattern);
        FramePacer pacer(plat::GetClock());
        pacer.SetCounterPeriod();
        WindowContext win;
        LoopEnd end = LoopEnd::Quit;
        bool running = true;
        for (int frame = 1; frame <= kTitleFrame && running; ++frame) {
            const auto t0 = Clock::now();
            running = RunOneFrame(pacer, win, end);
            const double t = ms(Clock::now() - t0);
            f.worstFrameMs = std::max(f.worstFrameMs, t);
            f.longFrames += t > 20.0;
        }
        f.frame96Ms = ms(Clock::now() - launch);
        f.ok = running && theGame->mapScene->GetVariables().loadPending == 0 &&
               loadStepCount == kLoadStepTotal;
    }
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    f.peakRssMb = u.ru_maxrss / 1024.0;
    const ssize_t w = write(out, &f, sizeof f);
    _exit(w == static_cast<ssize_t>(sizeof f) ? 0 : 1);
}

bool RunOnce(Figures& f) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        close(fds[0]);
        RunChild(fds[1]);
    }
    close(fds[1]);
    const ssize_t n = read(fds[0], &f, sizeof f);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return n == static_cast<ssize_t>(sizeof f) && f.ok;
}

void BM_LaunchToTitle(benchmark::State& state) {
    // A runtime folder of its own: a game already running keeps its lock.
    const std::filesystem::path runtime =
        std::filesystem::temp_directory_path() / ("tavo-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(runtime);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);  // the sound step runs without a sound card
    if (state.range(0) == 1)
        setenv("LP_NUM_THREADS", "0", 1);
    else
        unsetenv("LP_NUM_THREADS");

    Figures sum, worst;
    int runs = 0;
    for (auto _ : state) {
        Figures f;
        if (!RunOnce(f)) {
            state.SkipWithError("the start-up failed (no data folder beside the binary?)");
            break;
        }
        state.SetIterationTime(f.frame96Ms / 1e3);
        ++runs;
        sum.readyMs += f.readyMs;
        sum.frame96Ms += f.frame96Ms;
        sum.startupCpuMs += f.startupCpuMs;
        sum.longFrames += f.longFrames;
        worst.worstFrameMs = std::max(worst.worstFrameMs, f.worstFrameMs);
        worst.peakRssMb = std::max(worst.peakRssMb, f.peakRssMb);
        sum.floorMs = f.floorMs;
    }
    std::filesystem::remove_all(runtime);
    if (runs == 0) return;
    state.counters["ready_ms"] = sum.readyMs / runs;
    state.counters["frame96_ms"] = sum.frame96Ms / runs;
    state.counters["floor_ms"] = sum.floorMs;
    state.counters["ratio_to_floor"] = sum.frame96Ms / runs / sum.floorMs;  // bound: 1.15
    state.counters["startup_cpu_ms"] = sum.startupCpuMs / runs;
    state.counters["long_frames"] = static_cast<double>(sum.longFrames) / runs;
    state.counters["worst_frame_ms"] = worst.worstFrameMs;
    state.counters["peak_rss_mb"] = worst.peakRssMb;
}
BENCHMARK(BM_LaunchToTitle)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
