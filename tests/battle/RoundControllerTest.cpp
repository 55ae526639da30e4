/*
 * Drives the battle round frame by frame and checks how turns are ordered, started, timed and
 * ended; the sort is also tested on its own arrays. Tests share the state behind vars(),
 * control(), member() and enemy(): they prepare it, advance frames, then read it back. The set-up
 * runs first because it fills the battler slots. A test can then let a frame do the round start,
 * or use TurnOf() to jump into one battler's turn. Battler ids cover both sides: 0 to 4 are
 * members, 5 to 10 are enemy slots 0 to 5.
 */
#include <gtest/gtest.h>

#include <vector>

#include "battle/BattleTerms.h"
#include "battle/BattleTestSupport.h"
#include "battle/CObjectVqDXBtl.h"

namespace {

using battletest::BattleFixture;

class RoundControllerTest : public BattleFixture {
  protected:
    // The base fixture has to prepare its data before SetupBattle() copies that data into the
    // battler slots. Since this also sets battleSetUpDone, a test that wants another formation
    // must clear that flag and call SetupBattle() again.
    void SetUp() override {
        BattleFixture::SetUp();
        CObjectVqDXBtl().SetupBattle();
    }
    void Frame() { CObjectVqDXBtl().UpdateBattleRound(); }
    void KnockOutEveryone() {
        for (int m = 0; m < kPartySlotCount; ++m) member(m).knockedOut = 1;
        for (int e = 0; e < kEnemySlotCount; ++e) enemy(e).knockedOut = 1;
    }
    // A running round whose turn at position `position` belongs to `actor`
    // and has just been started.
    void TurnOf(int actor, int position = 0) {
        // Marking round and turn as already started skips both start steps, so no initiative is
        // rolled and the order below stays as written. Phase, roundOver and enemyActionSlot are
        // left alone and carry over from an earlier turn in the same test.
        vars().battleRoundRunning = 1;
        control().roundStarted = 1;
        control().turnStarted = 1;
        control().turnIndex = control().turnCursor = position;
        // Every position gets a valid id before the chosen one is overwritten. The actor can
        // therefore appear twice: TurnOf(5, 3) gives 0, 1, 2, 5, 4, 5 and so on, with battler 3
        // missing.
        for (int k = 0; k < kBattlerCount; ++k) control().turnOrder[k].battlerId = k;
        control().turnOrder[position].battlerId = actor;
    }
    // Frames until the turn at the current position ends (at most 400).
    int FramesToTurnEnd() {
        const int index = control().turnIndex;
        for (int frame = 1; frame <= 400; ++frame) {
            Frame();
            // The index alone is not enough: the last turn of a round leaves it at 10 and raises
            // roundOver, and an enemy with an extra action keeps its index and only drops
            // turnStarted. roundOver must be 0 on entry, or the first frame already counts as the
            // end.
            if (control().turnIndex != index || control().roundOver == 1 ||
                control().turnStarted == 0)
                return frame;
        }
        // No end within 400 frames gives -1, which no expected length matches, so a stuck turn
        // fails the test instead of hanging it.
        return -1;
    }
};

TEST_F(RoundControllerTest, RoundStartRollsInitiativeForEveryBattlerMembersFirst) {
    KnockOutEveryone();
    const int memberSpeeds[5] = {100, 31, 64, 0, 33};
    for (int m = 0; m < 5; ++m) member(m).speed = memberSpeeds[m];
    member(3).absent = 1;
    enemy(0).speed = 96;
    // One draw per battler in id order, each as lowest, highest and scripted result. The upper
    // bounds fit speed / 32 in whole numbers: 100 gives 3, 64 gives 2, 33 gives 1 and 31 gives 0.
    // Knocked-out battlers and the absent member 3 use up a draw too, so leaving one out would
    // shift the results of those behind it.
    ScriptedRolls rolls({{{0, 3, 3},
                          {0, 0, 0},
                          {0, 2, 1},
                          {0, 0, 0},
                          {0, 1, 1},
                          {0, 3, 0},
                          {0, 0, 0},
                          {0, 0, 0},
                          {0, 0, 0},
                          {0, 0, 0},
                          {0, 0, 0}}});
    Script(rolls);
    vars().battleRoundRunning = 1;
    Frame();
    const TurnOrderEntry* order = control().turnOrder;
    // 100 - 1 + 3 = 102, 96 - 1 + 0 = 95, 63 + 1, 33 + 1, 31, then speed 1s
    // (enemies 1..5 are the set-up's empty-slot speed 1 or their monster's).
    EXPECT_EQ(order[0].battlerId, 0);
    EXPECT_EQ(order[0].initiative, 102);
    EXPECT_EQ(order[1].battlerId, 5);
    EXPECT_EQ(order[1].initiative, 95);
    EXPECT_EQ(order[2].battlerId, 2);
    EXPECT_EQ(order[2].initiative, 64);
    EXPECT_EQ(order[3].battlerId, 4);
    EXPECT_EQ(order[3].initiative, 34);
    EXPECT_EQ(order[4].battlerId, 1);
    EXPECT_EQ(order[4].initiative, 31);
    EXPECT_EQ(control().roundStarted, 1);
}

TEST_F(RoundControllerTest, TheSortOrdersByFallingInitiativeAndNeverSwapsEqualOnesDirectly) {
    struct Case {
        const char* what;
        std::vector<int> initiative;  // by battler id
        std::vector<int> order;
    };
    // The expected orders fit a gap-4 pass followed by a pass over neighbours. In the mixed case
    // the first pass leaves ids 4, 5, 10, 7, 8, 9, 2, 3, 0, 1, 6; the second moves only smaller
    // values back, so the three fives come out as 4, 10, 8 and not in id order.
    const Case cases[] = {
        {"all equal", {7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"rising", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}},
        {"a tie with the front",
         {1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0},
         {0, 4, 1, 2, 3, 5, 6, 7, 8, 9, 10}},
        // The gap-4 pass carries 4 past 1 although both have 5.
        {"a tie jumped by the gap of 4",
         {0, 5, 0, 0, 5, 0, 0, 0, 0, 0, 0},
         {4, 1, 2, 3, 0, 5, 6, 7, 8, 9, 10}},
        {"mixed", {3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5}, {5, 7, 4, 10, 8, 2, 9, 0, 6, 3, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TurnOrderEntry order[kBattlerCount];
        for (int k = 0; k < kBattlerCount; ++k) order[k] = {k, c.initiative[k]};
        SortTurnOrder(order, kBattlerCount);
        std::vector<int> ids;
        for (const TurnOrderEntry& e : order) ids.push_back(e.battlerId);
        EXPECT_EQ(ids, c.order);
    }
}

TEST_F(RoundControllerTest, RoundStartGivesStandingMembersThreeEnAndClearsTheRoundWords) {
    // The gain stops at maxEn: 29 + 3 would be 32, but 30 is expected. Member 1 shows the plain
    // case, 10 to 13, while the knocked-out member 2 and the stoned member 3 stay at 10.
    member(0).en = 29;
    member(0).maxEn = 30;
    member(1).en = 10;
    member(2).en = 10;
    member(2).knockedOut = 1;
    member(3).en = 10;
    member(3).stoned = 1;
    member(4).en = 30;
    member(4).poisonShown = 1;
    enemy(2).poisonShown = 1;
    // Stale values from an earlier round. The round start has to reset them, so each is given a
    // non-zero value that would show up if it survived.
    battlemenu::CommandCursor(menu()) = 4;
    control().roundEndStep = 12;
    control().poseCellX[7] = 3;
    vars().battleRoundRunning = 1;
    Frame();
    EXPECT_EQ(member(0).en, 30);
    EXPECT_EQ(member(1).en, 13);
    EXPECT_EQ(member(2).en, 10);
    EXPECT_EQ(member(3).en, 10);
    EXPECT_EQ(member(4).en, 30);
    EXPECT_EQ(member(4).poisonShown, 0);
    EXPECT_EQ(enemy(2).poisonShown, 0);
    EXPECT_EQ(battlemenu::CommandCursor(menu()), 0);
    EXPECT_EQ(control().roundEndStep, 0);
    EXPECT_EQ(control().poseCellX[7], 0);
}

TEST_F(RoundControllerTest, TurnLengthsByCommandAndState) {
    struct Case {
        const char* what;
        int actor;
        int command;
        int magicId;
        void (*state)(PartyBattler&, EnemyBattler&);
        std::vector<int> escapeRoll;  // the one roll of an escape, if any
        int frames;
    };
    auto none = [](PartyBattler&, EnemyBattler&) {};
    // Lengths fall into three groups: 88 frames for a strike, 96 for other visible actions, and 1
    // for a turn with nothing to play. The escape draw is 0 to 99, and 39 against 40 pins the
    // limit between success and failure. Actor 5 is enemy slot 0; actor 8 is slot 3, which the
    // set-up leaves empty.
    const Case cases[] = {
        {"attack", 0, kCommandAttack, 0, none, {}, 88},
        {"magic 86", 0, kCommandMagic, 86, none, {}, 96},
        {"magic 87 strikes", 0, kCommandMagic, 87, none, {}, 88},
        {"item", 0, kCommandItem, 0, none, {}, 96},
        {"row change", 0, kCommandRowChange, 0, none, {}, 96},
        {"escape made", 0, kCommandEscape, 0, none, {39}, 96},
        {"escape failed", 0, kCommandEscape, 0, none, {40}, 1},
        {"defend", 0, kCommandDefend, 0, none, {}, 1},
        {"cannot act", 0, kCommandCannotAct, 0, none, {}, 1},
        {"asleep",
         0,
         kCommandAttack,
         0,
         [](PartyBattler& m, EnemyBattler&) { m.asleep = 1; },
         {},
         1},
        {"paralysed item",
         0,
         kCommandItem,
         0,
         [](PartyBattler& m, EnemyBattler&) { m.paralysed = 1; },
         {},
         1},
        {"absent",
         0,
         kCommandAttack,
         0,
         [](PartyBattler& m, EnemyBattler&) { m.absent = 1; },
         {},
         1},
        {"knocked out escape rolls nothing",
         0,
         kCommandEscape,
         0,
         [](PartyBattler& m, EnemyBattler&) { m.knockedOut = 1; },
         {},
         1},
        {"enemy", 5, 0, 0, none, {}, 96},
        {"enemy asleep", 5, 0, 0, [](PartyBattler&, EnemyBattler& e) { e.asleep = 1; }, {}, 1},
        {"enemy slot empty", 8, 0, 0, none, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SetupBattle() does nothing while this flag is 1, and without a fresh set-up the sleep,
        // absence or knock-out of one case would leak into the next.
        vars().battleSetUpDone = 0;
        CObjectVqDXBtl().SetupBattle();
        TurnOf(c.actor);
        vars().memberCommand[0] = c.command;
        member(0).magicId[0] = c.magicId;
        c.state(member(0), enemy(0));
        ScriptedRolls rolls;
        // Only the escapes that roll get a draw. For the others the script stays empty, since
        // their turns are expected to roll nothing.
        if (!c.escapeRoll.empty()) rolls.Add({{0, 99, c.escapeRoll[0]}});
        Script(rolls);
        EXPECT_EQ(FramesToTurnEnd(), c.frames);
        EXPECT_EQ(control().phase, 0);
        EXPECT_EQ(control().turnIndex, 1);
        EXPECT_EQ(control().turnCursor, 1);
        // The next pass calls SetupBattle() before it installs its own script, so the fixture's
        // roller must be back in place by then.
        game->rolls = &constant;
    }
}

TEST_F(RoundControllerTest, AnAttackRunsItsPhasesOnTheClock) {
    TurnOf(0);
    vars().memberCommand[0] = kCommandAttack;
    std::vector<int> phaseAt;  // phase after each frame
    for (int frame = 1; frame <= 88; ++frame) {
        Frame();
        phaseAt.push_back(control().phase);
    }
    EXPECT_EQ(phaseAt[0], 0);
    // Read after all 88 frames, not after the first: the finished turn has put the phase clock
    // back to 0. The entries of phaseAt count from 0, so phaseAt[86] is the state after frame 87,
    // the last one before the turn ends.
    EXPECT_EQ(control().phaseFrame, 0);
    EXPECT_EQ(phaseAt[30], 3);
    EXPECT_EQ(phaseAt[31], 4);  // frame 32
    EXPECT_EQ(phaseAt[35], 5);  // frame 36
    EXPECT_EQ(phaseAt[39], 6);  // frame 40
    EXPECT_EQ(phaseAt[86], 11);
    EXPECT_EQ(control().turnIndex, 1);
}

TEST_F(RoundControllerTest, ARowChangeTogglesTheRowAndAnEscapeMarksTheMember) {
    TurnOf(0);
    vars().memberCommand[0] = kCommandRowChange;
    vars().Stance()[0] = kStanceStrike;
    EXPECT_EQ(FramesToTurnEnd(), 96);
    EXPECT_EQ(member(0).backRow, 1);
    EXPECT_EQ(control().rowChangeCounter, 0);
    EXPECT_EQ(vars().Stance()[0], kStanceNone);

    TurnOf(1, 1);
    vars().memberCommand[1] = kCommandEscape;
    member(1).asleep = 1;  // rolls all the same, and gets away
    ScriptedRolls rolls({{{0, 99, 0}}});
    Script(rolls);
    // An awake member's successful escape lasts 96 frames; asleep, the turn is over in one, yet
    // the member is still marked as escaped.
    EXPECT_EQ(FramesToTurnEnd(), 1);
    EXPECT_EQ(member(1).escaped, 1);
}

TEST_F(RoundControllerTest, TheLastTurnEndsTheRoundAndLeavesTheIndexAtTen) {
    for (int actor : {3, 7}) {
        SCOPED_TRACE(actor);
        TurnOf(actor, 10);
        // TurnOf() does not clear roundOver, and the first pass leaves it at 1. Without this line
        // the enemy's turn would seem to end after one frame.
        control().roundOver = 0;
        vars().memberCommand[3] = kCommandDefend;
        // Battler 3 is a member who defends, which takes one frame; battler 7 is enemy slot 2 and
        // plays a full 96-frame action. Both must end the round the same way.
        EXPECT_EQ(FramesToTurnEnd(), actor == 3 ? 1 : 96);
        EXPECT_EQ(control().roundOver, 1);
        EXPECT_EQ(control().turnIndex, 10);
        EXPECT_EQ(control().turnCursor, 10);
        // The acting block stands still while the round is over.
        Frame();
        EXPECT_EQ(control().phaseFrame, 0);
    }
}

TEST_F(RoundControllerTest, BossSlotZeroActsTwiceAndNoOtherEnemyRepeats) {
    vars().battleSetUpDone = 0;
    vars().battleFormation = 80;
    vars().EncounterFormation[80][0] = 1;
    vars().EncounterFormation[80][1] = 2;
    CObjectVqDXBtl().SetupBattle();
    // Everything below depends on the extra action, so the test stops here if the set-up did not
    // grant it.
    ASSERT_EQ(enemy(0).extraActions, 1);

    TurnOf(5, 3);
    EXPECT_EQ(FramesToTurnEnd(), 96);
    EXPECT_EQ(control().turnIndex, 3);  // the same enemy again
    // enemyActionSlot tells the two actions of one turn apart: 0 during the first, 1 during the
    // second, and 0 again once the turn passes on.
    EXPECT_EQ(control().enemyActionSlot, 1);
    EXPECT_EQ(FramesToTurnEnd(), 96);  // its second action starts on the next frame
    EXPECT_EQ(control().turnIndex, 4);
    EXPECT_EQ(control().enemyActionSlot, 0);

    TurnOf(6, 3);  // slot 1: no extra action of its own
    EXPECT_EQ(FramesToTurnEnd(), 96);
    EXPECT_EQ(control().turnIndex, 4);
    EXPECT_EQ(control().enemyActionSlot, 0);

    TurnOf(5, 10);  // last in the order: the round ends after one action
    EXPECT_EQ(FramesToTurnEnd(), 96);
    EXPECT_EQ(control().roundOver, 1);
    EXPECT_EQ(control().enemyActionSlot, 0);
}

TEST_F(RoundControllerTest, TheTurnStartCountsAndNarrowsAnAllTargetAction) {
    struct Case {
        int standingEnemies;
        int want;
    };
    for (const Case c : {Case{1, 0}, Case{2, 1}}) {
        SCOPED_TRACE(c.standingEnemies);
        TurnOf(0);
        // Undoes what TurnOf() set, so that the next frame performs the turn start. The expected
        // results also show that this step runs while battleRoundRunning is 0.
        control().turnStarted = 0;
        vars().battleRoundRunning = 0;
        for (int e = 0; e < 3; ++e) enemy(e).knockedOut = e < c.standingEnemies ? 0 : 1;
        // A stoned member is not standing but is not knocked out either, which is why the two
        // member counts below differ, 4 against 5.
        member(4).stoned = 1;
        member(0).allTargets[0] = 1;
        member(0).ownSide[0] = 0;
        member(2).pendingValue = 9;
        control().drainMp = 1;
        control().reflectMark[6] = 2;
        Frame();
        // With one enemy standing, the action loses its all-targets mark; with two it keeps it.
        EXPECT_EQ(member(0).allTargets[0], c.want);
        EXPECT_EQ(vars().membersStanding, 4);
        EXPECT_EQ(vars().membersNotKo, 5);
        EXPECT_EQ(vars().enemiesStanding, c.standingEnemies);
        EXPECT_EQ(vars().enemiesNotKo, c.standingEnemies + 3);  // empty slots are not knocked out
        EXPECT_EQ(member(2).pendingValue, 0);
        EXPECT_EQ(control().drainMp, 0);
        EXPECT_EQ(control().reflectMark[6], 0);
        EXPECT_EQ(control().turnStarted, 1);
    }
}

}  // namespace
