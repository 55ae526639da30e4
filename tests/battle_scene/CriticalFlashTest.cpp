/*
 * Checks when DrawCriticalFlash covers the screen with a flash. Two helpers, MemberCrit and
 * EnemyCrit, set up a strike that does flash; each case then changes one circumstance and states
 * whether the flash remains. The decision draws on the acting battler, its action slot, the
 * target's landed flag, the phase and frame, and the state of the round, so a case must leave
 * these consistent with each other.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "battle/BattleTerms.h"
#include "battle/BattleTestSupport.h"
#include "battle_scene/CObjectVqDXBtl30.h"
#include "render/TextureSlots.h"

namespace {

using battletest::BattleFixture;

class CriticalFlashTest : public BattleFixture {
  public:
    // The case tables' set-up functions reach the records through these.
    using BattleFixture::control;
    using BattleFixture::enemy;
    using BattleFixture::member;
    using BattleFixture::vars;
    using BattleFixture::world;

  protected:
    void SetUp() override {
        BattleFixture::SetUp();
        battle().Reset();  // the case tables run their cases on one fixture
        for (int& c : vars().memberCommand) c = kCommandAttack;
        vars().battleRoundRunning = 1;
        control().phase = 6;
        control().phaseFrame = 0;
    }

  public:
    // A member's landed critical strike on an enemy.
    void MemberCrit() {
        control().actorId = 1;
        // The action slot selects which target entry counts, so slot 3 here goes with foeTarget[3]
        // below and with allyTarget[3] in the confused case.
        control().memberActionSlot = 3;
        vars().memberCommand[1] = kCommandAttack;
        member(1).critical = member(1).acted = 1;
        member(1).foeTarget[3] = 2;
        enemy(2).landed = 1;
    }
    void EnemyCrit() {
        control().actorId = kFirstEnemyId + 4;
        control().actorEnemyIndex = 4;
        control().enemyActionSlot = 1;
        // Marks the enemy's action in slot 1 as a plain attack; the enemy magic case clears it and
        // the flash is gone.
        enemy(4).actAttack[1] = 1;
        enemy(4).critical = enemy(4).acted = 1;
        enemy(4).foeTarget[1] = 0;
        member(0).landed = 1;
    }

  protected:
    std::vector<menutest::Drawn> Flashes() {
        ClearSprites();
        CObjectVqDXBtl30().DrawCriticalFlash();
        return Sprites();
    }
};

TEST_F(CriticalFlashTest, OnlyALandedCriticalStrikeFlashesOnTheFirstFrameOfPhaseSix) {
    using Set = std::function<void(CriticalFlashTest&)>;
    struct Case {
        const char* name;
        Set set;
        bool flash;
    };
    // Inside this test the name hides the fixture's member() accessor, so the cases reach battlers
    // through t.member. The case's own change runs after MemberCrit, so it alters a strike that
    // would otherwise flash.
    const auto member = [](Set more) {
        return [more](CriticalFlashTest& t) {
            t.MemberCrit();
            more(t);
        };
    };
    const auto foe = [](Set more) {
        return [more](CriticalFlashTest& t) {
            t.EnemyCrit();
            more(t);
        };
    };
    const Set nothing = [](CriticalFlashTest&) {};
    const std::vector<Case> cases = {
        {"member critical", member(nothing), true},
        {"enemy critical", foe(nothing), true},
        {"evaded", member([](CriticalFlashTest& t) { t.enemy(2).landed = 0; }), false},
        {"not critical", member([](CriticalFlashTest& t) { t.member(1).critical = 0; }), false},
        {"not acted", member([](CriticalFlashTest& t) { t.member(1).acted = 0; }), false},
        {"confused on an ally", member([](CriticalFlashTest& t) {
             // The foe target still names enemy 2, now missed, so the hit on the ally is what
             // brings the flash.
             t.enemy(2).landed = 0;
             t.member(1).allyTarget[3] = 4;
             t.member(4).landed = 1;
         }),
         true},
        {"magic command (weapon skill)",
         member([](CriticalFlashTest& t) { t.vars().memberCommand[1] = kCommandMagic; }), false},
        {"enemy magic", foe([](CriticalFlashTest& t) { t.enemy(4).actAttack[1] = 0; }), false},
        {"enemy on its ally", foe([](CriticalFlashTest& t) {
             t.member(0).landed = 0;
             t.enemy(4).allyTarget[1] = 5;
             t.enemy(5).landed = 1;
         }),
         true},
        {"second frame", member([](CriticalFlashTest& t) { t.control().phaseFrame = 1; }), false},
        {"phase 5", member([](CriticalFlashTest& t) { t.control().phase = 5; }), false},
        {"battle ending", member([](CriticalFlashTest& t) { t.control().battleEndCounter = 1; }),
         false},
        {"round over", member([](CriticalFlashTest& t) { t.control().roundOver = 1; }), false},
        {"menu", member([](CriticalFlashTest& t) { t.vars().battleRoundRunning = 0; }), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilds the state so that one case's changes do not reach the next; the test framework
        // has already run it once before this body.
        SetUp();
        c.set(*this);
        const std::vector<menutest::Drawn> drawn = Flashes();
        if (!c.flash) {
            EXPECT_TRUE(drawn.empty());
            continue;
        }
        ASSERT_EQ(drawn.size(), 1u);
        // A 16 by 16 patch of the system sheet is stretched over the 1280 by 720 screen at full
        // alpha.
        EXPECT_EQ(drawn[0], (menutest::Drawn{texslot::kSystemSheetSlot, 0, 0, 1280, 720, 48, 0, 16,
                                             16, 0xFFFFFFFF}));
    }
}

}  // namespace
