/*
 * Checks how enemies choose their actions and targets at the start of a round, and how confusion
 * overrides an action when a battler's turn starts. An action lives in a numbered slot of parallel
 * arrays holding kind flags, side, spread, ids and targets. SetEnemyAction fills one slot, and
 * ChooseEnemyActionEntry picks the table entry to fill it from. The rest is reached through one
 * frame of the round controller. Scripted dice list each draw in order, so adding, dropping or
 * reordering a roll in the controller breaks these tests even when the outcome is the same.
 */
#include <gtest/gtest.h>

#include <vector>

#include "battle/BattleTerms.h"
#include "battle/BattleTestSupport.h"
#include "battle/CObjectVqDXBtl.h"
#include "battle/CallRolls.h"

namespace {

using battletest::BattleFixture;

class EnemyActionTest : public BattleFixture {
  protected:
    void SetUp() override {
        BattleFixture::SetUp();
        CObjectVqDXBtl().SetupBattle();
        // A speed of 1 limits each initiative draw to the range 0..0, so the turn order brings no
        // chance into the scripts.
        for (int m = 0; m < kPartySlotCount; ++m) member(m).speed = 1;
        for (int e = 0; e < kEnemySlotCount; ++e) {
            // Setup has already filled the enemies, so each is emptied together with its action
            // table; a test then lists only the entries it needs.
            enemy(e) = {};
            enemy(e).speed = 1;
            enemy(e).extraActions = 0;
            for (EnemyActionEntry& entry : control().enemyActionTable[e]) entry = {};
        }
        for (int e = 3; e < kEnemySlotCount; ++e) enemy(e).absent = 1;
        control().turnStarted = 1;
    }
    void Frame() { CObjectVqDXBtl().UpdateBattleRound(); }
    EnemyActionEntry* Table(int e) { return control().enemyActionTable[e]; }
    // The turn of `actor` starts on the next frame, outside a running round,
    // so the turn start's draws are the only ones.
    void TurnStartOf(int actor) {
        // With the round stopped and the turn not started, the next frame runs the turn start and
        // no round start. The frame uses this up, so call it again before each further turn.
        vars().battleRoundRunning = 0;
        control().turnStarted = 0;
        control().turnCursor = 0;
        control().turnOrder[0].battlerId = actor;
    }
};

TEST_F(EnemyActionTest, SetEnemyActionWritesTheKindsSlotAndLeavesTargets) {
    struct Case {
        int kind, value, side;
        int attack, magic, item, guard, escape, none, ownSide, all, magicId, itemId;
    };
    // The value 9 goes to the spell id for kinds 1 and 2 and to the item id for kinds 3 and 4, and
    // the unused id becomes 0. Kinds 2 and 4 set the all-targets flag. Kind 7 drops the side it
    // was given: side 1 goes in and ownSide comes out 0.
    const Case cases[] = {
        {0, 9, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0}, {1, 9, 1, 0, 1, 0, 0, 0, 0, 1, 0, 9, 0},
        {2, 9, 0, 0, 1, 0, 0, 0, 0, 0, 1, 9, 0}, {3, 9, 1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 9},
        {4, 9, 1, 0, 0, 1, 0, 0, 0, 1, 1, 0, 9}, {5, 9, 1, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0},
        {6, 9, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0}, {7, 9, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EnemyBattler& e = enemy(2);
        // Every flag is raised first, so a case also proves that the call clears the kinds it does
        // not choose.
        for (int* flag : {&e.actAttack[3], &e.actMagic[3], &e.actItem[3], &e.actGuard[3],
                          &e.actEscape[3], &e.actNone[3]})
            *flag = 1;
        e.foeTarget[3] = 4;
        e.allyTarget[3] = 5;
        e.allTargets[3] = 1;
        CObjectVqDXBtl().SetEnemyAction(2, 3, c.kind, c.value, c.side);
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(e.actAttack[3], c.attack);
        EXPECT_EQ(e.actMagic[3], c.magic);
        EXPECT_EQ(e.actItem[3], c.item);
        EXPECT_EQ(e.actGuard[3], c.guard);
        EXPECT_EQ(e.actEscape[3], c.escape);
        EXPECT_EQ(e.actNone[3], c.none);
        EXPECT_EQ(e.ownSide[3], c.ownSide);
        EXPECT_EQ(e.allTargets[3], c.all);
        EXPECT_EQ(e.magicId[3], c.magicId);
        EXPECT_EQ(e.itemId[3], c.itemId);
        EXPECT_EQ(e.foeTarget[3], 4);
        EXPECT_EQ(e.allyTarget[3], 5);
    }
    // Kinds outside 0..7 change nothing.
    enemy(2).actAttack[3] = 1;
    enemy(2).magicId[3] = 4;
    for (int kind : {-1, 8}) CObjectVqDXBtl().SetEnemyAction(2, 3, kind, 1, 1);
    EXPECT_EQ(enemy(2).actAttack[3], 1);
    EXPECT_EQ(enemy(2).magicId[3], 4);
}

TEST_F(EnemyActionTest, ChoiceShrinksTheRangeByEachFailedChance) {
    struct Case {
        std::vector<int> chances;  // entries 0..6; the rest 0
        std::vector<ScriptedDraw> draws;
        int entry;
    };
    // Each entry is drawn against what is left of 100 and taken when the draw is below its chance.
    // With chances 10, 20, 30: 10 fails in 0..99, 20 fails in 0..89, and 29 succeeds in 0..69, so
    // entry 2 is taken. An entry of chance 0 still costs a draw, and entry 7 is the fallback when
    // the first seven fail, whatever their chances.
    const Case cases[] = {
        {{100}, {{0, 99, 99}}, 0},
        {{30, 70}, {{0, 99, 29}}, 0},
        {{30, 70}, {{0, 99, 30}, {0, 69, 69}}, 1},
        {{50, 50}, {{0, 99, 50}, {0, 49, 49}}, 1},
        {{10, 20, 30}, {{0, 99, 10}, {0, 89, 20}, {0, 69, 29}}, 2},
        {{},
         {{0, 99, 0}, {0, 99, 0}, {0, 99, 0}, {0, 99, 0}, {0, 99, 0}, {0, 99, 0}, {0, 99, 0}},
         7},
        {{10, 10, 10, 10, 10, 10, 10},
         {{0, 99, 10},
          {0, 89, 10},
          {0, 79, 10},
          {0, 69, 10},
          {0, 59, 10},
          {0, 49, 10},
          {0, 39, 10}},
         7},
        {{0, 0, 0, 0, 0, 0, 5},
         {{0, 99, 0}, {0, 99, 0}, {0, 99, 0}, {0, 99, 0}, {0, 99, 0}, {0, 99, 0}, {0, 99, 4}},
         6},
    };
    for (const Case& c : cases) {
        EnemyActionEntry table[kEnemyActionEntries] = {};
        for (size_t k = 0; k < c.chances.size(); ++k) table[k].chance = c.chances[k];
        table[7].chance = 100;  // never read
        ScriptedRolls rolls({c.draws});
        Script(rolls);
        CallRolls call;
        EXPECT_EQ(ChooseEnemyActionEntry(table, call), c.entry);
    }
}

TEST_F(EnemyActionTest, RoundStartChoosesBeforeTheInitiativeAndTargetsAfterTheSort) {
    member(1).knockedOut = 1;  // standing members 0, 2, 3, 4
    enemy(1).extraActions = 1;
    enemy(2).knockedOut = 1;  // standing enemies 0, 1
    // This old action has to be replaced by the empty one, since enemy 2 is out and chooses
    // nothing despite its table entry of 100.
    enemy(2).actAttack[0] = 1;
    // Slots run from 0 to extraActions inclusive, so -1 leaves these enemies none. Otherwise they
    // would add target draws, because enemies that are out are still aimed.
    for (int e = 3; e < kEnemySlotCount; ++e) enemy(e).extraActions = -1;
    Table(0)[0] = {kEnemyAttack, 0, 0, 30};
    Table(0)[1] = {kEnemyMagic, 5, 1, 70};
    Table(1)[0] = {kEnemyItemAll, 3, 0, 50};
    Table(1)[7] = {kEnemyGuard, 0, 0, 0};
    Table(2)[0] = {kEnemyAttack, 0, 0, 100};
    // Enemy 0 fails its 30 with a 40, then 10 is below the remaining 70, giving entry 1. Enemy 1
    // draws seven times for slot 0 and falls through to entry 7, then takes entry 0 for slot 1
    // because 49 is below 50. Enemy 2 draws nothing.
    std::vector<ScriptedDraw> draws = {
        {0, 99, 40}, {0, 69, 10},                                      // enemy 0: entry 1
        {0, 99, 50}, {0, 49, 0},  {0, 49, 0}, {0, 49, 0}, {0, 49, 0},  // enemy 1 slot 0:
        {0, 49, 0},  {0, 49, 0},                                       // entry 7
        {0, 99, 49},                                                   // slot 1: entry 0
    };
    // One draw for each battler, fallen or absent ones included.
    for (int k = 0; k < kBattlerCount; ++k) draws.push_back({0, 0, 0});  // initiative
    // Foe targets of enemy 0, enemy 1 slots 0 and 1, enemy 2 (out, still aimed).
    for (int v : {0, 1, 3, 2}) draws.push_back({0, 3, v});
    // Ally targets come in a second pass, after the foe targets of all enemies. A draw is an index
    // into the standing battlers and not an id: foe draw 1 means member 2, because member 1 is
    // down.
    for (int v : {1, 0, 1, 0}) draws.push_back({0, 1, v});
    ScriptedRolls rolls({draws});
    Script(rolls);
    vars().battleRoundRunning = 1;
    Frame();
    EXPECT_EQ(enemy(0).actMagic[0], 1);
    EXPECT_EQ(enemy(0).magicId[0], 5);
    EXPECT_EQ(enemy(0).ownSide[0], 1);
    EXPECT_EQ(enemy(1).actGuard[0], 1);
    EXPECT_EQ(enemy(1).actItem[1], 1);
    EXPECT_EQ(enemy(1).allTargets[1], 1);
    EXPECT_EQ(enemy(1).itemId[1], 3);
    EXPECT_EQ(enemy(2).actAttack[0], 0);
    EXPECT_EQ(enemy(2).actNone[0], 1);
    EXPECT_EQ(enemy(0).foeTarget[0], 0);
    EXPECT_EQ(enemy(1).foeTarget[0], 2);
    EXPECT_EQ(enemy(1).foeTarget[1], 4);
    EXPECT_EQ(enemy(2).foeTarget[0], 3);
    EXPECT_EQ(enemy(0).allyTarget[0], 1);
    EXPECT_EQ(enemy(1).allyTarget[0], 0);
    EXPECT_EQ(enemy(1).allyTarget[1], 1);
    EXPECT_EQ(enemy(2).allyTarget[0], 0);
}

TEST_F(EnemyActionTest, EmptyTargetListsDrawNothingAndKeepTargets) {
    // With every member escaped and every enemy turned to stone both target lists are empty, so
    // there is no range to draw from and the old targets have to stay.
    for (int m = 0; m < kPartySlotCount; ++m) member(m).escaped = 1;
    for (int e = 0; e < kEnemySlotCount; ++e) {
        enemy(e).stoned = 1;
        enemy(e).foeTarget[0] = 3;
        enemy(e).allyTarget[0] = 2;
    }
    std::vector<ScriptedDraw> draws;
    for (int k = 0; k < kBattlerCount; ++k) draws.push_back({0, 0, 0});  // initiative only
    ScriptedRolls rolls({draws});
    Script(rolls);
    vars().battleRoundRunning = 1;
    Frame();
    for (int e = 0; e < kEnemySlotCount; ++e) {
        EXPECT_EQ(enemy(e).foeTarget[0], 3);
        EXPECT_EQ(enemy(e).allyTarget[0], 2);
        EXPECT_EQ(enemy(e).actNone[0], 1);
    }
}

class ConfusedMemberTest : public EnemyActionTest {
  protected:
    void SetUp() override {
        EnemyActionTest::SetUp();
        enemy(1).knockedOut = 1;   // standing enemies 0, 2
        member(3).knockedOut = 1;  // standing members 0, 1, 2, 4
        member(0).confused = 1;
        GameTables& t = world().GetTables();
        // Spell 12 can be cast on one target or on all, which costs an extra draw; spells 30 and
        // 74 go to all without one.
        t.magic[12].targetType = 4;
        t.magic[30].targetType = 3;
        t.magic[74].targetType = 3;
        TurnStartOf(0);
    }
    void Learn(std::vector<int> ids) {
        GameTables& t = world().GetTables();
        const int c = vars().partyOrder[0];
        t.learnedMagicCount[c] = static_cast<int>(ids.size());
        // The list is wiped before it is filled, so a case with fewer spells does not inherit
        // those of the case before.
        for (int k = 0; k < 4; ++k) t.LearnedMagicList[c][k].magicId = 0;
        for (size_t k = 0; k < ids.size(); ++k) t.LearnedMagicList[c][k].magicId = ids[k];
    }
};

TEST_F(ConfusedMemberTest, RollsPickTheCommandSpellSpreadAndSide) {
    struct Case {
        const char* what;
        std::vector<int> learned;
        int escaped;
        std::vector<ScriptedDraw> draws;
        int command, magicId, allTargets, ownSide, foeTarget, allyTarget;
    };
    // Commands fall out of a chain of draws: below 2000 attack, then below 9500 magic, below 3333
    // unable to act, below 5000 defend, else escape. Then a side roll below 33 aims at foes and 33
    // or more at the party, and the last draw indexes the standing battlers of that side. In the
    // first case 1999 attacks, 32 keeps to foes and index 1 of enemies 0 and 2 is enemy 2. Side
    // and target are drawn even when the member ends up unable to act.
    const Case cases[] = {
        {"attack on a foe",
         {},
         0,
         {{0, 9999, 1999}, {0, 99, 32}, {0, 1, 1}},
         kCommandAttack,
         -1,
         0,
         0,
         2,
         -1},
        {"magic on all, turned on the party",
         {12, 30},
         0,
         {{0, 9999, 2000}, {0, 9999, 9499}, {0, 1, 1}, {0, 99, 33}, {0, 3, 3}},
         kCommandMagic,
         30,
         1,
         1,
         -1,
         4},
        {"magic of either spread, all",
         {12},
         0,
         {{0, 9999, 2000}, {0, 9999, 0}, {0, 0, 0}, {0, 99, 50}, {0, 99, 0}, {0, 1, 0}},
         kCommandMagic,
         12,
         1,
         0,
         0,
         -1},
        {"magic of either spread, one",
         {12},
         0,
         {{0, 9999, 2000}, {0, 9999, 0}, {0, 0, 0}, {0, 99, 49}, {0, 99, 0}, {0, 1, 0}},
         kCommandMagic,
         12,
         0,
         0,
         0,
         -1},
        {"no spell learned",
         {},
         0,
         {{0, 9999, 2000}, {0, 9999, 0}, {0, 99, 0}, {0, 1, 0}},
         kCommandCannotAct,
         0,
         0,
         0,
         0,
         -1},
        {"banned spell",
         {74},
         0,
         {{0, 9999, 2000}, {0, 9999, 0}, {0, 0, 0}, {0, 99, 0}, {0, 1, 0}},
         kCommandCannotAct,
         74,
         1,
         0,
         0,
         -1},
        {"stuck",
         {},
         0,
         {{0, 9999, 2000}, {0, 9999, 9500}, {0, 9999, 3332}, {0, 99, 0}, {0, 1, 0}},
         kCommandCannotAct,
         -1,
         -1,
         0,
         0,
         -1},
        {"defend",
         {},
         0,
         {{0, 9999, 2000},
          {0, 9999, 9500},
          {0, 9999, 3333},
          {0, 9999, 4999},
          {0, 99, 0},
          {0, 1, 0}},
         kCommandDefend,
         -1,
         -1,
         0,
         0,
         -1},
        {"escape",
         {},
         0,
         {{0, 9999, 2000},
          {0, 9999, 9500},
          {0, 9999, 3333},
          {0, 9999, 5000},
          {0, 99, 0},
          {0, 1, 0}},
         kCommandEscape,
         -1,
         -1,
         0,
         0,
         -1},
        {"escape when already escaped",
         {},
         1,
         {{0, 9999, 2000},
          {0, 9999, 9500},
          {0, 9999, 3333},
          {0, 9999, 5000},
          {0, 99, 0},
          {0, 1, 0}},
         kCommandCannotAct,
         -1,
         -1,
         0,
         0,
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Learn(c.learned);
        PartyBattler& b = member(0);
        b.escaped = c.escaped;
        // The value -1 marks fields that the turn start leaves alone, which a 0 could not be told
        // apart from.
        b.magicId[0] = -1;
        b.allTargets[0] = -1;
        b.ownSide[0] = 0;
        b.foeTarget[0] = b.allyTarget[0] = -1;
        ScriptedRolls rolls({c.draws});
        Script(rolls);
        // The previous pass started this turn, so it has to be opened again for the confusion
        // rolls to be made.
        TurnStartOf(0);
        Frame();
        EXPECT_EQ(vars().memberCommand[0], c.command);
        EXPECT_EQ(b.magicId[0], c.magicId);
        EXPECT_EQ(b.allTargets[0], c.allTargets);
        EXPECT_EQ(b.ownSide[0], c.ownSide);
        EXPECT_EQ(b.foeTarget[0], c.foeTarget);
        EXPECT_EQ(b.allyTarget[0], c.allyTarget);
    }
}

TEST_F(EnemyActionTest, ConfusedEnemyWithoutFurtherActionsKeepsItsActionAndMaySwitchSides) {
    enemy(1).knockedOut = 1;  // standing enemies 0, 2
    enemy(2).confused = 1;
    CObjectVqDXBtl().SetEnemyAction(2, 0, kEnemyAttack, 0, 0);
    // There is no choice draw, because extraActions is 0 and no slot lies below it. The 33 turns
    // the attack onto the enemies, and index 1 of the standing enemies 0 and 2 is the attacker.
    ScriptedRolls rolls({{{0, 99, 33}, {0, 1, 1}}});
    Script(rolls);
    TurnStartOf(kFirstEnemyId + 2);
    Frame();
    EXPECT_EQ(enemy(2).actAttack[0], 1);
    EXPECT_EQ(enemy(2).ownSide[0], 1);
    EXPECT_EQ(enemy(2).allyTarget[0], 2);  // itself
}

TEST_F(EnemyActionTest, ConfusedEnemyRechoosesSlotsBelowItsExtraActions) {
    enemy(0).confused = 1;
    enemy(0).extraActions = 1;
    // Slot 1 gets a guard that must survive: round start fills slots up to and including
    // extraActions, while confusion only chooses again below it.
    CObjectVqDXBtl().SetEnemyAction(0, 1, kEnemyGuard, 0, 0);
    member(0).knockedOut = 1;  // standing members 1..4
    Table(0)[0] = {kEnemyMagic, 7, 1, 100};
    // The 0 takes entry 0, the 32 aims at the members, and index 2 of the standing members 1 to 4
    // is member 3.
    ScriptedRolls rolls({{{0, 99, 0}, {0, 99, 32}, {0, 3, 2}}});
    Script(rolls);
    TurnStartOf(kFirstEnemyId);
    Frame();
    EXPECT_EQ(enemy(0).actMagic[0], 1);
    EXPECT_EQ(enemy(0).magicId[0], 7);
    EXPECT_EQ(enemy(0).ownSide[0], 1);  // the side roll aims at foes; the flag stays
    EXPECT_EQ(enemy(0).foeTarget[0], 3);
    EXPECT_EQ(enemy(0).actGuard[1], 1);  // slot extraActions keeps its round-start choice
}

// Confused enemy 2 casts magic on all members; its side roll may turn the
// spell onto the enemies. The action is narrowed to one target for the side
// aimed at before the confusion (magic aimed at every battler spared) and for
// the side aimed at after it.
TEST_F(EnemyActionTest, AConfusedEnemysAllTargetSpellIsNarrowedBeforeAndAfterItsSideRoll) {
    constexpr int kSpell = 60;
    struct Case {
        const char* name;
        int targetType;
        int standingMembers, standingEnemies;
        ScriptedRolls::Call draws;  // the side roll, then the target
        int ownSide, allTargets;
    };
    // A spell loses its spread when the side aimed at has one battler standing. Type 3 is tested
    // before and after the side roll, type 14 only after. With one member and three enemies
    // standing, type 3 is narrowed before it flips and stays at 0, while type 14 reaches the three
    // enemies with its spread intact. The target is drawn even when there is one candidate, in the
    // range 0..0.
    const std::vector<Case> cases = {
        {"flips onto one standing enemy", 3, 5, 1, {{0, 99, 50}, {0, 0, 0}}, 1, 0},
        {"every battler flips onto one standing enemy", 14, 5, 1, {{0, 99, 50}, {0, 0, 0}}, 1, 0},
        {"flips away from one standing member", 3, 1, 3, {{0, 99, 50}, {0, 2, 1}}, 1, 0},
        {"every battler flips away from one standing member",
         14,
         1,
         3,
         {{0, 99, 50}, {0, 2, 1}},
         1,
         1},
        {"every battler stays on one standing member", 14, 1, 3, {{0, 99, 10}, {0, 0, 0}}, 0, 0},
        {"flips between crowded sides", 3, 5, 3, {{0, 99, 50}, {0, 2, 0}}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Battlers fall from the front, so a count of 1 leaves only the last member, or enemy 2 on
        // the other side.
        for (int m = 0; m < kPartySlotCount; ++m)
            member(m).knockedOut = m < kPartySlotCount - c.standingMembers ? 1 : 0;
        // Enemy 2, the caster, stands in every case.
        for (int e = 0; e < 3; ++e) enemy(e).knockedOut = e < 3 - c.standingEnemies ? 1 : 0;
        enemy(2).confused = 1;
        world().tables.magic[kSpell].targetType = c.targetType;
        // Written anew for each case, because an earlier one may have cleared the all-targets flag
        // or changed the side.
        CObjectVqDXBtl().SetEnemyAction(2, 0, kEnemyMagicAll, kSpell, 0);
        ScriptedRolls rolls({c.draws});
        Script(rolls);
        TurnStartOf(kFirstEnemyId + 2);
        Frame();
        EXPECT_EQ(enemy(2).ownSide[0], c.ownSide);
        EXPECT_EQ(enemy(2).allTargets[0], c.allTargets);
    }
}

}  // namespace
