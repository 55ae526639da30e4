// The battle's effect stretch and whole battle frames on the recording
// device: the heaviest figure (four 96-point trails at each of six enemies,
// with the release figure at five members: 4,224 quads) and a typical
// one-target spell (20 quads). Google Benchmark's CPU column is the CPU time
// per frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/Game.h"
#include "app/SceneTable.h"
#include "app/System.h"
#include "battle/BattleTerms.h"
#include "battle/MagicKind.h"
#include "battle_scene/BattleStatics.h"
#include "battle_scene/CObjectVqDXBtl30.h"
#include "battle_scene/RunBattleFrame.h"
#include "data/BattleSceneEntity.h"
#include "data/MapSceneEntity.h"
#include "data/SceneTables.h"
#include "platform/Gpu.h"
#include "platform/MessageBox.h"
#include "render/CDx_Gr.h"

namespace {

constexpr int kHeavySpell = 45;   // an orbit of four 96-point trails
constexpr int kTypicalSpell = 1;  // an orbit of four 5-point trails

// A battle of five heroes against six monsters, member 0 casting in phase 3
// of its turn; the clock is put back there before every frame.
class EffectBattle {
  public:
    explicit EffectBattle(bool heaviest) {
        game = std::make_unique<Game>();
        theGame = game.get();
        game->graphics->system = game->system;
        game->graphics->mapScene = game->mapScene;
        game->graphics->UseDevice(gpu::MakeRecordingDevice(&recording));
        game->graphics->InitDevice();
        plat::SetMessageSink([](std::u16string_view, std::u16string_view) {});
        Battle() = {};
        MapSceneEntity& world = *game->mapScene;
        BuildTrigTables(world.GetSceneTables());
        GameVariables& v = world.vars;
        v.partyCount = kPartyCount;
        v.enemySlotCount = kEnemyCount;
        for (int m = 0; m < kPartyCount; ++m) {
            v.partyOrder[m] = m;
            CharacterRecord& c = world.characters[m];
            c.maxHp = c.hp = 100;
            c.maxMp = c.mp = 50;
        }
        for (int e = 0; e < kEnemyCount; ++e) {
            MonsterStats& s = world.monsterStats[e];
            s.maxHp = s.hp = 500;
            v.EncounterFormation[0][e] = e + 1;
        }
        v.battleFormation = 0;
        v.scenarioNumber = 901;
        v.SceneId = kSceneBattle;
        RunBattleFrame();  // the set-up

        PartyBattler& caster = game->battleScene->partyBattlers[0];
        const int spell = heaviest ? kHeavySpell : kTypicalSpell;
        caster.magicId[0] = spell;
        caster.allTargets[0] = heaviest ? 1 : 0;
        caster.foeTarget[0] = 2;
        if (heaviest) world.tables.magic[spell].kind = kMagicRelease;
        for (int m = 0; m < kPartyCount; ++m) v.memberCommand[m] = kCommandDefend;
        v.memberCommand[0] = kCommandMagic;
        v.battleRoundRunning = 1;
        BattleControl& bc = *game->battleScene->GetControl();
        bc.actorId = 0;
        bc.phase = 0;
        bc.phaseFrame = 1;
        CObjectVqDXBtl30().DrawBattleScene();  // the effect's start
        Rewind();
    }
    ~EffectBattle() {
        plat::SetMessageSink({});
        game->graphics->ReleaseAll();
        game->ReleaseMembers();
        theGame = nullptr;
    }
    void Rewind() {
        BattleControl& bc = *game->battleScene->GetControl();
        bc.actorId = 0;
        bc.phase = 3;
        bc.phaseFrame = 4;
        bc.turnStarted = 1;
    }
    uint32_t Quads() const { return game->graphics->GetSpriteCount(); }

    std::unique_ptr<Game> game;
    gpu::Recording recording;
};

void DrawBattleScene(benchmark::State& state, bool heaviest) {
    EffectBattle battle(heaviest);
    for (auto _ : state) {
        battle.Rewind();
        battle.game->graphics->ClearSprites();
        CObjectVqDXBtl30().DrawBattleScene();
        benchmark::DoNotOptimize(battle.Quads());
    }
    state.counters["sprites"] = battle.Quads();
}

void WholeFrame(benchmark::State& state, bool heaviest) {
    EffectBattle battle(heaviest);
    for (auto _ : state) {
        battle.Rewind();
        RunBattleFrame();
        battle.game->graphics->RenderFrame();
        benchmark::DoNotOptimize(battle.recording.draws.size());
    }
    state.counters["sprites"] = battle.Quads();
}

void BM_EffectStretchHeaviest(benchmark::State& s) {
    DrawBattleScene(s, true);
}
void BM_EffectStretchOneTarget(benchmark::State& s) {
    DrawBattleScene(s, false);
}
void BM_BattleFrameHeaviestEffect(benchmark::State& s) {
    WholeFrame(s, true);
}
void BM_BattleFrameOneTargetEffect(benchmark::State& s) {
    WholeFrame(s, false);
}
BENCHMARK(BM_EffectStretchHeaviest)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EffectStretchOneTarget)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BattleFrameHeaviestEffect)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BattleFrameOneTargetEffect)->Unit(benchmark::kMicrosecond);

}  // namespace
