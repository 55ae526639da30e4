// One field frame of area 901 after a new game, on the recording device, and
// its first step: the leader's map sheet, kept as decoded, against decoding
// and uploading its PNG file every frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/Game.h"
#include "app/SceneTable.h"
#include "app/System.h"
#include "data/CLoadFile.h"
#include "data/MapSceneEntity.h"
#include "field/RunFieldFrame.h"
#include "menu/CTitleVqDX.h"
#include "platform/Gpu.h"
#include "platform/MessageBox.h"
#include "platform/WStr.h"
#include "render/CDx_Gr.h"
#include "render/CLoadTex.h"
#include "render/CReSur.h"
#include "render/TextureSlots.h"

namespace {

std::u16string ProgramForm(const std::filesystem::path& p) {
    std::u16string s = wstr::FromUtf8(p.string() + "/");
    for (char16_t& c : s)
        if (c == u'/') c = u'\\';
    return s;
}

// A Game on the recording device standing in area 901 where a new game
// starts; the data folder is the one beside the working folder (run from the
// build folder).
class Area901 {
  public:
    Area901() {
        game = std::make_unique<Game>();
        // Set ahead of the set-up calls below, since theGame is the global way to this Game.
        theGame = game.get();
        game->graphics->system = game->system;
        game->graphics->mapScene = game->mapScene;
        game->graphics->UseDevice(gpu::MakeRecordingDevice(&recording));
        game->graphics->InitDevice();
        // Any message raised from here on marks the set-up as failed instead of being shown. The
        // sink holds `this`, so the destructor has to replace it before the object goes.
        plat::SetMessageSink([this](std::u16string_view, std::u16string_view) { failed = true; });
        System& sys = *game->system;
        MapSceneEntity& world = *game->mapScene;
        const std::u16string data = ProgramForm(std::filesystem::current_path() / "data");
        wstr::Copy(sys.dataFolder, kPathUnits, data);
        CLoadFile files(&sys, &world);
        // Each result is gathered with |=, which doesn't short-circuit: the later lists are still
        // read after a failure, and `failed` stays true once set.
        failed |= !files.ReadGraphicsList(data + u"grp\\grp_0003.txt");
        failed |= !files.ReadScenarioGraphicsList(data + u"scn\\scn000_1.txt");
        failed |= !files.ReadSharedGraphicsList(data + u"scn\\scn000_2.txt");
        // The reset precedes the assignments below, so the start position, scenario number and
        // pending flags are the values LoadScenario and the first frame find.
        world.ResetForNewGame();
        world.actors[0].mapX = kNewGameMapX;
        world.actors[0].mapY = kNewGameMapY;
        world.vars.scenarioNumber = kNewGameScenario;
        world.vars.actorsResetPending = 1;
        world.vars.scenarioChanged = 1;
        failed |= !game->LoadScenario(kNewGameScenario);
        world.vars.SceneId = kSceneField;
    }
    ~Area901() {
        plat::SetMessageSink({});
        game->mapScene->FreeMapPlanes();
        game->graphics->ReleaseAll();
        game->ReleaseMembers();
        // Cleared last, because the unique_ptr destroys the Game right after this body and the
        // global would otherwise dangle.
        theGame = nullptr;
    }

    std::unique_ptr<Game> game;
    gpu::Recording recording;
    bool failed = false;
};

void BM_FieldFrameArea901(benchmark::State& state) {
    Area901 area;
    if (area.failed) {
        state.SkipWithError("no data folder in the working folder");
        return;
    }
    // One Area901 serves all iterations, so its set-up is untimed and each frame carries on from
    // the state the previous one left.
    for (auto _ : state) benchmark::DoNotOptimize(RunFieldFrame());
}
BENCHMARK(BM_FieldFrameArea901)->Unit(benchmark::kMicrosecond);

void BM_LeaderSheetReload(benchmark::State& state) {
    Area901 area;
    if (area.failed) {
        state.SkipWithError("no data folder in the working folder");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(CReSur().ReloadLeaderSheet());
}
BENCHMARK(BM_LeaderSheetReload)->Unit(benchmark::kMicrosecond);

// The reference for BM_LeaderSheetReload: the same slot, filled from the PNG file in each
// iteration.
void BM_LeaderSheetDecodedEveryFrame(benchmark::State& state) {
    Area901 area;
    if (area.failed) {
        state.SkipWithError("no data folder in the working folder");
        return;
    }
    const SceneTables& t = area.game->mapScene->GetSceneTables();
    // Built once outside the timed loop. The folder already ends in a separator, so the file name
    // from the slot's row follows it directly.
    const std::u16string path =
        std::u16string(wstr::View(area.game->system->dataFolder, kPathUnits)) +
        std::u16string(
            wstr::View(t.loadedGraphics.rows[texslot::kLeaderSheetSlot], kFileNameUnits));
    CLoadTex loader(area.game->graphics);
    for (auto _ : state) {
        // The release sits inside the loop, so its cost counts towards each iteration together
        // with the decoding and upload.
        area.game->graphics->ReleaseTexture(texslot::kLeaderSheetSlot);
        benchmark::DoNotOptimize(loader.LoadPngTexture(texslot::kLeaderSheetSlot, path));
    }
}
BENCHMARK(BM_LeaderSheetDecodedEveryFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
