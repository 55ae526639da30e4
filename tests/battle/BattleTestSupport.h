// A small battle on the recording device: a Game whose world holds a few
// characters in the party order and a few monsters in formation 0, the
// battle's run-long words reset, and helpers to script the dice.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "app/SceneTable.h"
#include "battle_scene/BattleStatics.h"
#include "data/BattleMenuWords.h"
#include "data/BattleSceneEntity.h"
#include "menu/MenuTestSupport.h"
#include "support/ScriptedRolls.h"

namespace battletest {

// A roll source that always gives one value clamped to the asked range: for
// frames whose dice do not matter to the test.
class ConstantRolls final : public RollFactory {
  public:
    explicit ConstantRolls(int value) : value_(value) {}
    std::unique_ptr<RollSource> Make() override {
        ++made_;
        return std::make_unique<Source>(value_);
    }
    int callsMade() const { return made_; }

  private:
    class Source final : public RollSource {
      public:
        explicit Source(int v) : v_(v) {}
        int Draw(int lo, int hi) override { return v_ < lo ? lo : (v_ > hi ? hi : v_); }

      private:
        int v_;
    };
    int value_;
    int made_ = 0;
};

class BattleFixture : public menutest::MenuFixture {
  protected:
    void SetUp() override {
        MenuFixture::SetUp();
        Battle() = {};
        game->rolls = &constant;
        GameVariables& v = vars();
        v.partyCount = kPartySlotCount;
        v.enemySlotCount = kEnemySlotCount;
        for (int m = 0; m < kPartySlotCount; ++m) {
            v.partyOrder[m] = 40 + m;
            CharacterRecord& c = Character(m);
            c.maxHp = c.hp = 100 + m;
            c.maxEn = 30;
            c.en = 20;
            c.maxMp = c.mp = 10;
            c.battleSpeed = 20 + m;
        }
        for (int e = 0; e < 3; ++e) {
            MonsterStats& s = world().monsterStats[e];
            s.maxHp = s.hp = 50 + e;
            s.speed = 10 + e;
            v.EncounterFormation[0][e] = e + 1;
        }
        v.battleFormation = 0;
        v.scenarioNumber = 901;  // no random formation
    }

    // The character in party position m.
    CharacterRecord& Character(int m) { return world().characters[vars().partyOrder[m]]; }
    BattleSceneEntity& battle() { return *game->battleScene; }
    BattleControl& control() { return *game->battleScene->GetControl(); }
    PartyBattler& member(int m) { return game->battleScene->partyBattlers[m]; }
    EnemyBattler& enemy(int e) { return game->battleScene->enemyBattlers[e]; }

    void Script(ScriptedRolls& rolls) { game->rolls = &rolls; }
    void Hold(int buttons, int directions = 0) {
        sys().input.buttons = buttons;
        sys().input.directions = directions;
    }

    ConstantRolls constant{0};
};

}  // namespace battletest
