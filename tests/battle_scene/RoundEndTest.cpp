/*
 * Runs the end of a battle round frame by frame and checks the poison damage and its numbers, the
 * rolls that cure paralysis, the removal of used-up items and the reset of the round's state.
 * RoundEndTest starts a battle and marks its round as over; each Frame then makes one
 * UpdateBattleResults call, and the round end is finished once battleRoundRunning is 0. Rolls come
 * from a script that states what a test expects. Without poison one frame is enough; with it the
 * same call has to be repeated while the numbers and knock-outs play.
 */
#include <gtest/gtest.h>

#include <vector>

#include "battle/BattleTerms.h"
#include "battle/BattleTestSupport.h"
#include "battle/CObjectVqDXBtl.h"
#include "battle_scene/CObjectVqDXBtl40.h"
#include "render/TextureSlots.h"

namespace {

using battletest::BattleFixture;

class RoundEndTest : public BattleFixture {
  protected:
    void SetUp() override {
        BattleFixture::SetUp();
        StartRoundEnd();
    }
    // Can be called again to start another round end within a test. The empty script goes in after
    // SetupBattle, so a test begins with no roll expected. Turn counters and stances get values
    // other than their reset ones; otherwise the checks for a reset would pass without one.
    void StartRoundEnd() {
        game->rolls = &constant;
        vars().battleSetUpDone = 0;
        CObjectVqDXBtl().SetupBattle();
        vars().battleRoundRunning = 1;
        control().roundStarted = 1;
        control().roundOver = 1;
        control().turnIndex = control().turnCursor = 10;
        for (int b = 0; b < kBattlerCount; ++b) vars().Stance()[b] = kStanceStrike;
        Script(none);
    }
    void Frame() {
        ClearSprites();
        CObjectVqDXBtl40().UpdateBattleResults();
    }
    // The pop-up cells queued this frame, as (x, y) of each.
    std::vector<menutest::Drawn> PopupCells() {
        std::vector<menutest::Drawn> out;
        for (const menutest::Drawn& d : Sprites())
            if (d.slot == texslot::kAsciiOutlinedSlot) out.push_back(d);
        return out;
    }
    bool Finished() { return vars().battleRoundRunning == 0; }

    ScriptedRolls none;
};

TEST_F(RoundEndTest, WithoutPoisonTheRoundEndTakesOneFrameAndRollsForTheParalysed) {
    struct Case {
        int roll;
        int paralysedAfter;
    };
    // A roll from 0 to 99 cures below 15: 14 is the last that does, 15 the first that does not.
    for (const Case c : {Case{14, 0}, Case{15, 1}}) {
        SCOPED_TRACE(c.roll);
        StartRoundEnd();
        member(1).paralysed = 1;
        enemy(2).paralysed = 1;
        enemy(2).stoned = 1;  // not standing: no roll
        ScriptedRolls rolls({{{0, 99, c.roll}}});
        Script(rolls);
        Frame();
        EXPECT_EQ(member(1).paralysed, c.paralysedAfter);
        EXPECT_EQ(enemy(2).paralysed, 1);
        EXPECT_TRUE(Finished());
        EXPECT_EQ(control().roundOver, 0);
        EXPECT_EQ(control().roundStarted, 0);
        EXPECT_EQ(control().turnIndex, 0);
        EXPECT_EQ(control().turnCursor, 0);
        for (int b = 0; b < kBattlerCount; ++b) EXPECT_EQ(vars().Stance()[b], kStanceNone);
        Script(none);
    }
}

TEST_F(RoundEndTest, PoisonTicksOnceShowsItsNumbersAndKnocksOutWhomItKilled) {
    member(0).maxHp = 320;
    // Poison takes maxHp / 16. Member 0 has 10 hp and takes 320 / 16 = 20: hp stops at 0, but
    // poisonDamage keeps the full 20. Enemy 0 loses 80 / 16 = 5, exactly its hp.
    member(0).hp = 10;
    member(0).poisoned = 1;
    member(2).maxHp = 15;
    member(2).hp = 15;
    member(2).poisoned = 1;  // 15 / 16 = 0 damage, shown as 0
    enemy(0).maxHp = 80;
    enemy(0).hp = 5;
    enemy(0).poisoned = 1;
    control().popupOffset = 0;
    std::vector<int> numbersOn, memberKoOn, enemyKoOn, fadingOn;
    int finishedOn = 0;
    for (int frame = 1; frame <= 120 && finishedOn == 0; ++frame) {
        Frame();
        if (frame == 1) {
            EXPECT_EQ(member(0).hp, 0);
            EXPECT_EQ(member(0).poisonDamage, 20);
            EXPECT_EQ(member(0).allTargets[0], 1);
            EXPECT_EQ(member(2).poisonDamage, 0);
            EXPECT_EQ(enemy(0).hp, 0);
            EXPECT_EQ(enemy(0).poisonDamage, 5);
            EXPECT_EQ(member(1).poisonShown, 0);
        }
        const std::vector<menutest::Drawn> cells = PopupCells();
        if (!cells.empty()) numbersOn.push_back(frame);
        if (frame == 48) {
            // Enemy first, then the members: three numbers of nine cells.
            ASSERT_EQ(cells.size(), 27u);
            EXPECT_EQ(control().popupOffset, 2);
            EXPECT_EQ(cells[0].x, 231 + 16);
            EXPECT_EQ(cells[0].y, 0 - 2 + 200);
            // Cells 0 to 8 are enemy 0's number, 9 to 17 member 0's, 18 to 26 member 2's. The
            // ninth digit lies 8 * 20 = 160 right of the first; '0' is code 48 = 3 * 16, hence
            // source (0, 96).
            const menutest::Drawn& last = cells[17];  // member 0's last digit, "0"
            EXPECT_EQ(last.x, 741 - 48 + 160);
            EXPECT_EQ(last.y, 18 - 2 + 200);
            EXPECT_EQ(last.w, 32);
            EXPECT_EQ(last.h, 64);
            EXPECT_EQ(last.srcX, 0);
            EXPECT_EQ(last.srcY, 96);
            EXPECT_EQ(last.colour, 0xFFFFFFFFu);
        }
        if (frame == 63) {
            // Two pixels a frame over frames 48 to 63 make 32.
            EXPECT_EQ(control().popupOffset, 32);  // up 16 frames
        }
        if (frame == 79) {
            EXPECT_EQ(control().popupOffset, 0);  // and down 16
        }
        if (member(0).knockedOut == 1 && memberKoOn.empty()) memberKoOn.push_back(frame);
        if (enemy(0).knockedOut == 1 && enemyKoOn.empty()) enemyKoOn.push_back(frame);
        if ((enemy(0).colour >> 24) != 0xFF && fadingOn.empty()) fadingOn.push_back(frame);
        if (Finished()) finishedOn = frame;
    }
    ASSERT_FALSE(numbersOn.empty());
    EXPECT_EQ(numbersOn.front(), 48);
    EXPECT_EQ(numbersOn.back(), 95);
    // The fade starts once the numbers have come back down, and its 16th frame, 95, knocks the
    // enemy out. The round end finishes one frame later.
    EXPECT_EQ(fadingOn, std::vector<int>{80});
    EXPECT_EQ(enemyKoOn, std::vector<int>{95});
    EXPECT_EQ(memberKoOn, std::vector<int>{88});
    EXPECT_EQ(member(0).poisoned, 0);  // the knock-out cleared it
    EXPECT_EQ(finishedOn, 96);
}

TEST_F(RoundEndTest, AParalysisRollIsMadeOnEveryFrameOfTheRoundEnd) {
    // The poison is here to keep the round end going beyond one frame; 20 damage out of 320 hp
    // knocks nobody out. Three rolls of 50 leave the paralysis, and the fourth, 0, cures it.
    member(0).poisoned = 1;
    member(0).maxHp = member(0).hp = 320;
    member(3).paralysed = 1;
    ScriptedRolls rolls;
    for (int frame = 0; frame < 3; ++frame) rolls.Add({{0, 99, 50}});
    rolls.Add({{0, 99, 0}});
    Script(rolls);
    for (int frame = 0; frame < 4; ++frame) Frame();
    EXPECT_EQ(member(3).paralysed, 0);
    EXPECT_EQ(rolls.callsMade(), 4);
    Script(none);
    for (int frame = 0; frame < 3; ++frame) Frame();  // nobody paralysed: no rolls
}

TEST_F(RoundEndTest, UsedUpItemsLeaveTheInventoryAndTheFreedPlacesAreEmpty) {
    GameTables& t = world().tables;
    const int ids[7] = {1, 2, 3, 4, 5, 6, 7};
    const int counts[7] = {3, 0, 0, 5, 0, -1, 2};
    for (int i = 0; i < 7; ++i) {
        // itemCounts matches inventory by index, so both have to close up together. Ids 2, 3 and 5
        // have a count of exactly 0 and go; the -1 stays.
        t.inventory[i] = {10 + i, ids[i]};
        t.itemCounts[i] = counts[i];
    }
    t.inventoryCount = 7;
    Frame();
    ASSERT_EQ(t.inventoryCount, 4);
    const int wantIds[4] = {1, 4, 6, 7};
    const int wantCounts[4] = {3, 5, -1, 2};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(t.inventory[i].itemId, wantIds[i]) << i;
        EXPECT_EQ(t.itemCounts[i], wantCounts[i]) << i;
    }
    EXPECT_EQ(t.inventory[1].sortKey, 13);  // sort positions move with their entries
    for (int i = 4; i < 7; ++i) {
        EXPECT_EQ(t.inventory[i].itemId, 0) << i;
        EXPECT_EQ(t.itemCounts[i], 0) << i;
    }
}

TEST_F(RoundEndTest, FiveUsedUpEntriesInARowAreAllRemoved) {
    GameTables& t = world().tables;
    for (int i = 0; i < 7; ++i) {
        t.inventory[i] = {i, 20 + i};
        // Entries 1 to 5 are used up. A sweep that stepped on after each removal would miss the
        // entry that slid into the freed place.
        t.itemCounts[i] = i == 0 || i == 6 ? 1 : 0;
    }
    t.inventoryCount = 7;
    Frame();
    ASSERT_EQ(t.inventoryCount, 2);
    EXPECT_EQ(t.inventory[0].itemId, 20);
    EXPECT_EQ(t.inventory[1].itemId, 26);
}

TEST_F(RoundEndTest, InsideTheBattleEndTheRoundFlagsStaySet) {
    // With the battle end already counting, turn counters and stances are still reset, but the
    // three flags keep the 1 that StartRoundEnd gave them.
    control().battleEndCounter = 3;
    control().phase = 11;
    for (int e = 0; e < kEnemySlotCount; ++e) enemy(e).knockedOut = 1;
    Frame();
    EXPECT_EQ(control().turnIndex, 0);
    EXPECT_EQ(vars().Stance()[4], kStanceNone);
    EXPECT_EQ(control().roundOver, 1);
    EXPECT_EQ(control().roundStarted, 1);
    EXPECT_EQ(vars().battleRoundRunning, 1);
}

}  // namespace
