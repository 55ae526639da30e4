// Every way back to the title leaves the same world: the field menu's quit,
// the event script's request, the end of the ending and a game over, each
// through its own caller, from one game under way; the way to the ending
// differs only in its scene.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/SceneTable.h"
#include "battle/BattleTestSupport.h"
#include "battle/CObjectVqDXBtl.h"
#include "battle_scene/CObjectVqDXBtl40.h"
#include "field/EventOneShots.h"
#include "menu/CMenuVqDX.h"
#include "menu/FieldMenu.h"
#include "menu/RunEndingFrame.h"

namespace {

constexpr int kPlains = 900;
constexpr int kGateActor = 40;

template <class T>
std::vector<unsigned char> Bytes(const T& object) {
    std::vector<unsigned char> bytes(sizeof(T));
    std::memcpy(bytes.data(), &object, sizeof(T));
    return bytes;
}

// The variables without the scene (checked on its own) and the HUD lines,
// which a battle frame writes after its exit.
std::vector<unsigned char> VariablesBytes(const GameVariables& v) {
    std::vector<unsigned char> bytes = Bytes(v);
    const auto blank = [&](const auto& field) {
        const auto at = reinterpret_cast<const unsigned char*>(&field) -
                        reinterpret_cast<const unsigned char*>(&v);
        std::memset(bytes.data() + at, 0, sizeof field);
    };
    blank(v.HudLines);
    blank(v.SceneId);
    return bytes;
}

// What a return to the title leaves behind, region by region.
struct WorldAfter {
    std::vector<std::pair<std::string, std::vector<unsigned char>>> regions;
};

// The first int at which two copies of a region differ, or -1.
long FirstDifference(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i]) return static_cast<long>(i / 4);
    return a.size() == b.size() ? -1 : static_cast<long>(a.size() / 4);
}

struct Way {
    const char* name;
    std::function<void()> take;
    int scene = kSceneTitle;
};

class ReturnToTitleTest : public battletest::BattleFixture {
  protected:
    void SetUp() override {
        BattleFixture::SetUp();
        std::memcpy(characters_, world().characters, sizeof characters_);
        std::memcpy(party_, vars().partyOrder, sizeof party_);
    }
    // The field menu's program-wide words outlive the fixture's Game.
    void TearDown() override {
        FieldMenu().quitPending = 0;
        BattleFixture::TearDown();
    }

    // A game on the plains: the map loaded, music playing, story flags and
    // gold, a battle record in use, the screen black with a fade-out asked
    // for, and the program-wide words of a quit under way and of a warp that
    // a battle overtook.
    void UnderWay() {
        // The characters and the party as the last return left them no more.
        std::memcpy(world().characters, characters_, sizeof characters_);
        std::memcpy(vars().partyOrder, party_, sizeof party_);
        CObjectVqDXBtl().SetupBattle();
        GameVariables& v = vars();
        v.SceneId = kSceneField;
        v.scenarioNumber = kPlains;
        v.previousScenario = kPlains;
        v.actorsResetPending = 0;
        v.scenarioChanged = 0;
        v.sceneRequest = 2;
        v.gold = 777;
        v.EventFlagTable[19] = 1;
        v.scriptedBattleLost = 1;
        v.fadeLevel = 255;
        v.fadeOutRequest = 1;
        v.fadeInRequest = 0;
        world().FreeMapPlanes();
        v.mapPlanes.planes = new uint16_t[19 * 4]();
        v.mapPlanes.width = 2;
        v.mapPlanes.height = 2;
        world().actors[5].mapX = 240;
        world().tables.inventory[0].itemId = 7;
        world().tables.itemCounts[0] = 3;
        world().tables.inventoryCount = 1;
        menu().commandWindow = kWindowActive;
        battlemenu::ResultPage(menu()) = 8;
        control().wipedOut = 1;
        sys().runtime.currentBgm = 6;
        sys().runtime.bgmRestart = 1;
        EventOneShotFlags().warp = {1, kPlains, kGateActor};
        FieldMenu().quitPending = 1;
    }

    WorldAfter Take(const Way& way) {
        UnderWay();
        way.take();
        MapSceneEntity& w = world();
        WorldAfter after;
        after.regions = {
            {"GameVariables", VariablesBytes(w.vars)},
            {"MenuState", Bytes(w.menuState)},
            {"actors", Bytes(w.actors)},
            {"characters", Bytes(w.characters)},
            {"saveSlots", Bytes(w.saveSlots)},
            {"GameTables", Bytes(w.tables)},
            {"battle control", Bytes(battle().control)},
            {"party battlers", Bytes(battle().partyBattlers)},
            {"enemy battlers", Bytes(battle().enemyBattlers)},
            {"music", Bytes(std::pair{sys().runtime.currentBgm.load(), sys().runtime.bgmRestart})},
            {"pending warp", Bytes(EventOneShotFlags().warp)},
            {"quit pending", Bytes(FieldMenu().quitPending)},
        };
        return after;
    }

    CharacterRecord characters_[kCharacterCount];
    int party_[kPartySlotCount];
};

TEST_F(ReturnToTitleTest, EveryWayBackToTheTitleLeavesTheSameWorld) {
    const Way ways[] = {
        {"the field menu's quit",
         [] {
             CMenuVqDX view;
             RunQuitStep(view);
         }},
        {"the event script's request", [] { CMenuVqDX().ChangeSceneAfterFade(0); }},
        {"the end of the ending",
         [] {
             EndingCounter() = 181;
             RunEndingFrame();
         }},
        {"a game over", [] { CObjectVqDXBtl40().UpdateBattleResults(); }},
        {"the way to the ending", [] { CMenuVqDX().ChangeSceneAfterFade(1); }, kSceneEnding},
    };
    WorldAfter first;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        const WorldAfter after = Take(way);
        EXPECT_EQ(vars().SceneId, way.scene);
        EXPECT_EQ(vars().fadeLevel, 255);
        EXPECT_EQ(vars().fadeOutRequest, 0);
        EXPECT_EQ(vars().fadeInRequest, 1);
        // Set before the world's reset, which clears them with the rest.
        EXPECT_EQ(vars().actorsResetPending, 0);
        EXPECT_EQ(vars().scenarioChanged, 0);
        EXPECT_EQ(vars().mapPlanes.planes, nullptr);
        EXPECT_EQ(vars().gold, 0);
        EXPECT_EQ(sys().runtime.currentBgm, 0);
        EXPECT_EQ(EventOneShotFlags().warp.active, 0);
        EXPECT_EQ(FieldMenu().quitPending, 0);
        if (first.regions.empty()) {
            first = after;
            continue;
        }
        for (size_t r = 0; r < after.regions.size(); ++r)
            EXPECT_EQ(FirstDifference(after.regions[r].second, first.regions[r].second), -1)
                << after.regions[r].first << " differs from the quit's at int";
    }
}

}  // namespace
