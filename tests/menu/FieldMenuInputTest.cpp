/*
 * Feeds buttons and directions to the field menu one frame at a time and checks the window states,
 * cursors, sounds and inventory that result. A command opens a window, confirms lead deeper, and
 * cancels lead back out. The windows share one menu state, which the tests also write directly to
 * plant stale cursors or jump to a row. Loops that reopen the menu each round clear that state
 * first, so a window left open cannot affect the next case.
 */
#include <gtest/gtest.h>

#include "app/System.h"
#include "data/MapSceneEntity.h"
#include "menu/FieldMenuTestSupport.h"

namespace {

using menutest::kHero;

class FieldMenuInput : public menutest::FieldMenuFixture {};

TEST_F(FieldMenuInput, MenuButtonOpensTheCommandWindowLockingTheMessageAndShop) {
    Frame(kMenuButton);
    EXPECT_EQ(menu().commandWindow, kWindowOpening);
    EXPECT_EQ(menu().messageWindow, kWindowLocked);
    EXPECT_EQ(menu().shopMainWindow, kWindowLocked);
    EXPECT_EQ(sounds, 1);
    // Twelve more held frames let the window finish opening, but it must stop at opened. It turns
    // active only on the first frame without the button.
    for (int f = 0; f < 12; ++f) Frame(kMenuButton);
    EXPECT_EQ(menu().commandWindow, kWindowOpened);  // waits for the menu button's release
    Frame();
    EXPECT_EQ(menu().commandWindow, kWindowActive);
    menu().commandCursor = 4;
    Tap(kCancelButton);
    EXPECT_EQ(menu().commandWindow, kWindowClosed);
    EXPECT_EQ(menu().messageWindow, 0);
    EXPECT_EQ(menu().commandCursor, 0);
    EXPECT_EQ(sounds, 1);  // the command window closes without a sound
}

TEST_F(FieldMenuInput, MagicIsRefusedForAFallenStonedSilencedOrAbsentMember) {
    enum { kOk, kZeroHp, kStoned, kSilenced, kAbsent };
    for (int state : {kOk, kZeroHp, kStoned, kSilenced, kAbsent}) {
        SCOPED_TRACE(state);
        world().ClearMenuState();
        FieldMenu() = FieldMenuStatics{};
        CharacterRecord& c = Hero(1);
        c.hp = state == kZeroHp ? 0 : 100;
        c.status[kStone] = state == kStoned;
        c.status[kSilence] = state == kSilenced;
        vars().absent[kHero + 1] = 0;
        OpenCommand(1);
        Tap(kConfirmButton);
        ASSERT_EQ(menu().memberWindow, kWindowActive);
        // Opening the window puts the cursor on the first present member, so member 1 is selected
        // afterwards. Absence is set even later, which forces the confirm itself to check it,
        // because moving the cursor would skip an absent member.
        menu().memberCursor = 1;
        vars().absent[kHero + 1] = state == kAbsent;
        const int before = sounds;
        Tap(kConfirmButton);
        if (state == kOk) {
            EXPECT_EQ(menu().pageWindow, kWindowActive);
            EXPECT_EQ(sounds, before + 1);
        } else {
            EXPECT_EQ(menu().pageWindow, kWindowClosed);
            EXPECT_EQ(sounds, before);
        }
        c.status[kStone] = c.status[kSilence] = 0;
        c.hp = 100;
        vars().absent[kHero + 1] = 0;
    }
}

TEST_F(FieldMenuInput, UseOpensTargetsOnlyForItemsWithAFieldUse) {
    // Each item is alone in the list, so the cursor is already on it. The confirms open the list,
    // open the action window and pick its first action.
    for (int item : {menutest::kSword, menutest::kKeyItem, menutest::kPotion}) {
        SCOPED_TRACE(item);
        world().ClearMenuState();
        Inventory({{item, 1}});
        OpenCommand(0);
        Tap(kConfirmButton);
        ASSERT_EQ(menu().pageWindow, kWindowActive);
        Tap(kConfirmButton);
        ASSERT_EQ(menu().actionWindow, kWindowActive);
        Tap(kConfirmButton);
        EXPECT_EQ(menu().targetWindow, item == menutest::kPotion ? kWindowActive : kWindowClosed);
    }
}

// The last of an item used by keys: the entry leaves the list and whatever
// moved under the cursor must still let the player back out of the menu.
TEST_F(FieldMenuInput, TheWindowsOfAUsedUpItemCloseAndTheMenuCanBeLeft) {
    using menutest::kHealAll;
    using menutest::kKeyItem;
    using menutest::kPotion;
    using menutest::kSword;
    struct Case {
        const char* what;
        int used, next;  // the entry used (its one item) and the one after it (0: none)
        int column;      // of the used entry
        int closeKey;    // what closes the target and action windows
        int presses;     // of it, both closed at the end
    };
    // In the first three cases the entry after the used one drops into index 0, under windows
    // opened for another item, and two cancels are needed. In the fourth the used entry sits at
    // column 1 behind three potions, nothing replaces it, and one confirm closes both windows.
    const Case cases[] = {
        {"a sword moves in", kPotion, kSword, 0, kCancelButton, 2},
        {"an item with no field use moves in", kPotion, kKeyItem, 0, kCancelButton, 2},
        {"a sword moves in after the party form", kHealAll, kSword, 0, kCancelButton, 2},
        {"the last entry of the list", kHealAll, 0, 1, kConfirmButton, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world().ClearMenuState();
        FieldMenu() = FieldMenuStatics{};
        Hero(0).hp = 40;
        if (c.next != 0)
            Inventory({{c.used, 1}, {c.next, 1}});
        else
            Inventory({{kPotion, 3}, {c.used, 1}});
        OpenCommand(0);
        Tap(kConfirmButton);
        for (int k = 0; k < c.column; ++k) Tap(0, kDirRight);
        Tap(kConfirmButton);
        Tap(kConfirmButton);
        ASSERT_EQ(menu().targetWindow, kWindowActive);
        Tap(kConfirmButton);
        ASSERT_GT(Hero(0).hp, 40);
        ASSERT_EQ(world().tables.inventoryCount, 1);
        EXPECT_EQ(Id(0), c.next != 0 ? c.next : kPotion);
        EXPECT_EQ(Count(0), c.next != 0 ? 1 : 3);

        for (int k = 0; k < c.presses; ++k) {
            EXPECT_EQ(menu().actionWindow, kWindowActive) << "press " << k;
            Tap(c.closeKey);
        }
        EXPECT_EQ(menu().targetWindow, kWindowClosed);
        EXPECT_EQ(menu().actionWindow, kWindowClosed);
        EXPECT_EQ(menu().pageWindow, kWindowActive);
        // The column is kept even when the list shrinks beneath it: in the fourth case it is still
        // 1 although only entry 0 remains.
        EXPECT_EQ(menu().columnCursor, c.column);
        Tap(kCancelButton);
        EXPECT_EQ(menu().pageWindow, kWindowClosed);
        Tap(kCancelButton);
        EXPECT_EQ(menu().commandWindow, kWindowClosed);
        EXPECT_EQ(Count(0), c.next != 0 ? 1 : 3);  // nothing else used or thrown away
    }
}

TEST_F(FieldMenuInput, MemberAndTargetWindowsStartOnTheFirstPresentMember) {
    vars().absent[kHero] = 1;
    vars().absent[kHero + 1] = 1;
    OpenCommand(1);
    // The leftover 4 must not survive the opening: with members 0 and 1 absent the cursor lands on
    // 2. Down gives 3, up gives 2, and another up passes 1 and 0 to reach 4.
    menu().memberCursor = 4;
    Tap(kConfirmButton);
    EXPECT_EQ(menu().memberCursor, 2);
    Tap(0, kDirDown);
    EXPECT_EQ(menu().memberCursor, 3);
    Tap(0, kDirUp);
    Tap(0, kDirUp);
    EXPECT_EQ(menu().memberCursor, 4);  // wraps over the absent ones

    // The cursor is on member 4, so that member needs a spell to confirm. A spell leads straight
    // from the page to the targets, without the action window an item goes through.
    Learn(kHero + 4, {menutest::kHealSpell});
    Tap(kConfirmButton);
    ASSERT_EQ(menu().pageWindow, kWindowActive);
    menu().targetCursor = 4;
    Tap(kConfirmButton);
    ASSERT_EQ(menu().targetWindow, kWindowActive);
    EXPECT_EQ(menu().targetCursor, 2);
}

TEST_F(FieldMenuInput, TheQuitWindowOpensOnItsFirstRowAndItsFirstAnswerDoesNothing) {
    OpenCommand(7);
    // The quit question reuses the member window and its cursor, so a row left by an earlier
    // choice could preselect another answer.
    menu().memberCursor = 1;
    Tap(kConfirmButton);
    ASSERT_EQ(menu().memberWindow, kWindowActive);
    EXPECT_EQ(menu().memberCursor, 0);
    Tap(0, kDirDown);
    EXPECT_EQ(menu().memberCursor, 1);
    Tap(kCancelButton);
    Tap(kConfirmButton);
    EXPECT_EQ(menu().memberCursor, 0);
    Tap(kConfirmButton);  // the first answer closes the window and nothing else
    EXPECT_EQ(menu().memberWindow, kWindowClosed);
    EXPECT_EQ(menu().commandWindow, kWindowActive);
    EXPECT_EQ(vars().fadeOutRequest, 0);
    EXPECT_EQ(FieldMenu().quitPending, 0);
}

TEST_F(FieldMenuInput, CancelIsIgnoredOnThePadButtonRowsOfTheSettings) {
    OpenCommand(6);
    Tap(kConfirmButton);
    ASSERT_EQ(menu().pageWindow, kWindowActive);
    // On these rows a pad button press is taken as the new assignment, so cancel must not leave
    // the page. Row 10, just past them, accepts it again.
    for (int row : {6, 7, 8, 9}) {
        menu().rowCursor = row;
        Tap(kCancelButton);
        EXPECT_EQ(menu().pageWindow, kWindowActive) << row;
    }
    menu().rowCursor = 10;
    Tap(kCancelButton);
    EXPECT_EQ(menu().pageWindow, kWindowClosed);
    EXPECT_EQ(menu().rowCursor, 0);
}

TEST_F(FieldMenuInput, SettingValuesWrapOrStopAtTheirEnds) {
    OpenCommand(6);
    Tap(kConfirmButton);
    struct Case {
        int row, value, direction, expected;
    };
    // Rows 4 and 5 stop at 0 and 20, while the other rows tried here wrap: left from 0 gives 3 on
    // row 2 and 9 on row 6.
    const Case cases[] = {
        {4, 20, kDirRight, 20}, {4, 19, kDirRight, 20}, {4, 0, kDirLeft, 0},   {4, 1, kDirLeft, 0},
        {5, 20, kDirRight, 20}, {5, 7, kDirLeft, 6},    {2, 0, kDirLeft, 3},   {2, 3, kDirRight, 0},
        {0, 1, kDirRight, 0},   {6, 0, kDirLeft, 9},    {10, 9, kDirRight, 0},
    };
    for (const Case& c : cases) {
        menu().rowCursor = c.row;
        sys().metrics.optionValues[c.row] = c.value;
        Tap(0, c.direction);
        EXPECT_EQ(sys().metrics.optionValues[c.row], c.expected) << c.row << " from " << c.value;
    }
}

TEST_F(FieldMenuInput, TheItemListPagesByEightySevenClampedAtBothEnds) {
    OpenCommand(0);
    Tap(kConfirmButton);
    // Forward from 120 gives 207, then 294 is cut to the highest top, 216. Back gives 129 and 42,
    // then -45 is cut to 0.
    vars().itemListTop = 120;
    menu().rowCursor = 4;
    menu().columnCursor = 1;
    std::vector<int> tops;
    for (int k = 0; k < 2; ++k) {
        Tap(kPageButton, kDirRight);
        tops.push_back(vars().itemListTop);
    }
    for (int k = 0; k < 3; ++k) {
        Tap(kPageButton, kDirLeft);
        tops.push_back(vars().itemListTop);
    }
    EXPECT_EQ(tops, (std::vector<int>{207, 216, 129, 42, 0}));
    EXPECT_EQ(menu().rowCursor, 4);  // paging leaves the cursors alone
    EXPECT_EQ(menu().columnCursor, 1);
    Tap(0, kDirRight);
    EXPECT_EQ(menu().columnCursor, 2);
    // The top is 0 again, so up from the first row wraps to the last page, with the cursor on its
    // bottom row.
    menu().rowCursor = 0;
    Tap(0, kDirUp);
    EXPECT_EQ(vars().itemListTop, 216);
    EXPECT_EQ(menu().rowCursor, 28);
}

}  // namespace
