// The title frame once the 96 load steps are done (the scene and RenderFrame,
// no wait) on the recording device, as a share of the 16.7 ms frame; and the
// load frames themselves. Run from the build folder (it reads ./data).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Game.h"
#include "app/System.h"
#include "data/CLoadFile.h"
#include "data/MapSceneEntity.h"
#include "menu/RunTitleFrame.h"
#include "platform/Gpu.h"
#include "platform/MessageBox.h"
#include "platform/WStr.h"
#include "platform/Window.h"
#include "render/CDx_Gr.h"
#include "render/CReSur.h"

namespace {

constexpr double kFrameMs = 1000.0 / 60;

std::u16string ProgramForm(const std::filesystem::path& p) {
    std::u16string s = wstr::FromUtf8(p.string() + "/");
    for (char16_t& c : s)
        if (c == u'/') c = u'\\';
    return s;
}

double ThreadCpuMs() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec * 1e-6;
}

double PeakRssMb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024.0;
}

class TitleRun {
  public:
    // On the OpenGL device of an off-screen window, or on the recording device.
    explicit TitleRun(bool gl = false) : gl_(gl) {
        game = std::make_unique<Game>();
        theGame = game.get();
        game->graphics->system = game->system;
        game->graphics->mapScene = game->mapScene;
        if (gl) {
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
            failed |= !plat::InitVideo() || !plat::CreateMainWindow("Zezav", 1280, 720);
        } else {
            game->graphics->UseDevice(gpu::MakeRecordingDevice(&recording));
        }
        failed |= failed || game->graphics->InitDevice() < 0;
        plat::SetMessageSink([this](std::u16string_view, std::u16string_view) { failed = true; });
        const std::u16string data = ProgramForm(std::filesystem::current_path() / "data");
        wstr::Copy(game->system->dataFolder, kPathUnits, data);
        CLoadFile files(game->system, game->mapScene);
        failed |= !files.ReadGraphicsList(data + u"grp\\grp_0003.txt");
        failed |= !files.ReadScenarioGraphicsList(data + u"scn\\scn000_1.txt");
        failed |= !files.ReadSharedGraphicsList(data + u"scn\\scn000_2.txt");
        loadStepCount = 0;
        game->mapScene->GetVariables().loadPending = 1;
    }
    ~TitleRun() {
        plat::SetMessageSink({});
        game->graphics->ReleaseAll();
        game->ReleaseMembers();
        theGame = nullptr;
        if (gl_) {
            plat::DestroyMainWindow();
            plat::QuitVideo();
        }
    }
    bool Frame() { return RunTitleFrame() == 1 && game->graphics->RenderFrame() == 0; }

    std::unique_ptr<Game> game;
    gpu::Recording recording;
    bool failed = false;

  private:
    bool gl_;
};

// Arg 0: the recording device; 1: the OpenGL device (its rasterizer threads
// work beside the main thread, whose CPU time alone is counted).
void BM_TitleFrameAfterLoading(benchmark::State& state) {
    TitleRun run(state.range(0) == 1);
    for (int f = 0; f <= kLoadStepTotal && !run.failed; ++f) run.failed |= !run.Frame();
    if (run.failed) {
        state.SkipWithError("no data folder in the working folder, or no OpenGL device");
        return;
    }
    const double cpu0 = ThreadCpuMs();
    for (auto _ : state) benchmark::DoNotOptimize(run.Frame());
    const double perFrame = (ThreadCpuMs() - cpu0) / static_cast<double>(state.iterations());
    state.counters["cpu_ms"] = perFrame;
    state.counters["share_of_frame"] = perFrame / kFrameMs;  // bound: 0.10
    state.counters["sprites"] = static_cast<double>(run.game->graphics->GetSpriteCount());
}
BENCHMARK(BM_TitleFrameAfterLoading)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The 96 load frames from the first, each step's images made in its frame.
void BM_TitleLoadFrames(benchmark::State& state) {
    double worst = 0, total = 0;
    for (auto _ : state) {
        TitleRun run;
        for (int f = 0; f < kLoadStepTotal && !run.failed; ++f) {
            const double t0 = ThreadCpuMs();
            run.failed |= !run.Frame();
            const double t = ThreadCpuMs() - t0;
            worst = std::max(worst, t);
            total += t;
        }
        if (run.failed) {
            state.SkipWithError("no data folder in the working folder");
            return;
        }
    }
    state.counters["worst_frame_cpu_ms"] = worst;
    state.counters["mean_frame_cpu_ms"] =
        total / (kLoadStepTotal * static_cast<double>(state.iterations()));
    // The recording device keeps a copy of every slot's texels besides.
    state.counters["peak_rss_mb"] = PeakRssMb();
}
BENCHMARK(BM_TitleLoadFrames)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
