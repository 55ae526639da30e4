/*
 * Drives the battle menu frame by frame and checks target choice, spell and item judging, list
 * scrolling, drawing and the complete path from command window to finished round. The tests plant
 * menu state through the battlemenu accessors, hold keys for one update at a time, then read the
 * member's target fields, the menu phase or the recorded sprites. The fixtures build on one
 * another: the first runs only the menu's update, the second adds drawing, and the third
 * alternates update and drawing or runs the entire battle frame. Update and drawing depend on each
 * other, because drawing writes the list cell under the cursor back to the member and the next
 * confirm judges what was written.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "battle/BattleTerms.h"
#include "battle/BattleTestSupport.h"
#include "battle/CObjectVqDXBtl.h"
#include "battle/MagicKind.h"
#include "battle_scene/CMenuVqDXBtl.h"
#include "battle_scene/RunBattleFrame.h"
#include "data/ItemUseType.h"
#include "menu/WindowProtocol.h"
#include "render/TextureSlots.h"

namespace {

using battletest::BattleFixture;
using menutest::Drawn;
constexpr int kConfirm = kConfirmButton;
constexpr int kUp = 1;
constexpr int kDown = 2;
constexpr int kLeft = 4;
constexpr int kRight = 8;

class BattleMenuListTest : public BattleFixture {
  protected:
    // Every test starts with five members and three enemies standing. The counts and the absent
    // flags are separate state that must agree, so slots 3 to 5 are marked absent to match
    // enemySlotCount. The values are written after SetupBattle so that they are what the tests
    // begin with.
    void SetUp() override {
        BattleFixture::SetUp();
        CObjectVqDXBtl().SetupBattle();
        GameVariables& v = vars();
        v.enemySlotCount = 3;
        v.membersStanding = v.membersNotKo = 5;
        v.enemiesStanding = v.enemiesNotKo = 3;
        for (int e = 3; e < 6; ++e) enemy(e).absent = 1;
    }
    // One menu update with the given keys held. Called without arguments it is a frame with the
    // keys released, which the tests put between two presses so that the repeat lets the second
    // one through.
    void Frame(int buttons = 0, int directions = 0) {
        Hold(buttons, directions);
        CMenuVqDXBtl().UpdateBattleMenu();
    }
    GameTables& tables() { return world().tables; }
    int& phase() { return battlemenu::Phase(menu()); }
    int& mode() { return battlemenu::TargetMode(menu()); }
    // Member 0 in the target choice for `command`, as the list's confirm leaves it.
    void EnterTarget(int command, int targetMode) {
        // Only member 0's command is stored. A test that has moved choosingMember on must write
        // that member's memberCommand itself. The list flags are raised here and not lowered
        // again.
        battlemenu::CommandCursor(menu()) = command;
        vars().memberCommand[0] = command;
        if (command == kCommandMagic) vars().magicListOpen = 1;
        if (command == kCommandItem) vars().itemListOpen = 1;
        mode() = targetMode;
        phase() = kPhaseTarget;
        // As the frames of the pending phase leave them with nothing held.
        battlemenu::TargetRepeat(menu()) = kRepeatReady;
        battlemenu::TargetModeRepeat(menu()) = kRepeatReady;
    }
    // Party members come first by index, then enemies offset by kFirstEnemyId, so the result is in
    // a fixed order and can be compared with a literal vector. Absent slots are scanned too, so a
    // stray mark on one would show up.
    std::vector<int> Marked() {
        std::vector<int> out;
        for (int m = 0; m < kPartyCount; ++m)
            if (member(m).targetMarked) out.push_back(m);
        for (int e = 0; e < kEnemyCount; ++e)
            if (enemy(e).targetMarked) out.push_back(kFirstEnemyId + e);
        return out;
    }
    // The whole record is replaced and fields not listed become zero, so a test that needs element
    // or power must set it after this call.
    void Magic(int id, int targetType, int kind, int mp = 0, int en = 0) {
        tables().magic[id] = {id, targetType, kind, 0, 0, mp, en};
    }
    // Unlike Magic, this changes three fields and leaves the rest of the record as it was.
    void Item(int id, int targetSide, int useType) {
        ItemRecord& r = tables().items[id];
        r.id = id;
        r.targetSide = targetSide;
        r.useType = useType;
    }
};

TEST_F(BattleMenuListTest, AttackAimsAtAnEnemyAndTurnsOntoThePartyAndBack) {
    EnterTarget(kCommandAttack, kTargetOneEnemy);
    Frame();
    EXPECT_EQ(Marked(), std::vector<int>{kFirstEnemyId});
    // foeTarget holds the enemy's index without the kFirstEnemyId offset that Marked adds.
    EXPECT_EQ(member(0).foeTarget[0], 0);
    EXPECT_EQ(member(0).ownSide[0], 0);
    Frame(0, kDown);
    EXPECT_EQ(member(0).foeTarget[0], 1);
    Frame(0, kUp);  // not ready yet: the repeat holds it
    EXPECT_EQ(member(0).foeTarget[0], 1);
    Frame();
    Frame(0, kUp);
    EXPECT_EQ(member(0).foeTarget[0], 0);
    Frame();
    Frame(0, kUp);
    EXPECT_EQ(member(0).foeTarget[0], 2);  // wrapped to the last
    Frame();
    // The enemy cursor stands on 2 when the choice turns to the party. The last check of the test
    // relies on that: coming back must mark enemy 2 again, not enemy 0.
    Frame(0, kRight);
    EXPECT_EQ(mode(), kTargetOneAlly);
    EXPECT_EQ(Marked(), std::vector<int>{});  // the list changes on the next frame
    Frame();
    EXPECT_EQ(Marked(), std::vector<int>{0});
    EXPECT_EQ(member(0).ownSide[0], 1);
    EXPECT_EQ(member(0).allTargets[0], 0);
    Frame(0, kLeft);
    Frame();
    EXPECT_EQ(mode(), kTargetOneEnemy);
    EXPECT_EQ(Marked(), std::vector<int>{kFirstEnemyId + 2});  // the cursor was kept
}

// Which mode a sideways key leads to depends on the command, the record's target type or side and,
// when widening or narrowing, on how many battlers stand.
TEST_F(BattleMenuListTest, LeftAndRightByActionAndStandingCounts) {
    struct Case {
        int command, targetType, targetSide, membersStanding, enemiesStanding, from, key, to;
    };
    // Type 5 narrows from all allies to one even with a single member standing, but widens again
    // only from two: Right on one ally stays put with 1 standing and gives all allies with 2. Type
    // 13 likewise narrows to one enemy when 1 stands. Type 3 swaps the two whole sides, and type
    // 14 does not move from everyone.
    const Case cases[] = {
        {kCommandAttack, 0, 0, 5, 3, kTargetOneAlly, kRight, kTargetOneAlly},
        {kCommandAttack, 0, 0, 5, 3, kTargetOneEnemy, kLeft, kTargetOneEnemy},
        {kCommandMagic, 5, 0, 1, 3, kTargetAllAllies, kLeft, kTargetOneAlly},
        {kCommandMagic, 5, 0, 1, 3, kTargetOneAlly, kRight, kTargetOneAlly},
        {kCommandMagic, 5, 0, 1, 3, kTargetAllEnemies, kLeft, kTargetAllEnemies},
        {kCommandMagic, 5, 0, 2, 3, kTargetOneAlly, kRight, kTargetAllAllies},
        {kCommandMagic, 13, 0, 5, 1, kTargetAllEnemies, kLeft, kTargetOneEnemy},
        {kCommandMagic, 13, 0, 5, 1, kTargetOneEnemy, kLeft, kTargetOneEnemy},
        {kCommandMagic, 3, 0, 5, 3, kTargetAllAllies, kLeft, kTargetAllEnemies},
        {kCommandMagic, 3, 0, 5, 3, kTargetAllEnemies, kRight, kTargetAllAllies},
        {kCommandMagic, 14, 0, 5, 3, kTargetEveryone, kLeft, kTargetEveryone},
        {kCommandItem, 0, 2, 5, 3, kTargetAllAllies, kLeft, kTargetAllEnemies},
        {kCommandItem, 0, 0, 5, 3, kTargetOneEnemy, kRight, kTargetOneEnemy},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.command << " type " << c.targetType << " from "
                                        << c.from << " key " << c.key);
        Magic(7, c.targetType, 1);
        // Spell 7 and item 7 are both written for each case, and the command alone decides which
        // of them governs the keys.
        Item(7, c.targetSide, 2);
        member(0).magicId[0] = member(0).itemId[0] = 7;
        vars().membersStanding = c.membersStanding;
        vars().enemiesStanding = c.enemiesStanding;
        EnterTarget(c.command, c.from);
        Frame();
        Frame(0, c.key);
        EXPECT_EQ(mode(), c.to);
    }
}

TEST_F(BattleMenuListTest, WideModesMarkEveryStandingBattlerOfTheirSide) {
    // The counts stay at 5 and 3 while one enemy is knocked out and one member is stoned, so the
    // expected marks depend on the battlers' own flags. A stoned battler is left out just like a
    // fallen one.
    enemy(1).knockedOut = 1;
    member(3).stoned = 1;
    EnterTarget(kCommandAttack, kTargetEveryone);
    Frame();
    EXPECT_EQ(Marked(), (std::vector<int>{0, 1, 2, 4, kFirstEnemyId, kFirstEnemyId + 2}));
    EXPECT_EQ(member(0).allTargets[0], 1);
    // The mode is changed behind the menu's back. One update must drop the enemy marks and set
    // ownSide, which shows that the marks are worked out anew from the mode.
    mode() = kTargetAllAllies;
    Frame();
    EXPECT_EQ(Marked(), (std::vector<int>{0, 1, 2, 4}));
    EXPECT_EQ(member(0).ownSide[0], 1);
}

TEST_F(BattleMenuListTest, ListsAreBuiltOncePerInputAndResetAtTheRoundStart) {
    EnterTarget(kCommandAttack, kTargetOneEnemy);
    Frame();
    Frame(0, kDown);
    EXPECT_EQ(member(0).foeTarget[0], 1);
    // The next member starts where the first one left the list, even after
    // the battler it lists has gone.
    enemy(0).knockedOut = 1;
    // The latches are left alone when the choice passes to member 1, so the list built for member
    // 0, with enemy 0 still in it, stays in use.
    control().choosingMember = 1;
    EnterTarget(kCommandAttack, kTargetOneEnemy);
    vars().memberCommand[1] = kCommandAttack;
    Frame();
    EXPECT_EQ(member(1).foeTarget[0], 1);
    Frame(0, kUp);
    EXPECT_EQ(member(1).foeTarget[0], 0);  // the list was not rebuilt
    // Clearing both halves of each latch makes the menu build the list again. Enemy 0 is down by
    // now, so the new list holds enemies 1 and 2, and the cursor on its first entry yields
    // foeTarget 1 where the old list gave 0.
    for (auto& pair : control().targetListLatches) pair[0] = pair[1] = 0;  // a round started
    Frame();
    Frame();
    EXPECT_EQ(member(1).foeTarget[0], 1);
}

// The fallen member needs both pieces of state: the knockedOut flag puts member 2 on the list, and
// membersNotKo at 4 of 5 tells that the party has someone down. With one entry, Down wraps onto
// the same member.
TEST_F(BattleMenuListTest, ARevivingSpellListsOnlyTheFallenOfTheSideThatIsDown) {
    Magic(9, 2, 11);
    member(0).magicId[0] = 9;
    member(2).knockedOut = 1;
    vars().membersNotKo = 4;
    EnterTarget(kCommandMagic, kTargetOneAlly);
    Frame();
    EXPECT_EQ(member(0).allyTarget[0], 2);
    Frame(0, kDown);
    EXPECT_EQ(member(0).allyTarget[0], 2);
    Frame(0, kLeft);
    EXPECT_EQ(mode(), kTargetOneAlly);  // only one side is down
}

// The count reports a fallen member but the only one is absent, so the target list is empty.
// Moving the cursor over it must keep allyTarget a valid party index, confirm must not leave the
// target phase, and cancel must still lead back to the list.
TEST_F(BattleMenuListTest, AReviveWhoseOnlyFallenAreAbsentOffersNothingAndIsRefused) {
    Magic(9, 2, 11);
    member(0).magicId[0] = 9;
    member(0).allyTarget[0] = 0;
    member(4).knockedOut = 1;
    member(4).absent = 1;
    vars().membersNotKo = 4;
    EnterTarget(kCommandMagic, kTargetOneAlly);
    for (int i = 0; i < 3; ++i) Frame(0, i == 1 ? kUp : kDown);
    EXPECT_GE(member(0).allyTarget[0], 0);
    EXPECT_LT(member(0).allyTarget[0], kPartyCount);
    EXPECT_EQ(Marked(), std::vector<int>{});
    Frame(kConfirm);
    EXPECT_EQ(phase(), kPhaseTarget);
    Frame();
    Frame(kCancelButton);
    EXPECT_EQ(phase(), kPhaseListPending);
}

TEST_F(BattleMenuListTest, JudgingSpellsAndItems) {
    // The mode is checked for refused choices too: a spell costing 11 with 10 MP is turned down,
    // yet the mode has already become one ally.
    struct Case {
        const char* what;
        int command, id, targetType, kind, mpCost, membersNotKo, enemiesNotKo, modeBefore;
        bool accepted;
        int mode;
    };
    // For a reviving spell the fallen side outweighs the target type: type 9 gives all enemies for
    // a blast but one ally when a member is down, and type 2 gives one enemy when an enemy is
    // down. With nobody down the choice is refused. An item with side 0 leaves the previous mode
    // standing.
    const Case cases[] = {
        {"heal one ally", kCommandMagic, 5, 2, 4, 3, 5, 3, 1, true, kTargetOneAlly},
        {"too dear", kCommandMagic, 5, 2, 4, 11, 5, 3, 1, false, kTargetOneAlly},
        {"blast all", kCommandMagic, 5, 9, 13, 0, 5, 3, 1, true, kTargetAllEnemies},
        {"kind 0", kCommandMagic, 5, 7, 0, 0, 5, 3, 1, false, kTargetOneEnemy},
        {"kind 26", kCommandMagic, 5, 7, 26, 0, 5, 3, 1, false, kTargetOneEnemy},
        {"revive, nobody down", kCommandMagic, 5, 2, 11, 0, 5, 3, 1, false, kTargetOneAlly},
        {"revive, a member down", kCommandMagic, 5, 9, 11, 0, 4, 3, 1, true, kTargetOneAlly},
        {"revive, an enemy down", kCommandMagic, 5, 2, 11, 0, 5, 2, 1, true, kTargetOneEnemy},
        {"revive, both down", kCommandMagic, 5, 3, 11, 0, 4, 2, 1, true, kTargetAllAllies},
        {"empty cell", kCommandMagic, 0, 2, 4, 0, 5, 3, 1, false, kTargetOneAlly},
        // For items targetType stands for targetSide and kind for useType.
        {"potion", kCommandItem, 6, 1, 2, 0, 5, 3, 1, true, kTargetOneAlly},
        {"for all", kCommandItem, 6, 2, 2, 0, 5, 3, 1, true, kTargetAllAllies},
        {"side 0 keeps the stale mode", kCommandItem, 6, 0, 3, 0, 5, 3, kTargetAllAllies, true,
         kTargetAllAllies},
        {"armour", kCommandItem, 6, 1, 15, 0, 5, 3, 1, false, kTargetOneAlly},
        {"use type 1", kCommandItem, 6, 0, 1, 0, 5, 3, 1, false, kTargetOneEnemy},
        {"revive item, nobody down", kCommandItem, 6, 1, 12, 0, 5, 3, 1, false, kTargetOneAlly},
        {"revive item, enemy down", kCommandItem, 6, 1, 12, 0, 5, 2, 1, true, kTargetOneEnemy},
        {"empty inventory cell", kCommandItem, 0, 1, 2, 0, 5, 3, 1, false, kTargetOneAlly},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        member(0).mp = 10;
        member(0).en = 20;
        // No drawing runs in this test, so the id that the list would write back to the member is
        // planted by hand.
        if (c.command == kCommandMagic) {
            Magic(c.id, c.targetType, c.kind, c.mpCost);
            member(0).magicId[0] = c.id;
        } else {
            Item(c.id, c.targetType, c.kind);
            member(0).itemId[0] = c.id;
        }
        // Only the counts are lowered and no battler is flagged as knocked out, so the reviving
        // cases are judged by the counts: 4 of 5 means a member is down, 2 of 3 an enemy.
        vars().membersNotKo = c.membersNotKo;
        vars().enemiesNotKo = c.enemiesNotKo;
        battlemenu::CommandCursor(menu()) = c.command;
        battlemenu::ListWindowState(menu()) = kWindowActive;
        battlemenu::ListOpenCounter(menu()) = 8;
        battlemenu::HelpWindowState(menu()) = kWindowClosed;
        mode() = c.modeBefore;
        phase() = kPhaseList;
        // Reset for each case, because the menu must stay silent on this confirm whether it
        // accepts the entry or refuses it.
        sounds = 0;
        Frame(kConfirm);
        EXPECT_EQ(phase(), c.accepted ? kPhaseListChosen : kPhaseList);
        EXPECT_EQ(mode(), c.mode);
        EXPECT_EQ(sounds, 0);
    }
}

// The top is the index of the first visible cell in a grid of 3 columns and 6 rows. Scrolling past
// an edge row moves it by 3, and paging moves it by 18 while row and column stay.
TEST_F(BattleMenuListTest, ListCursorScrollsWrapsAndPages) {
    struct Case {
        int command, top, row, column, directions, buttons, toTop, toRow, toColumn;
    };
    // The last item page starts at 285 and the last spell page at 102. Paging stops there: 270 +
    // 18 would be 288 and becomes 285, 90 + 18 would be 108 and becomes 102, and 12 - 18 becomes
    // 0. Up from the very first row wraps to the last page with row 5, while Left and Right wrap
    // inside their row.
    const Case cases[] = {
        {kCommandItem, 0, 0, 0, kUp, 0, 285, 5, 0},
        {kCommandItem, 285, 5, 1, kDown, 0, 0, 0, 1},
        {kCommandItem, 6, 0, 0, kUp, 0, 3, 0, 0},
        {kCommandItem, 6, 5, 0, kDown, 0, 9, 5, 0},
        {kCommandItem, 0, 2, 0, kDown, 0, 0, 3, 0},
        {kCommandItem, 0, 2, 0, kLeft, 0, 0, 2, 2},
        {kCommandItem, 0, 2, 2, kRight, 0, 0, 2, 0},
        {kCommandItem, 270, 1, 1, kRight, kPageButton, 285, 1, 1},
        {kCommandItem, 12, 1, 1, kLeft, kPageButton, 0, 1, 1},
        {kCommandItem, 30, 1, 1, kLeft, kPageButton, 12, 1, 1},
        {kCommandMagic, 90, 0, 0, kRight, kPageButton, 102, 0, 0},
        {kCommandMagic, 0, 0, 0, kUp, 0, 102, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "top " << c.top << " row " << c.row << " dir " << c.directions);
        battlemenu::CommandCursor(menu()) = c.command;
        battlemenu::ListWindowState(menu()) = kWindowActive;
        phase() = kPhaseList;
        // Spells keep an indexed top and items share a single one. The reference lets both kinds
        // of case set and check the right variable.
        int& top =
            c.command == kCommandMagic ? vars().battleMagicListTop[40] : vars().battleItemListTop;
        top = c.top;
        battlemenu::ListRow(menu()) = c.row;
        battlemenu::ListColumn(menu()) = c.column;
        Frame();
        Frame(c.buttons, c.directions);
        EXPECT_EQ(top, c.toTop);
        EXPECT_EQ(battlemenu::ListRow(menu()), c.toRow);
        EXPECT_EQ(battlemenu::ListColumn(menu()), c.toColumn);
    }
    // The field menu's own list top does not move with the battle's.
    EXPECT_EQ(vars().magicListTop[40], 0);
}

// Drawing does more than draw: it also sorts the tables, caps the counts and writes the selected
// entry to the member, so these tests check game data as well as sprites.
class BattleListDrawTest : public BattleMenuListTest {
  protected:
    // The recorded sprites are cleared first, so what Sprites returns belongs to this one frame.
    void Draw() {
        ClearSprites();
        CMenuVqDXBtl().DrawBattleMenu();
    }
    // Puts the list straight into its fully open state, skipping the opening frames, so that the
    // first Draw already shows the entries and writes back the selected one.
    void OpenList(int command) {
        battlemenu::CommandCursor(menu()) = command;
        battlemenu::ListOpenCounter(menu()) = 8;
        battlemenu::ListWindowState(menu()) = kWindowActive;
        phase() = kPhaseList;
        if (command == kCommandMagic) vars().magicListOpen = 1;
        if (command == kCommandItem) vars().itemListOpen = 1;
    }
    // Picks the list icons out of the frame by sheet and width, in the order they were drawn,
    // which the tests take as cell order.
    std::vector<Drawn> Icons() {
        std::vector<Drawn> out;
        for (const Drawn& d : Sprites())
            if (d.slot == texslot::kSystemSheetSlot && d.w == 16) out.push_back(d);
        return out;
    }
};

// Repeated items stay as separate entries in their old order, each with its own count: the two 7s
// keep counts 1 and 3, and the 150 of item 1 is cut to 99. Repeated spells are removed instead.
TEST_F(BattleListDrawTest, SortingKeepsEqualIdsInOrderDropsRepeatedSpellsAndCapsCounts) {
    GameTables& t = tables();
    const int ids[] = {7, 3, 7, 1, 3};
    const int counts[] = {1, 2, 3, 150, 5};
    t.inventoryCount = 5;
    for (int k = 0; k < 5; ++k) {
        t.inventory[k].itemId = ids[k];
        t.itemCounts[k] = counts[k];
    }
    const int spells[] = {9, 4, 9, 2};
    t.learnedMagicCount[40] = 4;
    for (int k = 0; k < 4; ++k) t.LearnedMagicList[40][k].magicId = spells[k];
    // No list has been opened at this point, so the tidying does not wait for the player to open
    // one.
    Draw();
    const int sortedIds[] = {1, 3, 3, 7, 7};
    const int sortedCounts[] = {99, 2, 5, 1, 3};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(t.inventory[k].itemId, sortedIds[k]) << k;
        EXPECT_EQ(t.itemCounts[k], sortedCounts[k]) << k;
    }
    // The repeated spell is gone in the first frame; the pass that removed it
    // goes on without stepping back, so the order is whole a frame later.
    EXPECT_EQ(t.learnedMagicCount[40], 3);
    // From 9, 4, 9, 2 the first frame moves 4 ahead of 9 and drops the second 9. The 2 closes up
    // behind the remaining 9 without being compared with it, and the freed last cell becomes 0.
    EXPECT_EQ(t.LearnedMagicList[40][0].magicId, 4);
    EXPECT_EQ(t.LearnedMagicList[40][1].magicId, 9);
    EXPECT_EQ(t.LearnedMagicList[40][2].magicId, 2);
    EXPECT_EQ(t.LearnedMagicList[40][3].magicId, 0);
    Draw();
    EXPECT_EQ(t.learnedMagicCount[40], 3);
    EXPECT_EQ(t.LearnedMagicList[40][0].magicId, 2);
    EXPECT_EQ(t.LearnedMagicList[40][1].magicId, 4);
    EXPECT_EQ(t.LearnedMagicList[40][2].magicId, 9);
}

TEST_F(BattleListDrawTest, ItemListIconsCountsAndWriteBack) {
    GameTables& t = tables();
    t.inventoryCount = 3;
    t.inventory[0].itemId = 2;
    t.itemCounts[0] = 4;
    t.inventory[1].itemId = 5;
    t.itemCounts[1] = 0;
    t.inventory[2].itemId = 301;
    t.itemCounts[2] = 1;
    Item(2, 1, 3);
    Item(5, 1, 16);
    Item(301, 1, 1);
    OpenList(kCommandItem);
    // Column 1 of the first row is cell 1, so item 5 and slot 1 must be written to the member,
    // although its count is 0.
    battlemenu::ListColumn(menu()) = 1;
    Draw();
    const std::vector<Drawn> icons = Icons();
    ASSERT_EQ(icons.size(), 3u);
    EXPECT_EQ(icons[0].srcX, 64);
    EXPECT_EQ(icons[0].colour, 0xFFFFFFFFu);
    EXPECT_EQ(icons[1].srcX, 192);
    EXPECT_EQ(icons[1].colour, 0x00FFFFFFu);  // count 0: no icon to see
    EXPECT_EQ(icons[2].srcX, 240);
    EXPECT_EQ(member(0).itemId[0], 5);
    EXPECT_EQ(member(0).inventorySlot, 1);
    // Counts are recognised by their font slot, their row and an x at or beyond the first count
    // column. Each of the three entries draws two characters, which makes the six cells.
    int countCells = 0, blanks = 0;
    for (const Drawn& d : Sprites())
        if (d.slot == texslot::kAsciiPlainSlot && d.y == 584 && d.x >= 466 + 236) {
            ++countCells;
            // The font sheet has 16 characters a row, each 16 by 32. A space is code 32, so its
            // cell lies at x 0 and y 64.
            if (d.srcX == 16 * (' ' % 16) && d.srcY == 32 * (' ' / 16)) ++blanks;
        }
    EXPECT_EQ(countCells, 6);
    EXPECT_EQ(blanks, 1 + 1 + 2);  // " 4", " 0" and the id 301 without a count
}

// With 10 MP the spells costing 5 and 1 can be paid for and the one costing 50 cannot. The grey
// one is still listed and drawn.
TEST_F(BattleListDrawTest, SpellsThatCannotBePaidForAreGrey) {
    GameTables& t = tables();
    Magic(3, 2, 4, 5);
    Magic(4, 2, 4, 50);
    Magic(6, 9, 13, 1);
    // Set after Magic, which would have reset it to zero.
    t.magic[6].element = 3;
    t.learnedMagicCount[40] = 3;
    t.LearnedMagicList[40][0].magicId = 3;
    t.LearnedMagicList[40][1].magicId = 4;
    t.LearnedMagicList[40][2].magicId = 6;
    Character(0).mp = 10;
    OpenList(kCommandMagic);
    Draw();
    const std::vector<Drawn> icons = Icons();
    ASSERT_EQ(icons.size(), 3u);
    EXPECT_EQ(icons[0].colour, 0xFFFFFFFFu);
    EXPECT_EQ(icons[0].srcX, 32);
    EXPECT_EQ(icons[0].srcY, 64);
    EXPECT_EQ(icons[1].colour, 0xFF9F9F9Fu);
    EXPECT_EQ(icons[2].srcX, 16 * 5);  // fire-like element 3: icon 4
    EXPECT_EQ(member(0).magicId[0], 3);
}

TEST_F(BattleListDrawTest, HelpTextTypesOneUnitAFrameAndStopsAtTheBound) {
    GameTables& t = tables();
    t.inventoryCount = 2;
    t.inventory[0].itemId = 2;
    t.inventory[1].itemId = 3;
    Item(2, 1, 3);
    Item(3, 1, 3);
    // An item's description lies one record past its id: item 2 reads record 3 and item 3 reads
    // record 4. The text is five lines of one letter and a 13, 10 pair, 15 units in all.
    char16_t* text = t.itemDescriptions.records[3];
    for (int line = 0; line < 5; ++line) {
        text[3 * line] = u'a';
        text[3 * line + 1] = 13;
        text[3 * line + 2] = 10;
    }
    // Item 3's record never ends its fifth line.
    for (int k = 0; k < kTextUnits; ++k) t.itemDescriptions.records[4][k] = u'b';
    OpenList(kCommandItem);
    battlemenu::HelpWindowState(menu()) = kWindowActive;
    battlemenu::HelpOpenCounter(menu()) = 8;
    MessageWriterState& w = t.messageWriter;
    w.cellWidth = w.cellHeight = 25;
    int frames = 0;
    // The frame limit keeps a text that never completes from hanging the test. The frame count
    // checked below would then fail.
    while (w.pageComplete == 0 && frames < 100) {
        Draw();
        ++frames;
    }
    EXPECT_EQ(frames, 15 + 2);  // one restart frame, then the 15 units and the drawing
    // Selecting item 3 takes effect one frame late, because the entry under the cursor reaches the
    // help text only in the next Draw.
    battlemenu::ListColumn(menu()) = 1;
    Draw();
    EXPECT_EQ(w.pageComplete, 1);  // the old text for one more frame
    Draw();
    EXPECT_EQ(w.pageComplete, 0);
    EXPECT_EQ(w.glyphCount, 1);
    // This request types the rest of the page in a single frame and is used up by it. The text has
    // no line ends, so typing must stop at kTextUnits, and the page does not count as complete.
    w.wholePage = 1;
    Draw();
    EXPECT_EQ(w.wholePage, 0);
    EXPECT_EQ(w.glyphCount, kTextUnits);
    EXPECT_EQ(w.pageComplete, 0);
    int glyphs = 0;
    for (const Drawn& d : Sprites())
        if (d.slot >= texslot::kMessageGlyphSlots &&
            d.slot < texslot::kMessageGlyphSlots + kTextUnits)
            ++glyphs;
    EXPECT_EQ(glyphs, kTextUnits);
}

}  // namespace

namespace {

// The whole input as the battle frame runs it: the menu's input, then its
// drawing, every frame.
class BattleMenuFlowTest : public BattleMenuListTest {
  protected:
    // The tests go through this one step, so the same key sequence can run against the menu alone
    // or the whole battle frame. wholeFrame must be set before the first step.
    void Run(int buttons = 0, int directions = 0) {
        if (wholeFrame) {
            Hold(buttons, directions);
            RunBattleFrame();
            return;
        }
        Frame(buttons, directions);
        ClearSprites();
        CMenuVqDXBtl().DrawBattleMenu();
    }
    // The battle's whole frame (rules, resolver, applier, HUD) in place of
    // the menu alone.
    bool wholeFrame = false;
    // The same keys are held in every frame until the phase is reached. The limit of 600 ends a
    // stuck menu, and the assertion then leaves only this helper, while the calling test goes on.
    void RunUntil(int wanted, int buttons = 0, int directions = 0) {
        for (int i = 0; i < 600 && phase() != wanted; ++i) Run(buttons, directions);
        ASSERT_EQ(phase(), wanted);
    }
    // From the member's command window to the target choice through the list.
    void PickFromList(int command) {
        RunUntil(kPhaseCommand);
        battlemenu::CommandCursor(menu()) = command;
        Run(kConfirm);
        RunUntil(kPhaseList);
        // The list phase can begin while its window is still opening, so this waits for the window
        // to become active before anything is confirmed.
        for (int i = 0; i < 20 && battlemenu::ListWindowState(menu()) != kWindowActive; ++i) Run();
        Run();  // the write-back of the fully open list
        Run(kConfirm);
        EXPECT_EQ(phase(), kPhaseListChosen);
        RunUntil(kPhaseTarget);
        // The first frame of the target phase fills the list and sets the marks that the tests
        // look at next.
        Run();
    }
};

TEST_F(BattleMenuFlowTest, OneHeroHealsAnotherWithASpellTheNextUsesAnItemOnTheSameHero) {
    GameTables& t = tables();
    Magic(12, 2, 4, 3);  // one ally, healing
    t.learnedMagicCount[40] = 1;
    t.LearnedMagicList[40][0].magicId = 12;
    Item(2, 1, 3);
    t.inventoryCount = 1;
    t.inventory[0].itemId = 2;
    t.itemCounts[0] = 3;

    PickFromList(kCommandMagic);
    EXPECT_EQ(mode(), kTargetOneAlly);
    EXPECT_EQ(Marked(), std::vector<int>{0});
    // Down moves the mark from hero 0 to hero 1, and the second hero's item choice later starts
    // from that position.
    Run(0, kDown);
    EXPECT_EQ(Marked(), std::vector<int>{1});
    Run();
    Run(kConfirm);
    // Nothing is held while the windows close, so the confirm cannot carry over into the next
    // member's menu.
    RunUntil(kPhaseClosed);
    EXPECT_EQ(vars().memberCommand[0], kCommandMagic);
    EXPECT_EQ(member(0).magicId[0], 12);
    EXPECT_EQ(member(0).allyTarget[0], 1);
    EXPECT_EQ(member(0).ownSide[0], 1);
    EXPECT_EQ(member(0).allTargets[0], 0);
    EXPECT_EQ(vars().Stance()[0], kStanceCast);

    // Waiting for the command window inside this helper is also what hands the choice over to
    // member 1.
    PickFromList(kCommandItem);
    EXPECT_EQ(control().choosingMember, 1);
    EXPECT_EQ(Marked(), std::vector<int>{1});  // the list kept the first hero's choice
    Run(kConfirm);
    RunUntil(kPhaseClosed);
    EXPECT_EQ(vars().memberCommand[1], kCommandItem);
    EXPECT_EQ(member(1).itemId[0], 2);
    EXPECT_EQ(member(1).inventorySlot, 0);
    EXPECT_EQ(member(1).allyTarget[0], 1);
    EXPECT_EQ(member(1).ownSide[0], 1);
}

TEST_F(BattleMenuFlowTest, TheRoundHealsTheHurtHeroInTheHudAndUsesUpOneConsumable) {
    GameTables& t = tables();
    Magic(12, 2, kMagicHeal, 3);
    t.magic[12].power = 2;
    t.learnedMagicCount[40] = 1;
    t.LearnedMagicList[40][0].magicId = 12;
    Item(2, 1, kUseHealOne);
    t.items[2].power = 20;
    t.items[2].consumable = 1;
    t.inventoryCount = 1;
    t.inventory[0].itemId = 2;
    t.itemCounts[0] = 3;
    member(0).magicPower = 10;
    // The battle's member and the character record each hold an HP value, and both are set so that
    // they start out equal.
    member(1).hp = Character(1).hp = 30;
    // A fixed seed makes the round run the same way each time. The game keeps only the address, so
    // the object has to live through all the frames below.
    FixedSeedRolls rolls(7);
    game->rolls = &rolls;
    wholeFrame = true;

    PickFromList(kCommandMagic);
    Run(0, kDown);
    Run();
    Run(kConfirm);
    RunUntil(kPhaseClosed);
    PickFromList(kCommandItem);
    // No direction is needed: the target list still stands on hero 1 from the first hero's choice,
    // as the allyTarget checks below confirm.
    Run(kConfirm);
    RunUntil(kPhaseClosed);
    ASSERT_EQ(member(0).allyTarget[0], 1);
    ASSERT_EQ(member(1).allyTarget[0], 1);
    // The round starts only after the whole party has chosen, so the other three members defend,
    // which adds no healing to the count.
    for (int m = 2; m < kPartyCount; ++m) {
        RunUntil(kPhaseCommand);
        battlemenu::CommandCursor(menu()) = kCommandDefend;
        Run(kConfirm);
        RunUntil(kPhaseClosed);
    }
    // Whatever the monsters do in between, each heal shows as a rise of the
    // hero's HP, and the HUD shows the new value in the same frame.
    int rises = 0, last = member(1).hp;
    bool started = false;
    for (int i = 0; i < 3000; ++i) {
        Run();
        // The running flag is also 0 before the round begins, so the loop may take 0 for the end
        // only after it has seen a 1.
        started |= vars().battleRoundRunning == 1;
        if (member(1).hp > last) {
            ++rises;
            char16_t want[32];
            char line[32];
            // The numbers are padded to five places, so 30 is preceded by three extra spaces. The
            // HUD holds three lines a hero, which puts hero 1's second line at index 4.
            std::snprintf(line, sizeof line, "HP %5d/%5d", member(1).hp, member(1).maxHp);
            for (int k = 0; k < 32; ++k) want[k] = static_cast<char16_t>(line[k]);
            EXPECT_EQ(std::u16string(vars().HudLines[3 * 1 + 1]), std::u16string(want));
        }
        // Updated every frame, so a loss of HP only lowers the level from which the next rise is
        // measured and is not counted.
        last = member(1).hp;
        if (started && vars().battleRoundRunning == 0) break;
    }
    ASSERT_TRUE(started);
    EXPECT_EQ(vars().battleRoundRunning, 0);
    // One rise comes from the spell and one from the item. The item's stack falls from 3 to 2, and
    // its inventory entry stays because some are left.
    EXPECT_EQ(rises, 2);
    EXPECT_EQ(t.itemCounts[0], 2);
    EXPECT_EQ(t.inventory[0].itemId, 2);
}

}  // namespace
