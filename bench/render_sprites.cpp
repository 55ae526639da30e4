// Sprite submission and whole frames on the software OpenGL renderer.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>

#include "app/System.h"
#include "data/MapSceneEntity.h"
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
        double* table = world.GetCosTable();
        for (int k = 0; k < 256; ++k) {
            table[k] = std::cos(k * std::numbers::pi / 128);
            table[256 + k] = std::sin(k * std::numbers::pi / 128);
        }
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

}  // namespace
