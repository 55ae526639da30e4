/*
 * Runs the field menu frame by frame and checks what one frame does to the world, the windows, the
 * sounds and the sprites drawn. Most tests put the windows straight into an open state with the
 * Show helpers, starting with ShowPage, then feed buttons through Frame() and read the result. A
 * held confirm normally counts once, so tests let go with an empty Frame() before pressing again.
 * Two derived fixtures add what the equipment page and the party order page need: a one-call
 * equipment change, and a temporary data folder with character sheets.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/System.h"
#include "data/CLoadFile.h"
#include "data/MapSceneEntity.h"
#include "menu/FieldMenuTestSupport.h"
#include "menu/Inventory.h"
#include "platform/WStr.h"
#include "render/TextureSlots.h"
#include "support/TempDir.h"

namespace {

using namespace menutest;

// The helpers write the window state directly, which spares each test the frames of the opening
// steps.
class FieldMenuFrame : public FieldMenuFixture {
  protected:
    // The menu fully open on `command`'s page, every cursor idle.
    void ShowPage(int command) {
        MenuState& m = menu();
        // The member, target, action and discard windows are left as they are, so a test that
        // loops over cases must set or reset those it used.
        m.commandWindow = kWindowActive;
        m.topOpen = kOpenSteps;
        m.commandCursor = command;
        m.pageWindow = kWindowActive;
        m.pageOpen = kOpenSteps;
        // With all repeat counters idle, the first direction given to Frame() acts at once as a
        // new press.
        for (int* r : {&m.commandRepeat, &m.memberRepeat, &m.rowRepeat, &m.targetRepeat,
                       &m.columnRepeat, &m.targetColumnRepeat, &m.actionRepeat, &m.discardRepeat})
            *r = kRepeatIdle;
    }
    void ShowMember(int position) {
        menu().memberWindow = kWindowActive;
        menu().memberOpen = kOpenSteps;
        menu().memberCursor = position;
    }
    void ShowTarget(int position) {
        menu().targetWindow = kWindowActive;
        menu().targetOpen = kOpenSteps;
        menu().targetCursor = position;
    }
    void ShowAction(int action) {
        menu().actionWindow = kWindowActive;
        menu().actionOpen = kOpenSteps;
        menu().actionCursor = action;
    }
    void ShowDiscard(int answer) {
        menu().discardWindow = kWindowActive;
        menu().discardOpen = kOpenSteps;
        menu().discardCursor = answer;
    }
    // A press that is let go in the next frame.
    void Press() {
        Frame(kConfirmButton);
        Frame();
    }
    // A character's lines start at 3 * record + 1, in the order HP, EN, MP.
    std::u16string Hud(int line) { return std::u16string(vars().HudLines[line]); }
    // A negative slot matches a sprite from any texture, for tests that care about the place
    // alone.
    bool DrawnAt(int x, int y, int slot = -1) {
        for (const Drawn& d : Sprites())
            if (d.x == x && d.y == y && (slot < 0 || d.slot == slot)) return true;
        return false;
    }
};

TEST_F(FieldMenuFrame, TextsAppearOnlyOnceTheCommandWindowIsFullyOpen) {
    vars().gold = 1234;
    auto texts = [&] {
        int n = 0;
        // Text sprites are those from the plain ASCII sheet or from any slot at or above the first
        // glyph atlas.
        for (const Drawn& d : Sprites())
            if (d.slot == texslot::kAsciiPlainSlot || d.slot >= texslot::kGlyphAtlas) ++n;
        return n;
    };
    InputWords& in = sys().input;
    in.buttons = kMenuButton;
    for (int f = 0; f < 8; ++f) {
        ClearSprites();
        // A new view object serves every frame, because the opening progress lives in the menu
        // state and not in the view.
        CMenuVqDX view;
        view.HandleFieldMenuInput();
        view.UpdateFieldMenu();
        // Checked after the update, so the frame in which the last step is reached is exempt; its
        // texts are examined further down.
        if (menu().topOpen < kOpenSteps) {
            EXPECT_EQ(texts(), 0) << f;
        }
    }
    ASSERT_EQ(menu().topOpen, kOpenSteps);
    ClearSprites();
    CMenuVqDX().UpdateFieldMenu();
    const std::vector<Drawn> s = Sprites();
    // For glyphs the slot is a lower bound, since atlas pages may follow the first; other slots
    // must match exactly.
    auto at = [&](int x, int y, int slot) {
        return std::any_of(s.begin(), s.end(), [&](const Drawn& d) {
            return d.x == x && d.y == y &&
                   (slot == texslot::kGlyphAtlas ? d.slot >= slot : d.slot == slot);
        });
    };
    EXPECT_TRUE(at(52, 8, texslot::kGlyphAtlas));                      // the first command label
    EXPECT_TRUE(at(52, 168, texslot::kGlyphAtlas));                    // the ninth
    EXPECT_TRUE(at(144, 692, texslot::kGlyphAtlas));                   // the gold label
    EXPECT_TRUE(at(34, 216, texslot::kGlyphAtlas));                    // the leader's name
    EXPECT_TRUE(at(34, 236, texslot::kAsciiPlainSlot));                // his HP line
    // Member blocks are 96 apart and the MP line lies 40 below the HP line, so this is the fifth
    // member's.
    EXPECT_TRUE(at(34, 236 + 4 * 96 + 40, texslot::kAsciiPlainSlot));  // the last MP line
    // "    1234": the gold's first digit is its fifth unit, '1' from cell (16, 96).
    EXPECT_TRUE(std::any_of(s.begin(), s.end(), [](const Drawn& d) {
        // Units are 10 wide, so the fifth starts at 62 + 40. The sheet has 16 cells a row, each 16
        // x 32: '1' is 0x31, column 1 of row 3, hence (16, 96).
        return d.x == 62 + 40 && d.y == 692 && d.srcX == 16 && d.srcY == 96;
    }));
}

// 150 HP shows as 100 and 13 MP as 12, so the lowering must come before the lines are formatted.
// An absent member's line is overwritten with blanks of the same 14 units.
TEST_F(FieldMenuFrame, PoolsAboveTheMaximumAreLoweredBeforeTheHudLinesAreWritten) {
    ShowPage(3);
    Hero(0).hp = 150;
    Hero(0).mp = 13;
    vars().absent[kHero + 2] = 1;
    Frame();
    EXPECT_EQ(Hud(3 * kHero + 1), u"HP   100/  100");
    EXPECT_EQ(Hud(3 * kHero + 3), u"MP    12/   12");
    EXPECT_EQ(Hud(3 * kHero + 2), u"EN     6/    6");
    EXPECT_EQ(Hud(3 * (kHero + 2) + 1), u"              ");
}

// The frame clears the flag of a member with HP above zero, but does not set it for one at zero:
// hero 1 keeps a clear flag.
TEST_F(FieldMenuFrame, TheKoFlagFollowsHpAboveZeroAndStaysAtZero) {
    ShowPage(3);
    Hero(0).hp = 1, Hero(0).status[kKnockedOut] = 1;
    Hero(1).hp = 0, Hero(1).status[kKnockedOut] = 0;
    Frame();
    EXPECT_EQ(Hero(0).status[kKnockedOut], 0);
    EXPECT_EQ(Hero(1).status[kKnockedOut], 0);
}

TEST_F(FieldMenuFrame, OneDiceSourceIsMadeForEveryFrame) {
    // One scripted call per frame, each without rolls, as an idle page draws none.
    ScriptedRolls rolls({ScriptedRolls::Call{}, ScriptedRolls::Call{}, ScriptedRolls::Call{}});
    game->rolls = &rolls;
    ShowPage(3);
    for (int f = 0; f < 3; ++f) Frame();
    EXPECT_EQ(rolls.callsMade(), 3);
    // The fixture outlives the local rolls, so its own source goes back in before they are
    // destroyed.
    game->rolls = &fixedRolls;
}

// A frame makes one pass over the list and ends it at the first double it removes. From {7, 7, 1}
// the double goes first, and the swap to {1, 7} waits for the next frame; from {5, 2, 5} the swap
// gives {2, 5, 5} and the same pass then drops the second 5.
TEST_F(FieldMenuFrame, ALearnedListWithDoublesComesOutCleanOverAFewFrames) {
    struct Case {
        const char* what;
        std::vector<int> learned;
        std::vector<std::vector<int>> frames;  // the list after each frame
    };
    const Case cases[] = {
        {"a double before a smaller id", {7, 7, 1}, {{7, 1}, {1, 7}}},
        {"three of one id", {3, 3, 3}, {{3, 3}, {3}}},
        {"a double met after a swap", {5, 2, 5}, {{2, 5}}},
    };
    const int c = kHero + 1;
    GameTables& t = world().tables;
    auto listed = [&] {
        std::vector<int> ids;
        for (int k = 0; k < t.learnedMagicCount[c]; ++k)
            ids.push_back(t.LearnedMagicList[c][k].magicId);
        return ids;
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Learn(c, {});
        // Entries are appended straight to the table, which puts the doubles and the wrong order
        // there as the case lists them.
        for (int id : k.learned) t.LearnedMagicList[c][t.learnedMagicCount[c]++] = {0, id};
        ShowPage(3);
        for (size_t f = 0; f < k.frames.size(); ++f) {
            Frame();
            EXPECT_EQ(listed(), k.frames[f]) << "frame " << f + 1;
        }
        Frame();
        EXPECT_EQ(listed(), k.frames.back()) << "clean from then on";
        // Places freed at the end must be zeroed as well, not just left behind the shorter count.
        for (size_t e = k.frames.back().size(); e < k.learned.size(); ++e)
            EXPECT_EQ(t.LearnedMagicList[c][e].magicId, 0) << e;
    }
}

TEST_F(FieldMenuFrame, AZeroCountEntryUnderTheItemCursorIsRemoved) {
    Inventory({{kPotion, 2}, {kRevive, 0}, {kSword, 1}});
    ShowPage(6);  // the settings page's value cursor also moves the probe
    // Index 2 is the sword with a count of 1, so nothing goes, although the empty entry sits right
    // beside it. Only the entry under the cursor is examined.
    menu().columnCursor = 2;
    Frame();
    EXPECT_EQ(world().tables.inventoryCount, 3);
    menu().columnCursor = 1;
    Frame();
    EXPECT_EQ(world().tables.inventoryCount, 2);
    EXPECT_EQ(Id(1), kSword);
    EXPECT_EQ(Id(2), 0);
}

// Confirming closes the question with one sound whatever the answer; the entry changes only on
// yes, and not for the locked item.
TEST_F(FieldMenuFrame, DiscardOneAllAndTheLockedItem) {
    struct Case {
        int item, count, action, answer;
        int countAfter, entriesAfter, sounds;
    };
    const Case cases[] = {
        {kPotion, 3, kActionDiscardOne, kDiscardYes, 2, 2, 1},
        {kPotion, 1, kActionDiscardOne, kDiscardYes, 1, 1, 1},  // the sword moved in
        {kPotion, 3, kActionDiscardAll, kDiscardYes, 1, 1, 1},
        {kPotion, 3, kActionDiscardAll, kDiscardNo, 3, 2, 1},
        {kKeyItem, 3, kActionDiscardAll, kDiscardYes, 3, 2, 1},  // locked: the answer is no
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item * 100 + c.count * 10 + c.action);
        world().ClearMenuState();
        // The latch still holds the previous case's confirm; without clearing it this case's press
        // would count as held and be ignored.
        sys().input.buttonLatch = 0;
        Inventory({{c.item, c.count}, {kSword, 1}});
        ShowPage(0);
        ShowAction(c.action);
        ShowDiscard(c.answer);
        sounds = 0;
        Frame(kConfirmButton);
        // An expected single entry with a count of 1 means the potions are gone and the sword is
        // left, so the sword is looked up instead.
        const int k = FindInventoryEntry(
            world().tables, c.countAfter == 1 && c.entriesAfter == 1 ? kSword : c.item);
        ASSERT_GE(k, 0);
        EXPECT_EQ(Count(k), c.countAfter);
        EXPECT_EQ(world().tables.inventoryCount, c.entriesAfter);
        EXPECT_EQ(menu().discardWindow, kWindowClosing);
        EXPECT_EQ(sounds, c.sounds);
    }
}

TEST_F(FieldMenuFrame, ASecondPressWhileTheDiscardWindowClosesThrowsNothingAway) {
    Inventory({{kPotion, 1}, {kSword, 2}});
    ShowPage(0);
    ShowAction(kActionDiscardAll);
    ShowDiscard(kDiscardYes);
    // Press() lets the button go, so the next confirm is a new press and it is the closing window
    // that must turn it away.
    Press();
    ASSERT_EQ(Id(0), kSword);
    ASSERT_EQ(menu().discardWindow, kWindowClosing);
    Frame(kConfirmButton);  // the sword is under the cursor now
    EXPECT_EQ(Id(0), kSword);
    EXPECT_EQ(Count(0), 2);
}

// The potion heals 50: 40 becomes 90, and the second use gives 140, which the frame lowers to 100.
TEST_F(FieldMenuFrame, AHealOnOneMemberUsesOneAndPlaysTheUseSound) {
    Inventory({{kPotion, 2}});
    ShowPage(0);
    ShowAction(kActionUse);
    ShowTarget(1);
    Hero(1).hp = 40;
    Frame(kConfirmButton);
    EXPECT_EQ(Hero(1).hp, 90);
    EXPECT_EQ(Count(0), 1);
    EXPECT_EQ(se[15], 1);
    Frame(kConfirmButton);  // held: one use per press
    EXPECT_EQ(Hero(1).hp, 90);
    // The empty frame releases confirm; the following press may then use the second potion.
    Frame();
    Frame(kConfirmButton);
    EXPECT_EQ(Hero(1).hp, 100);  // 140, lowered in the same frame
    EXPECT_EQ(Count(0), 0);
    EXPECT_EQ(world().tables.inventoryCount, 0);  // the used-up entry is gone at once
}

TEST_F(FieldMenuFrame, AHealThatHelpsNobodyOnlyUsesUpThePress) {
    Inventory({{kPotion, 2}});
    ShowPage(0);
    ShowAction(kActionUse);
    ShowTarget(0);
    Frame(kConfirmButton);
    EXPECT_EQ(Count(0), 2);
    EXPECT_EQ(se[15], 0);
    EXPECT_EQ(menu().targetWindow, kWindowActive);
    // The member now needs the heal, but confirm has not been let go since the refused use, so
    // nothing may happen.
    Hero(0).hp = 10;
    Frame(kConfirmButton);  // still the same press
    EXPECT_EQ(Hero(0).hp, 10);
}

// The item gives 30 to each present member: 10 becomes 40 and 50 becomes 80, while the absent hero
// 4 keeps his 10.
TEST_F(FieldMenuFrame, ThePartyFormActsOnEveryPresentMemberAndTheUsedUpWindowsShrink) {
    Inventory({{kHealAll, 1}});
    ShowPage(0);
    ShowAction(kActionUse);
    ShowTarget(0);
    Hero(0).hp = 10, Hero(3).hp = 50;
    vars().absent[kHero + 4] = 1;
    Hero(4).hp = 10;
    Frame(kConfirmButton);
    EXPECT_EQ(Hero(0).hp, 40);
    EXPECT_EQ(Hero(3).hp, 80);
    EXPECT_EQ(Hero(4).hp, 10);
    EXPECT_EQ(FieldMenu().itemAllTargets, 1);
    EXPECT_EQ(world().tables.inventoryCount, 0);
    const int before = sounds;
    // Confirm stays held for the first five frames to show that it does not disturb the closing.
    // The limit of 30 ends the loop if the window never closes.
    for (int f = 0; f < 30 && menu().actionWindow != 0; ++f) Frame(f < 5 ? kConfirmButton : 0);
    EXPECT_EQ(menu().targetWindow, kWindowClosed);
    EXPECT_EQ(menu().actionWindow, kWindowClosed);
    EXPECT_EQ(sounds, before);  // closed by the used-up entry, without a sound
}

TEST_F(FieldMenuFrame, ACastPaysAfterTheEffectAndAnExactlyPaidSpellClosesOnTheNextPress) {
    Learn(kHero, {kHealSpell, kCureSpell});
    ShowPage(1);
    ShowMember(0);
    ShowTarget(1);
    Hero(1).hp = 10;
    // Exactly the price of one heal, so the cast succeeds and leaves 0 MP.
    Hero(0).mp = 4;
    Frame(kConfirmButton);
    EXPECT_EQ(Hero(1).hp, 100);  // 10 + 5 x 48, lowered to the maximum
    EXPECT_EQ(Hero(0).mp, 0);
    EXPECT_EQ(se[14], 1);
    EXPECT_EQ(se[16], 0);
    // Lets go of confirm, so the next press is new; with no MP left it closes the target window
    // with one sound instead of casting.
    Frame();
    const int before = sounds;
    Hero(1).hp = 10;
    Frame(kConfirmButton);
    EXPECT_EQ(Hero(1).hp, 10);
    EXPECT_EQ(menu().targetWindow, kWindowClosing);
    EXPECT_EQ(sounds, before + 1);
}

// Boxes are drawn once before and once after the cast within a frame, so the frame of the cast has
// two per target. The window stays active at 0 MP, so the boxes remain, once each, in the frame
// after.
TEST_F(FieldMenuFrame, TheLastAffordableCastDrawsTheTargetBoxesBeforeAndAfterIt) {
    struct Case {
        const char* what;
        int allTargets;
        std::vector<int> boxed;  // party positions with a box
    };
    const Case cases[] = {
        {"one member", 0, {1}}, {"the party", 1, {0, 1, 3, 4}},  // position 2 is absent
    };
    // The centre piece of the target box at party position p.
    auto boxesAt = [](const std::vector<Drawn>& sprites, int p) {
        // Matching one piece of the box by source, place and size counts each box once, however
        // many pieces it is built from.
        return std::count_if(sprites.begin(), sprites.end(), [p](const Drawn& d) {
            return d.slot == texslot::kWindowSkinSlot && d.srcX == 176 && d.srcY == 0 &&
                   d.x == 32 && d.y == 222 + 96 * p && d.w == 150 && d.h == 80;
        });
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Learn(kHero, {kHealSpell, kCureSpell});
        ShowPage(1);
        ShowMember(0);
        ShowTarget(1);
        menu().targetColumn = c.allTargets;
        vars().absent[kHero + 2] = 1;
        Hero(1).hp = 10;
        Hero(0).mp = 4;  // one heal
        const auto boxes = [&](int perTarget, const char* when) {
            const std::vector<Drawn> sprites = Sprites();
            for (int p = 0; p < 5; ++p) {
                const bool boxed = std::find(c.boxed.begin(), c.boxed.end(), p) != c.boxed.end();
                EXPECT_EQ(boxesAt(sprites, p), boxed ? perTarget : 0) << when << ", position " << p;
            }
        };
        Frame();
        boxes(1, "before the cast");
        Frame(kConfirmButton);
        ASSERT_EQ(Hero(0).mp, 0);
        boxes(2, "the frame of the cast");
        // This empty frame also releases confirm, which the next case needs for its own press to
        // count.
        Frame();
        boxes(1, "paid out");
        EXPECT_EQ(menu().targetWindow, kWindowActive);
    }
}

// Holding left does not switch again, while going straight from left to right does, as the
// direction is new. The party heal is 5 x 48 / 2 = 120 each, for a single payment of 4 out of 12
// MP.
TEST_F(FieldMenuFrame, LeftAndRightSwitchAHealBetweenOneAndThePartyOncePerPress) {
    Learn(kHero, {kHealSpell, kCureSpell});
    ShowPage(1);
    ShowMember(0);
    ShowTarget(0);
    Frame(0, kDirLeft);
    EXPECT_EQ(menu().targetColumn, 1);
    Frame(0, kDirLeft);
    EXPECT_EQ(menu().targetColumn, 1);
    Frame(0, kDirRight);
    EXPECT_EQ(menu().targetColumn, 0);
    Hero(1).hp = 50, Hero(2).hp = 50;
    // Releases the direction so that left works again.
    Frame(0, 0);
    Frame(0, kDirLeft);
    Frame(kConfirmButton);
    EXPECT_EQ(Hero(1).hp, 100);  // 50 + 5 x 48 / 2, lowered
    EXPECT_EQ(Hero(0).mp, 8);    // paid once
    // A cure is never switched to the party.
    menu().columnCursor = 1;
    // An idle frame with the cure selected; the left press after it must not give the cure a party
    // form, even though the heal was last cast on everyone.
    Frame();
    Frame(0, kDirLeft);
    EXPECT_EQ(menu().targetColumn, 0);
}

class Equipment : public FieldMenuFrame {
  protected:
    // Does one change on the equipment page: slot is the part of the body, 0 for the weapon and 1
    // for the head, and cell is the place in the item list. The closing empty frame releases
    // confirm, so calls can follow one another.
    void Change(int member, int slot, int cell) {
        ShowPage(2);
        ShowMember(member);
        ShowTarget(0);
        menu().rowCursor = slot;
        menu().targetColumn = cell;
        Frame(kConfirmButton);
        Frame();
    }
};

// One sword leaves the stack of three and the axe taken off joins the one in the list. Attack is
// the sword's 12 plus the hero's own 3.
TEST_F(Equipment, AWeaponFromAStackAndTheOldOneBackOntoItsOwn) {
    Inventory({{kSword, 3}, {kAxe, 1}});
    Hero(0).weapon = kAxe;
    Change(0, 0, 0);
    EXPECT_EQ(Hero(0).weapon, kSword);
    EXPECT_EQ(Count(0), 2);
    EXPECT_EQ(Id(1), kAxe);
    EXPECT_EQ(Count(1), 2);
    EXPECT_EQ(Hero(0).attack, 12 + 3);  // refreshed by the page in the same frame
}

// Item 23 is worn but not listed, so taking it off has to add an entry, with a count of 1.
TEST_F(Equipment, TheOldWeaponWithoutAStackBecomesANewEntry) {
    Item(23, 14, 5, 0);
    Inventory({{kSword, 3}});
    Hero(0).weapon = 23;
    Change(0, 0, 0);
    EXPECT_EQ(Id(0), kSword);
    EXPECT_EQ(Count(0), 2);
    EXPECT_EQ(Id(1), 23);
    EXPECT_EQ(Count(1), 1);
    EXPECT_EQ(world().tables.inventoryCount, 2);
}

TEST_F(Equipment, TheLastOfAStackLeavesTheListAndAnEmptyCellEmptiesTheSlot) {
    Inventory({{kSword, 1}, {kHelmet, 1}});
    // The only sword is taken, its entry goes and the helmet moves up to place 0.
    Change(0, 0, 0);
    EXPECT_EQ(Hero(0).weapon, kSword);
    EXPECT_EQ(Id(0), kHelmet);
    EXPECT_EQ(world().tables.inventoryCount, 1);
    // Confirming on an empty cell takes the weapon off, and attack falls back to the bare 3.
    Change(0, 0, 2);  // an empty cell
    EXPECT_EQ(Hero(0).weapon, 0);
    EXPECT_EQ(Id(0), kSword);  // back as a new entry, sorted into its place
    EXPECT_EQ(Count(0), 1);
    EXPECT_EQ(Hero(0).attack, 3);
    Change(0, 0, 2);  // an empty cell on an empty slot: nothing
    EXPECT_EQ(world().tables.inventoryCount, 2);
}

TEST_F(Equipment, ForbiddenOtherSlotsFixedWeaponSameItemAndEmptiedEntriesChangeNothing) {
    Inventory({{kSword, 3}, {kAxe, 1}, {kHelmet, 0}});
    Change(1, 0, 1);  // the axe is forbidden for hero 41
    EXPECT_EQ(Hero(1).weapon, 0);
    Change(0, 1, 0);  // a sword in the head slot
    EXPECT_EQ(Hero(0).armour[0], 0);
    Change(0, 1, 2);  // an emptied helmet entry: nothing to take
    EXPECT_EQ(Hero(0).armour[0], 0);
    // Choosing the item already worn must not take one from the stack and put it back, so the
    // count stays 3.
    Hero(0).weapon = kSword;
    Change(0, 0, 0);
    EXPECT_EQ(Count(0), 3);
    EXPECT_EQ(Hero(0).weapon, kSword);

    // Record 6 takes position 2 wearing a sword; its weapon cannot be changed, so it stays on and
    // no sword goes back to the list.
    vars().partyOrder[2] = 6;
    world().characters[6] = Hero(1);
    world().characters[6].weapon = kSword;
    Change(2, 0, 2);
    EXPECT_EQ(world().characters[6].weapon, kSword);
    EXPECT_EQ(Count(0), 3);
}

// A saved game may hold an item in a free place after the list: loaded, the cell is
// blank and gives nothing; confirm there empties the slot as on any empty cell.
TEST_F(Equipment, APlacePastTheListsEndOfALoadedGameGivesNothing) {
    Inventory({{kHelmet, 1}});
    Hero(0).weapon = kAxe;
    TempDir dir;
    CLoadFile files(game->system, game->mapScene);
    ASSERT_TRUE(files.WriteSaveFile(dir.ProgramPath("save0001.dat"), 0));
    SaveSlotImage& saved = world().saveSlots[0];
    // The image is altered after the save has filled it and before it is applied, so the swords
    // lie at place 1 while the stored list still has a length of 1.
    saved.inventoryItems[1] = kSword;
    saved.inventoryCounts[1] = 2;
    ASSERT_TRUE(files.ApplySaveSlot(0));
    GameTables& t = world().tables;
    // Cell 1 is past the end, so the swords are not worn: the axe comes off and its new entry
    // overwrites them.
    Change(0, 0, 1);
    EXPECT_EQ(Hero(0).weapon, 0);
    EXPECT_EQ(t.inventoryCount, 2);
    EXPECT_EQ(Id(0), kAxe);  // back as a new entry over the free place, sorted into its place
    EXPECT_EQ(Count(0), 1);
    EXPECT_EQ(Id(1), kHelmet);
}

TEST_F(FieldMenuFrame, RowToggleFlipsTheMemberAndMovesHisName) {
    ShowPage(5);
    // This command works on the member window alone, so the page window that ShowPage opened is
    // shut again.
    menu().pageWindow = 0;
    ShowMember(2);
    Frame(kConfirmButton);
    EXPECT_EQ(Hero(2).backRow, 1);
    EXPECT_EQ(sounds, 1);
    // A back-row name is drawn at x 54 instead of 34; the third member's is 2 x 96 further down.
    EXPECT_TRUE(DrawnAt(54, 216 + 2 * 96));
    Frame(kConfirmButton);
    EXPECT_EQ(Hero(2).backRow, 1);  // one flip per press
    Frame();
    Frame(kConfirmButton);
    EXPECT_EQ(Hero(2).backRow, 0);
    EXPECT_EQ(menu().memberWindow, kWindowActive);
}

// Offers a swap of positions 0 and 3, with a sheet for both heroes who can become leader.
class Order : public FieldMenuFrame {
  protected:
    void SetUp() override {
        FieldMenuFrame::SetUp();
        // The sheets come from the data of the build, which must exist before these tests run.
        const std::filesystem::path grp = std::filesystem::path(TAVO_BUILD_DIR) / "data" / "grp";
        std::filesystem::copy_file(grp / "hero0041.png", dir / "b.png");
        std::filesystem::copy_file(grp / "hero0042.png", dir / "c.png");
        // From here the game looks for its files in the temporary folder, so a sheet not copied
        // there fails to load.
        ASSERT_TRUE(wstr::Copy(sys().dataFolder, kPathUnits, dir.ProgramPath()));
        RowName(texslot::kCharacterMapSheetFirst + kHero, u"b.png");
        RowName(texslot::kCharacterMapSheetFirst + kHero + 3, u"c.png");
        ShowPage(4);
        ShowMember(0);
        // The member cursor holds the first position and the row cursor the second, so confirm
        // swaps 0 and 3.
        menu().rowCursor = 3;
    }
    void RowName(int row, std::u16string_view name) {
        char16_t* units = world().sceneTables.graphicsList.rows[row];
        // Zeroing the whole row first keeps the tail of a longer old name from following a shorter
        // one. The name must fit in kFileListRowUnits.
        std::fill(units, units + kFileListRowUnits, 0);
        std::copy(name.begin(), name.end(), units);
    }
    std::u16string Leader() {
        return std::u16string(wstr::View(
            world().sceneTables.loadedGraphics.rows[texslot::kLeaderSheetSlot], kFileNameUnits));
    }
    TempDir dir;
};

// Frame() returns 1 when the frame ran to its end. The loaded name in the leader's slot shows that
// the sheet followed the new order.
TEST_F(Order, ASwapLoadsTheNewLeadersSheetAndClosesBothWindowsSilently) {
    EXPECT_EQ(Frame(kConfirmButton), 1);
    EXPECT_EQ(vars().partyOrder[0], kHero + 3);
    EXPECT_EQ(vars().partyOrder[3], kHero);
    EXPECT_EQ(Leader(), u"c.png");
    EXPECT_EQ(menu().memberWindow, kWindowClosing);
    EXPECT_EQ(menu().pageWindow, kWindowClosing);
    EXPECT_EQ(sounds, 0);
}

TEST_F(Order, TheSamePositionTwiceDoesNothing) {
    menu().rowCursor = 0;
    Frame(kConfirmButton);
    EXPECT_EQ(vars().partyOrder[0], kHero);
    EXPECT_EQ(menu().pageWindow, kWindowActive);
}

// The order is already swapped when the load fails, and the frame returns 0 with both windows
// still active. Confirm still counts in the next frame, so holding it swaps the two back and loads
// a sheet that exists.
TEST_F(Order, AFailedSheetLoadEndsTheFrameAndAHeldPressSwapsBack) {
    RowName(texslot::kCharacterMapSheetFirst + kHero + 3, u"missing.png");
    EXPECT_EQ(Frame(kConfirmButton), 0);
    EXPECT_EQ(vars().partyOrder[0], kHero + 3);
    EXPECT_EQ(menu().pageWindow, kWindowActive);
    EXPECT_EQ(menu().memberWindow, kWindowActive);
    EXPECT_EQ(Frame(kConfirmButton), 1);  // back: the old leader's sheet loads
    EXPECT_EQ(vars().partyOrder[0], kHero);
    EXPECT_EQ(Leader(), u"b.png");
}

// Quitting takes two stages: confirm only asks for the fade and marks the quit as pending, and the
// reset waits until the screen is dark.
TEST_F(FieldMenuFrame, QuitFadesOutThenReturnsToTheTitleWithTheWorldReset) {
    ShowPage(7);
    menu().pageWindow = 0;
    ShowMember(1);
    vars().gold = 500;
    vars().SceneId = 4;
    vars().scenarioNumber = 903;
    sys().runtime.currentBgm = 5;
    Frame(kConfirmButton);
    EXPECT_EQ(vars().fadeOutRequest, 1);
    EXPECT_EQ(vars().choiceAnswer, 1);
    EXPECT_EQ(FieldMenu().quitPending, 1);
    EXPECT_EQ(vars().SceneId, 4);
    // The test sets the full fade level by hand; the next frame sees it with the quit pending and
    // resets the world.
    vars().fadeLevel = 255;
    Frame();
    EXPECT_EQ(vars().SceneId, 1);
    EXPECT_EQ(vars().fadeInRequest, 1);
    EXPECT_EQ(vars().fadeOutRequest, 0);
    EXPECT_EQ(vars().gold, 0);
    EXPECT_EQ(vars().scenarioNumber, 0);
    EXPECT_EQ(sys().runtime.currentBgm, 0);
    EXPECT_EQ(menu().commandWindow, 0);
    EXPECT_EQ(FieldMenu().quitPending, 0);
}

// The list shows three entries a row, 288 apart, with rows 20 apart. Starting from entry 3, entry
// 5 is the third cell of the first row and entry 6 the first of the second.
TEST_F(FieldMenuFrame, TheItemListLeavesAnEmptiedEntrysCellBlankAndShowsNoCountForHighIds) {
    Item(300, 1, 0, 0);
    Inventory({{1, 1}, {2, 1}, {4, 1}, {6, 5}, {8, 1}, {9, 0}, {300, 7}});
    for (int id : {1, 2, 4, 6, 8, 9}) Item(id, 2, 10, 1);
    vars().itemListTop = 3;
    ShowPage(0);
    menu().rowCursor = 1;  // away from the emptied entry, which would be removed
    Frame();
    const std::vector<Drawn> s = Sprites();
    auto colourAt = [&](int x, int y) {
        // Gives the first sprite drawn at the place, or 0 if there is none, which would match
        // neither expected colour.
        for (const Drawn& d : s)
            if (d.x == x && d.y == y) return d.colour;
        return 0u;
    };
    EXPECT_EQ(colourAt(318, 87), kTextWhite);             // entry 3's icon
    EXPECT_EQ(colourAt(338 + 2 * 288, 84), kTextHidden);  // entry 5's name
    EXPECT_EQ(colourAt(318 + 2 * 288, 87), kTextHidden);  // and its icon
    // Turns a sprite's source cell back into its character: '5' is 0x35, so (80, 96) gives 5 + 16
    // x 3 = 53. A result of -1 means nothing was drawn, which differs from a drawn blank.
    auto unitAt = [&](int x, int y) {
        for (const Drawn& d : s)
            if (d.x == x && d.y == y && d.slot == texslot::kAsciiPlainSlot)
                return d.srcX / 16 + 16 * (d.srcY / 32);
        return -1;
    };
    EXPECT_EQ(unitAt(554 + 10, 83), '5');            // entry 3: " 5"
    EXPECT_EQ(unitAt(554 + 2 * 288 + 10, 83), ' ');  // entry 5: emptied
    // The count of 7 is in the list, yet the cell holds blanks because of the high id.
    EXPECT_EQ(unitAt(554 + 10, 103), ' ');           // entry 6: id 300
}

TEST_F(FieldMenuFrame, StatusColumnsKeepTheirPlacesAndShowEveryAilment) {
    ShowPage(3);
    // With position 1 absent, four faces remain and position 2 must keep its own column, 2 x 174
    // from the first, and not move up.
    vars().absent[kHero + 1] = 1;
    for (int a = 0; a < 6; ++a) Hero(0).status[a] = 1;
    Frame();
    const std::vector<Drawn> s = Sprites();
    auto count = [&](auto pred) { return std::count_if(s.begin(), s.end(), pred); };
    EXPECT_EQ(count([](const Drawn& d) { return d.slot == texslot::kFaceSheetSlot; }), 4);
    EXPECT_EQ(count([](const Drawn& d) {
                  return d.slot == texslot::kFaceSheetSlot && d.x == 348 + 2 * 174 && d.y == 228 &&
                         d.w == 96 && d.h == 240;
              }),
              1);
    // Each ailment has its own fixed place: icons are 32 wide but 28 apart, so neighbours overlap
    // by 4, and their source cells are 16 apart.
    for (int a = 0; a < 6; ++a)
        EXPECT_EQ(count([&](const Drawn& d) {
                      return d.slot == texslot::kSystemSheetSlot && d.x == 306 + 28 * a &&
                             d.y == 262 && d.w == 32 && d.srcX == 96 + 16 * a && d.srcY == 0;
                  }),
                  1)
            << a;
    EXPECT_EQ(count([](const Drawn& d) { return d.x == 320 + 176 && d.y == 8; }), 0);  // absent
}

}  // namespace
