#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "battle/BattleTerms.h"
#include "battle/BattleTestSupport.h"
#include "battle/CObjectVqDXBtl.h"
#include "battle_scene/CMenuVqDXBtl.h"
#include "menu/WindowProtocol.h"
#include "render/TextureSlots.h"

namespace {

using battletest::BattleFixture;

// (resultPage, resultSubPage)
using Shown = std::pair<int, int>;

class ResultPagesTest : public BattleFixture {
  public:
    using BattleFixture::control;
    using BattleFixture::enemy;
    using BattleFixture::member;
    using BattleFixture::vars;

    void Victory() {
        for (int e = 0; e < kEnemySlotCount; ++e) enemy(e).knockedOut = 1;
    }

  protected:
    void SetUp() override {
        BattleFixture::SetUp();
        vars().battleSetUpDone = 0;
        CObjectVqDXBtl().SetupBattle();
        for (int& f : vars().levelUpFlag) f = 0;
        for (int& f : vars().dropFlag) f = 0;
        for (int& n : vars().newMagicCount) n = 0;
        vars().lastLevelUpPage = 1;
        vars().battleNotWon = 0;
        Battle().pageConfirmLatch = false;
        control().battleEndCounter = 1;
        battlemenu::ResultPage(menu()) = 1;
    }
    void Frame(bool confirm) {
        Hold(confirm ? kConfirmButton : 0);
        ClearSprites();
        CMenuVqDXBtl menu;
        menu.UpdateBattleMenu();
        menu.DrawBattleMenu();
    }
    // The pages in the order they show, pressing confirm every other frame
    // (or never), until page 8 or a generous limit.
    std::vector<Shown> Pages(bool press) {
        std::vector<Shown> out;
        // The rewards frame draws page 1 before the pages are first turned.
        CMenuVqDXBtl().DrawBattleMenu();
        for (int frame = 0; frame < 3000; ++frame) {
            const Shown now{battlemenu::ResultPage(menu()), battlemenu::ResultSubPage(menu())};
            if (out.empty() || out.back() != now) out.push_back(now);
            if (now.first == 8) break;
            Frame(press && frame % 2 == 0);
        }
        return out;
    }
};

TEST_F(ResultPagesTest, EndStatesTurnTheirPagesInOrder) {
    struct Case {
        const char* name;
        std::function<void(ResultPagesTest&)> set;
        std::vector<Shown> pages;
        int wipedOut, notWon;
    };
    const std::vector<Case> cases = {
        {"victory", [](ResultPagesTest& t) { t.Victory(); }, {{1, 0}, {8, 0}}, 0, 0},
        {"victory with a drop",
         [](ResultPagesTest& t) {
             t.Victory();
             t.vars().dropFlag[1] = 1;
         },
         {{1, 0}, {2, 0}, {8, 0}},
         0,
         0},
        {"drop and two level-ups",
         [](ResultPagesTest& t) {
             t.Victory();
             t.vars().dropFlag[0] = 1;
             t.vars().levelUpFlag[0] = t.vars().levelUpFlag[2] = 1;
         },
         {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {8, 0}},
         0,
         0},
        {"a fallen member's level-up is not shown",
         [](ResultPagesTest& t) {
             t.Victory();
             t.vars().levelUpFlag[1] = t.vars().levelUpFlag[3] = 1;
             t.member(1).knockedOut = 1;
         },
         {{1, 0}, {2, 0}, {8, 0}},
         0,
         0},
        {"seven new spells take two sub-pages",
         [](ResultPagesTest& t) {
             t.Victory();
             t.vars().levelUpFlag[0] = 1;
             t.vars().newMagicCount[t.vars().partyOrder[0]] = 7;
         },
         {{1, 0}, {2, 0}, {2, 1}, {2, 2}, {8, 0}},
         0,
         0},
        {"escape of a party of three",
         [](ResultPagesTest& t) {
             // The party count stays five: the two empty places are absent.
             for (int m = 0; m < 5; ++m) (m < 3 ? t.member(m).escaped : t.member(m).absent) = 1;
             t.vars().dropFlag[0] = 1;  // an enemy defeated before the escape
         },
         {{1, 0}, {8, 0}},
         0,
         1},
        {"wipe-out",
         [](ResultPagesTest& t) {
             for (int m = 0; m < 4; ++m) t.member(m).knockedOut = 1;
             t.member(4).absent = 1;
         },
         {{1, 0}, {8, 0}},
         1,
         0},
    };
    for (const Case& c : cases) {
        for (bool press : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (press ? ", pressed" : ", timed out"));
            SetUp();
            c.set(*this);
            EXPECT_EQ(Pages(press), c.pages);
            EXPECT_EQ(control().wipedOut, c.wipedOut);
            EXPECT_EQ(vars().battleNotWon, c.notWon);
        }
    }
}

TEST_F(ResultPagesTest, AHeldConfirmTurnsOnePageAndTheTimeoutIs180Frames) {
    Victory();
    vars().dropFlag[0] = 1;
    CMenuVqDXBtl().DrawBattleMenu();
    Frame(true);
    EXPECT_EQ(battlemenu::ResultPage(menu()), 2);
    for (int i = 0; i < 179; ++i) Frame(true);  // held: no second advance
    EXPECT_EQ(battlemenu::ResultPage(menu()), 2);
    Frame(true);  // the 180th frame on the page
    EXPECT_EQ(battlemenu::ResultPage(menu()), 8);
}

TEST_F(ResultPagesTest, TheVictoryPageShowsTheSumsOfTheDefeated) {
    world().monsterStats[0].exp = 12;
    world().monsterStats[1].exp = 30;
    world().monsterStats[0].gold = 5;
    Victory();
    enemy(2).knockedOut = 0;
    enemy(2).escaped = 1;
    world().monsterStats[2].exp = 1000;  // fled: not counted
    Frame(false);
    std::vector<menutest::Drawn> exp, gold;
    for (const menutest::Drawn& d : Sprites()) {
        if (d.slot != texslot::kAsciiPlainSlot || d.x < 466 || d.x >= 466 + 90) continue;
        (d.y == 584 ? exp : gold).push_back(d);
    }
    ASSERT_EQ(exp.size(), 9u);
    ASSERT_EQ(gold.size(), 9u);
    const auto cell = [](int c) { return std::pair{16 * (c % 16), 32 * (c / 16)}; };
    EXPECT_EQ((std::pair{exp[7].srcX, exp[7].srcY}), cell('4'));
    EXPECT_EQ((std::pair{exp[8].srcX, exp[8].srcY}), cell('2'));
    EXPECT_EQ((std::pair{exp[6].srcX, exp[6].srcY}), cell(' '));
    EXPECT_EQ((std::pair{gold[8].srcX, gold[8].srcY}), cell('5'));
    EXPECT_EQ(gold[0].y, 604);
}

}  // namespace
