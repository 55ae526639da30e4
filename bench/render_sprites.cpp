// Sprite submission and whole frames on the software OpenGL renderer.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "app/System.h"
#include "data/MapSceneEntity.h"
#include "data/SceneTables.h"
#include "platform/Window.h"
#include "render/CDx_Gr.h"
#include "render/Dib.h"
#include "render/SpriteRecord.h"

namespace {

constexpr int kTypicalFrame = 2000;

struct World {
    std::unique_ptr<System> systemOwner = std::make_unique<System>();
    std::unique_ptr<MapSceneEntity> worldOwner = std::make_unique<MapSceneEntity>();
    System& system = *systemOwner;
    MapSceneEntity& world = *worldOwner;
    std::unique_ptr<CDx_Gr> gr = std::make_unique<CDx_Gr>();
    World() {
        BuildTrigTables(world.GetSceneTables());
        gr->system = &system;
        gr->mapScene = &world;
    }
};

// Tiles, characters and a few turned or translucent sprites, as a field frame has.
void QueueSprites(CDx_Gr& gr, int count) {
    for (int i = 0; i < count; ++i) {
        SpriteRecord s{};
        s.x = (i * 48) % 1280;
        s.y = (i / 27 * 48) % 720;
        s.w = s.h = s.srcW = s.srcH = 48;
        s.srcX = (i % 10) * 48;
        s.scaleX = s.scaleY = 1.0f;
        s.slot = i % 4;
        s.colour = i % 16 == 0 ? 0x80FFFFFF : 0xFFFFFFFF;
        s.angleZ = i % 32 == 0 ? i % 256 : 0;
        gr.AddSprite(&s);
    }
}

// The same rectangles from one texture under one state, which the renderer
// draws in one call.
void QueueOneDrawSprites(CDx_Gr& gr, int count) {
    for (int i = 0; i < count; ++i) {
        SpriteRecord s{};
        s.x = (i * 48) % 1280;
        s.y = (i / 27 * 48) % 720;
        s.w = s.h = s.srcW = s.srcH = 48;
        s.srcX = (i % 10) * 48;
        s.scaleX = s.scaleY = 1.0f;
        s.colour = 0xFFFFFFFF;
        gr.AddSprite(&s);
    }
}

void BM_AddSpriteFullBatch(benchmark::State& state) {
    World w;
    for (auto _ : state) {
        w.gr->ClearSprites();
        QueueSprites(*w.gr, static_cast<int>(kMaxSprites));
        benchmark::DoNotOptimize(w.gr->GetVertices());
    }
}
BENCHMARK(BM_AddSpriteFullBatch)->Unit(benchmark::kMicrosecond);

void BM_RenderFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    World w;
    if (!plat::InitVideo() || !plat::CreateMainWindow("Zezav", 1280, 720) ||
        w.gr->InitDevice() < 0) {
        state.SkipWithError("no OpenGL device");
        plat::QuitVideo();
        return;
    }
    Dib dib(512, 512, 8);
    for (int i = 0; i < 256; ++i) dib.colours[i] = 0x00010101u * i;
    for (size_t i = 0; i < dib.bits.size(); ++i) dib.bits[i] = static_cast<uint8_t>(i * 7);
    for (int slot = 0; slot < 4; ++slot) w.gr->CreateTexture16FromDib8(slot, &dib);
    w.gr->ClearSprites();
    QueueSprites(*w.gr, static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(w.gr->RenderFrame());
    state.counters["sprites"] = static_cast<double>(w.gr->GetSpriteCount());
    w.gr->ReleaseAll();
    plat::DestroyMainWindow();
    plat::QuitVideo();
}
BENCHMARK(BM_RenderFrame)
    ->Arg(0)
    ->Arg(kTypicalFrame)
    ->Arg(static_cast<int>(kMaxSprites))
    ->Unit(benchmark::kMillisecond);

// The bench batch against the same rectangles from one texture under one
// state (which the renderer draws in one call), timed in turns in one run so
// that the machine's load falls on both alike. Each frame is timed until the
// driver has drawn it (its rasterizer threads would otherwise finish one frame
// inside the next one's time), after a first frame of each kind has compiled
// the driver's shader variants. Bound: ratio <= 1.5 with one rasterizer thread
// (LP_NUM_THREADS=0).
void BM_RenderFrameAgainstOneDraw(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    World w;
    if (!plat::InitVideo() || !plat::CreateMainWindow("Zezav", 1280, 720) ||
        w.gr->InitDevice() < 0) {
        state.SkipWithError("no OpenGL device");
        plat::QuitVideo();
        return;
    }
    Dib dib(512, 512, 8);
    for (int i = 0; i < 256; ++i) dib.colours[i] = 0x00010101u * i;
    for (size_t i = 0; i < dib.bits.size(); ++i) dib.bits[i] = static_cast<uint8_t>(i * 7);
    for (int slot = 0; slot < 4; ++slot) w.gr->CreateTexture16FromDib8(slot, &dib);
    const int count = static_cast<int>(state.range(0));
    using Clock = std::chrono::steady_clock;
    double batchMs = 0, referenceMs = 0;
    for (int warm = 0; warm < 2; ++warm) {
        w.gr->ClearSprites();
        QueueSprites(*w.gr, count);
        w.gr->RenderFrame();
        w.gr->ClearSprites();
        QueueOneDrawSprites(*w.gr, count);
        w.gr->RenderFrame();
    }
    for (auto _ : state) {
        w.gr->ClearSprites();
        QueueSprites(*w.gr, count);
        auto t0 = Clock::now();
        benchmark::DoNotOptimize(w.gr->RenderFrame());
        glFinish();
        auto t1 = Clock::now();
        w.gr->ClearSprites();
        QueueOneDrawSprites(*w.gr, count);
        auto t2 = Clock::now();
        benchmark::DoNotOptimize(w.gr->RenderFrame());
        glFinish();
        auto t3 = Clock::now();
        batchMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
        referenceMs += std::chrono::duration<double, std::milli>(t3 - t2).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["batch_ms"] = batchMs / n;
    state.counters["one_draw_ms"] = referenceMs / n;
    state.counters["ratio"] = batchMs / referenceMs;
    w.gr->ReleaseAll();
    plat::DestroyMainWindow();
    plat::QuitVideo();
}
BENCHMARK(BM_RenderFrameAgainstOneDraw)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(static_cast<int>(kMaxSprites))
    ->Iterations(6)
    ->Unit(benchmark::kMillisecond);

}  // namespace
