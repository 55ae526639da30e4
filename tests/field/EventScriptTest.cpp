// The event script's talks, chests, shops and story-flag fix-ups, driven with
// the window words the message window would leave.
#include <gtest/gtest.h>

#include <limits>

#include "field/EventTestSupport.h"

namespace {

using eventtest::EventFixture;

class EventScript : public EventFixture {};

TEST_F(EventScript, FixUpsFollowTheStoryFlagsInTheirAreaOnly) {
    constexpr int K = 7;  // unchanged: every field starts at 7
    // A field given as K has to be left alone. {19, 1, 901, 9, 15, 0, 0, 1, 0, K} says that with
    // flag 19 at 1, actor 9 of area 901 gets sheet 15 and eventFlag 1 while its facing stays 7.
    struct Row {
        int flag, value, area, actor;
        int sheet, noShadow, moveMode, eventFlag, touchKind, facing;
    };
    const Row rows[] = {
        {19, 0, 901, 6, 86, 0, 0, 1, 0, K}, {19, 0, 901, 8, 1, 1, 0, 0, 1, K},
        {19, 0, 901, 9, 1, 1, K, 0, 1, K},  {19, 1, 901, 5, 1, 0, K, 0, 1, K},
        {19, 1, 901, 7, 86, 0, 0, 1, 0, K}, {19, 1, 901, 9, 15, 0, 0, 1, 0, K},
        {20, 1, 916, 3, 1, 1, 0, 0, 1, K},  {22, 1, 911, 2, 1, 1, K, 0, 1, K},
        {22, 1, 904, 3, 64, 0, 0, 0, 1, K}, {22, 1, 904, 4, 67, 0, 0, 0, 1, K},
        {22, 1, 904, 5, 74, 0, 1, 1, 0, K}, {22, 1, 904, 36, 128, 1, 0, 1, 0, 0},
        {22, 0, 904, 35, 1, 1, 0, 0, 0, K}, {22, 0, 904, 5, 1, 1, 0, 0, 1, K},
    };
    // 7 is not among the values the rows expect to be written, so a changed field cannot pass for
    // an untouched one.
    const MapActorPage untouched = {K, K, K, K, K, K, K, K, K, {K, K}};
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "flag " << r.flag << " = " << r.value << ", area "
                                        << r.area << " actor " << r.actor);
        flags()[r.flag] = r.value;
        MapActorPage& page = Page(r.actor);
        page = untouched;
        Face(r.area + 1, 0);  // another area: nothing changes
        Run();
        EXPECT_EQ(page.sheet, K);
        EXPECT_EQ(page.eventFlag, K);
        Face(r.area, 0);
        Run();
        EXPECT_EQ(page.sheet, r.sheet);
        EXPECT_EQ(page.noShadow, r.noShadow);
        EXPECT_EQ(page.facing, r.facing);
        EXPECT_EQ(page.moveMode, r.moveMode);
        EXPECT_EQ(page.eventFlag, r.eventFlag);
        EXPECT_EQ(page.touchKind, r.touchKind);
        EXPECT_EQ(page.idleReface, K);
        EXPECT_EQ(page.facesTalker, K);
        EXPECT_EQ(page.animMode, K);
        // Any other value of the flag applies none of its rows.
        page = untouched;
        flags()[r.flag] = 2;
        Run();
        EXPECT_EQ(page.sheet, K);
        // Flags outlive the pass, so this one goes back to 0 before the next row.
        flags()[r.flag] = 0;
    }
}

TEST_F(EventScript, OpenedChestsShowTheirOpenPoseInTheirArea) {
    // The neighbouring actor 37 has no flag set here and has to keep animMode 0.
    flags()[94] = 1;  // 910 actor 36
    Face(910, 0);
    Run();
    EXPECT_EQ(Page(36).animMode, 1);
    EXPECT_EQ(Page(37).animMode, 0);
}

TEST_F(EventScript, ATalkStartsOnConfirmAgainstABumpedPersonAndCanBeHeardAgain) {
    Face(905, 4);
    Page(4).eventFlag = 1;
    // Any one of the three conditions missing: nothing starts.
    Hold(0);
    vars().bumped = 1;
    Run();
    EXPECT_EQ(menu().messageWindow, kWindowClosed);
    Hold(kConfirmButton);
    vars().bumped = 0;
    Run();
    EXPECT_EQ(menu().messageWindow, kWindowClosed);
    vars().bumped = 1;
    // Confirm and the bump are both present now, but the window is released rather than closed, so
    // no new talk may open.
    menu().messageWindow = kWindowReleased;
    Run();
    EXPECT_NE(menu().messageWindow, kWindowOpening);

    menu().messageWindow = kWindowClosed;
    PressAgainst();
    EXPECT_EQ(menu().messageWindow, kWindowOpening);
    // The talk goes on without confirm until its window has closed.
    Hold(0);
    menu().messageWindow = kWindowActive;
    Run();
    EXPECT_EQ(menu().messageWindow, kWindowActive);
    // The run after the close ends the talk. The one after that, with confirm not held, must not
    // open it again.
    CloseMessage();
    Run();
    EXPECT_EQ(menu().messageWindow, kWindowClosed);
    Run();
    EXPECT_EQ(menu().messageWindow, kWindowClosed);

    PressAgainst();
    EXPECT_EQ(menu().messageWindow, kWindowOpening);
}

TEST_F(EventScript, NoTalkChestOrShopStartsWhileAnEncounterIsPending) {
    // With their event flags set the actors are ready to answer, which leaves the pending
    // encounter as the reason for their silence.
    Page(4).eventFlag = 1;
    Page(36).eventFlag = 1;
    Page(32).eventFlag = 1;
    vars().encounterPending = 1;
    for (auto [area, actor] : {std::pair{905, 4}, {910, 36}, {904, 32}, {902, 32}}) {
        Face(area, actor);
        PressAgainst();
        EXPECT_EQ(menu().messageWindow, kWindowClosed) << area << " " << actor;
        EXPECT_EQ(vars().shopOpen, 0);
        EXPECT_EQ(vars().choiceAsked, 0);
    }
    // The chest in area 910 must not count as opened either.
    EXPECT_EQ(flags()[94], 0);
}

TEST_F(EventScript, TalksNeedTheirStoryConditionAndTheirPagesEventFlag) {
    Face(901, 7);  // needs story flag 19; the fix-ups set its page by the flag
    PressAgainst();
    EXPECT_EQ(menu().messageWindow, kWindowClosed);
    // The fix-ups for flag 19 at 1 give page 7 its eventFlag, so the test does not set it by hand.
    flags()[19] = 1;
    PressAgainst();
    EXPECT_EQ(menu().messageWindow, kWindowOpening);

    // Ends the first talk before another person is faced. A window still open would block the next
    // talk and hide the effect of the event flag.
    CloseMessage();
    Run();
    Face(905, 2);
    Page(2).eventFlag = 0;
    PressAgainst();
    EXPECT_EQ(menu().messageWindow, kWindowClosed);
}

TEST_F(EventScript, AChestGivesItsRewardOnceAfterItsMessage) {
    Face(910, 36);  // item 23, story flag 94
    Page(36).eventFlag = 1;
    PressAgainst();
    EXPECT_EQ(menu().messageWindow, kWindowOpening);
    Hold(0);
    // While the window is active the message is still being read, so item, sound and flag all have
    // to wait.
    menu().messageWindow = kWindowActive;
    Run();
    EXPECT_EQ(CountOf(23), 0) << "nothing before the message is released";
    EXPECT_EQ(se[15], 0);

    // The release is the moment of the reward: one run plays sound 15, opens the chest, sets flag
    // 94 and adds the item.
    ReleaseMessage();
    Run();
    EXPECT_EQ(se[15], 1);
    EXPECT_EQ(Page(36).animMode, 1);
    EXPECT_EQ(flags()[94], 1);
    EXPECT_EQ(CountOf(23), 1);
    EXPECT_EQ(world().GetTables().inventoryCount, 1);

    CloseMessage();
    Run();
    // Pressed twice, so that neither the first try after the close nor a later one gives the item
    // again.
    PressAgainst();
    PressAgainst();
    EXPECT_EQ(menu().messageWindow, kWindowClosed);
    EXPECT_EQ(CountOf(23), 1);
    EXPECT_EQ(se[15], 1);
}

TEST_F(EventScript, AChestRewardAddsToItsEntryOrBecomesTheLastEntry) {
    GameTables& t = world().GetTables();
    // Two entries are held, with item 33 in the second at a count of 4. Opening a chest with item
    // 33 has to make that 5 without adding an entry.
    t.inventory[0].itemId = 5;
    t.itemCounts[0] = 2;
    t.inventory[1].itemId = 33;
    t.itemCounts[1] = 4;
    t.inventoryCount = 2;
    // Plays one chest through: confirm, release for the reward, close, and a last run that ends
    // its message, so the next chest starts from a closed window.
    const auto open = [&](int area, int actor) {
        Face(area, actor);
        Page(actor).eventFlag = 1;
        PressAgainst();
        ReleaseMessage();
        Run();
        CloseMessage();
        Run();
    };
    open(911, 34);  // item 33: held
    EXPECT_EQ(t.itemCounts[1], 5);
    EXPECT_EQ(t.inventoryCount, 2);
    open(911, 35);  // item 75: new, after the last entry
    EXPECT_EQ(t.inventoryCount, 3);
    EXPECT_EQ(t.inventory[2].itemId, 75);
    EXPECT_EQ(t.itemCounts[2], 1);
    vars().gold = 10;
    // Gold goes to the purse and takes no entry: 10 + 20000 = 20010, and the inventory stays at
    // three.
    open(912, 34);  // 20000 gold
    EXPECT_EQ(vars().gold, 20010);
    EXPECT_EQ(t.inventoryCount, 3);
    EXPECT_EQ(flags()[99], 1);
}

// Gold from a chest fills a purse near the largest int up to it and no further.
TEST_F(EventScript, AChestsGoldStopsAtTheLargestInt) {
    constexpr int kMax = std::numeric_limits<int>::max();
    const struct {
        // The purses lie around the limit: kMax - 20001 plus 20000 is kMax - 1 and fits, while
        // from kMax - 19999 the sum would be kMax + 1, past what an int holds, and stops at kMax.
        int before, after;
    } cases[] = {
        {kMax - 20001, kMax - 1},
        {kMax - 20000, kMax},
        {kMax - 19999, kMax},
        {kMax, kMax},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        // Flag 99 marks this chest as opened. Clearing it lets the same chest give its gold again
        // for the next purse.
        flags()[99] = 0;
        vars().gold = c.before;
        Face(912, 34);  // 20000 gold
        Page(34).eventFlag = 1;
        PressAgainst();
        ReleaseMessage();
        Run();
        CloseMessage();
        Run();
        EXPECT_EQ(flags()[99], 1);
        EXPECT_EQ(vars().gold, c.after);
    }
}

TEST_F(EventScript, AShopGreetsOpensWithItsGoodsSaysFarewellAndGreetsAgain) {
    Face(904, 33);  // greeting 3, twelve goods
    Page(33).eventFlag = 1;
    // Fills each slot with a value the shop does not sell, so the three slots after its twelve
    // goods have to be written to 0 and not just left alone.
    for (int& g : vars().ShopGoods) g = 99;
    // The second round shows that the first leaves nothing behind that would keep the greeting
    // from coming back.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        PressAgainst();
        EXPECT_EQ(menu().messageWindow, kWindowOpening);
        EXPECT_EQ(vars().shopOpen, 0);
        CloseMessage();  // the greeting read
        Run();
        EXPECT_EQ(vars().shopOpen, 1);
        const int goods[] = {71, 72, 73, 81, 82, 83, 91, 92, 93, 101, 102, 103, 0, 0, 0};
        for (int i = 0; i < kShopGoodsCapacity; ++i) EXPECT_EQ(vars().ShopGoods[i], goods[i]) << i;
        EXPECT_EQ(vars().shopGoodsCount, 12);
        // A further run must neither close the shop nor show the greeting again.
        Run();
        EXPECT_EQ(vars().shopOpen, 1);
        EXPECT_EQ(menu().messageWindow, kWindowClosed);

        menu().shopMainWindow = kWindowReleased;  // the shop was left
        Run();
        EXPECT_EQ(vars().shopOpen, 0);
        EXPECT_EQ(menu().messageWindow, kWindowOpening);  // the farewell
        EXPECT_EQ(vars().bumped, 0);
        // A locked shop window is not a closed or released one: during the farewell it must not
        // open the shop again.
        menu().shopMainWindow = kWindowLocked;  // as the open message holds it
        Hold(0);
        Run();
        EXPECT_EQ(vars().shopOpen, 0);
        menu().shopMainWindow = kWindowClosed;
        CloseMessage();
        Run();
        EXPECT_EQ(menu().messageWindow, kWindowClosed);
        Run();
        EXPECT_EQ(menu().messageWindow, kWindowClosed);
    }
}

TEST_F(EventScript, TheShopsAfterTheStoryChoiceOpenOnlyWithItsFlag) {
    Face(904, 35);
    PressAgainst();  // flag 22 is 0: the fix-ups hide the shopkeeper
    EXPECT_EQ(menu().messageWindow, kWindowClosed);
    // With the flag at 1 the same press gets the greeting, and closing that opens the shop as for
    // any other shopkeeper here.
    flags()[22] = 1;
    PressAgainst();
    CloseMessage();
    Run();
    EXPECT_EQ(vars().shopOpen, 1);
    EXPECT_EQ(vars().ShopGoods[0], 24);
    // Fifteen goods are sold, so index 14 holds the last of them.
    EXPECT_EQ(vars().ShopGoods[14], 66);
    EXPECT_EQ(vars().shopGoodsCount, 15);
}

}  // namespace
