/*
 * Drives the battle menu through the pages that follow a battle, checking which pages come, in
 * what order and after how many frames, and then what each one draws. ResultPagesTest puts a
 * battle just past its end with page 1 showing; its tests decide the fate of members and enemies
 * and let Frame update and draw with confirm held or not. ResultPageContentsTest sets the page by
 * hand, only draws, and compares the queued sprites with an expected list. Drawing also writes
 * battle state (battleNotWon, wipedOut, lastLevelUpPage), so the tests that turn pages draw page 1
 * once before the first update.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "battle/BattleTerms.h"
#include "battle/BattleTestSupport.h"
#include "battle/CObjectVqDXBtl.h"
#include "battle_scene/CMenuVqDXBtl.h"
#include "menu/CMenuVqDX.h"
#include "menu/WindowProtocol.h"
#include "render/TextureSlots.h"
#include "support/SpriteReadBack.h"

namespace {

using battletest::BattleFixture;
using testsupport::SpriteText;

// (resultPage, resultSubPage)
using Shown = std::pair<int, int>;

// The using lines make protected members of the fixture public. The cases' lambdas reach them
// through a ResultPagesTest&, which C++ does not allow for protected members from the class that
// TEST_F derives.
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
    // Called by hand between cases too, so it has to undo what a case changed. Flags and counts
    // are cleared after SetupBattle, so that only what a test sets can add a page.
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
    // The sprites are cleared first, so Sprites() holds this frame alone. The menu object is new
    // each time: the page, its timer and the confirm latch have to outlive it.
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
        // The longest timed-out case shows four pages of 180 frames, about 720 in all, so the
        // limit is reached only when pages stop turning.
        for (int frame = 0; frame < 3000; ++frame) {
            const Shown now{battlemenu::ResultPage(menu()), battlemenu::ResultSubPage(menu())};
            if (out.empty() || out.back() != now) out.push_back(now);
            if (now.first == 8) break;
            // Confirm is down on even frames and up on odd ones, because a button kept down counts
            // as one press.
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
             // Pages are numbered by what there is to show, not by party place: the drop takes
             // page 2, member 0 page 3 and member 2 page 4.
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
             // Five spells fill sub-page 0 and two fill sub-page 1. Sub-page 2 lies past the last
             // spell but still gets listed, since it lasts one frame before page 8 follows.
             t.vars().newMagicCount[t.vars().partyOrder[0]] = 7;
         },
         {{1, 0}, {2, 0}, {2, 1}, {2, 2}, {8, 0}},
         0,
         0},
        {"escape of a party of three",
         [](ResultPagesTest& t) {
             // The party count stays five: the two empty places are absent.
             for (int m = 0; m < 5; ++m) (m < 3 ? t.member(m).escaped : t.member(m).absent) = 1;
             // After a victory this flag would add page 2; after an escape page 8 follows page 1
             // directly.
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

// The timer runs on while confirm is down, so a held button can delay the last page's end but not
// prevent it.
TEST_F(ResultPagesTest, AHeldConfirmTurnsOnePageAndTheTimeoutIs180Frames) {
    struct Case {
        const char* name;
        std::function<void(ResultPagesTest&)> set;
        int presses;              // pressed and released before confirm is held
        std::vector<Shown> held;  // the pages the held confirm turns to
    };
    const std::vector<Case> cases = {
        {"from the victory page",
         [](ResultPagesTest& t) {
             t.Victory();
             t.vars().dropFlag[0] = 1;
         },
         0,
         {{2, 0}}},
        // The sub-page past the last spells gives way to the next page on the next frame.
        {"from a member's last sub-page",
         [](ResultPagesTest& t) {
             t.Victory();
             // Two presses lead from page 1 to member 0's sub-page 0 and then sub-page 1. The held
             // one passes through the empty {2, 2} and stops at member 1 on page 3.
             t.vars().levelUpFlag[0] = t.vars().levelUpFlag[1] = 1;
             t.vars().newMagicCount[t.vars().partyOrder[0]] = 7;
         },
         2,
         {{2, 2}, {3, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.set(*this);
        CMenuVqDXBtl().DrawBattleMenu();
        for (int i = 0; i < c.presses; ++i) {
            Frame(true);
            Frame(false);
        }
        std::vector<Shown> turns;
        Shown last{battlemenu::ResultPage(menu()), battlemenu::ResultSubPage(menu())};
        // The turns, then 179 frames on the last page: held, no second advance.
        for (size_t i = 0; i < c.held.size() + 179; ++i) {
            // In the first case the loop runs 1 + 179 = 180 frames: the first turns to page 2, and
            // the others must leave it there.
            Frame(true);
            const Shown now{battlemenu::ResultPage(menu()), battlemenu::ResultSubPage(menu())};
            if (now != last) turns.push_back(last = now);
        }
        EXPECT_EQ(turns, c.held);
        Frame(true);  // the 180th frame on the page
        EXPECT_EQ(battlemenu::ResultPage(menu()), 8);
    }
}

TEST_F(ResultPagesTest, TheVictoryPageShowsTheSumsOfTheDefeated) {
    // Stats belong to enemy slots: 0 and 1 give 12 + 30 = 42 experience, and slot 0 gives the 5
    // gold.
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
    // Cells are 16 by 32 pixels, sixteen to a row, in order of character code. '4' is 52 = 3 * 16
    // + 4, so its cell starts at (64, 96).
    const auto cell = [](int c) { return std::pair{16 * (c % 16), 32 * (c / 16)}; };
    EXPECT_EQ((std::pair{exp[7].srcX, exp[7].srcY}), cell('4'));
    EXPECT_EQ((std::pair{exp[8].srcX, exp[8].srcY}), cell('2'));
    // Unused leading places are drawn as spaces, which is why a two-digit number still has nine
    // sprites.
    EXPECT_EQ((std::pair{exp[6].srcX, exp[6].srcY}), cell(' '));
    EXPECT_EQ((std::pair{gold[8].srcX, gold[8].srcY}), cell('5'));
    EXPECT_EQ(gold[0].y, 604);
}

// The contents of each result page, sprite by sprite, with every text a
// short string of its own.
class ResultPageContentsTest : public ResultPagesTest {
  protected:
    using Drawn = menutest::Drawn;
    using Sprites_ = std::vector<Drawn>;

    static constexpr int kHero = 40;  // the character in party position 0
    static constexpr uint32_t kWhite = 0xFFFFFFFF;

    void SetUp() override {
        ResultPagesTest::SetUp();
        GameTables& t = world().tables;
        const std::pair<int, std::u16string> lines[] = {
            {12, u"v"}, {28, u"E"}, {35, u"X"}, {36, u"G"}, {37, u"Y"},
            {39, u"L"}, {40, u"R"}, {41, u"U"}, {42, u"D"}, {43, u"W"},
        };
        for (const auto& [line, text] : lines)
            Set(t.systemText.Row(line), t.systemText.lengths[line], text);
        Set(t.characterNames.Row(kHero), t.characterNames.lengths[kHero], u"Al");
        t.messageWriter.markerBlink = 11;  // shown, one pixel down
    }
    // Writes no terminator: length alone says where the text ends, and the tail of a longer
    // earlier text stays in the row.
    static void Set(char16_t* row, int& length, const std::u16string& text) {
        for (size_t i = 0; i < text.size(); ++i) row[i] = text[i];
        length = static_cast<int>(text.size());
    }
    // The page's sprites: everything the menu draws over its window frames.
    Sprites_ Page() {
        // Draws without an update, so page and sub-page stay as the test set them. The draw does
        // step the marker's counter, so a second call finds the marker at another point of its
        // blink.
        ClearSprites();
        CMenuVqDXBtl().DrawBattleMenu();
        Sprites_ out;
        for (const Drawn& d : Sprites())
            if (d.slot != texslot::kWindowSkinSlot) out.push_back(d);
        return out;
    }

    // The atlas cell comes from the menu's own LocateGlyph, so a comparison covers which character
    // is drawn and where, not the atlas layout. h is the drawn height only: the source stays 25
    // high, which squeezes the marker to 12.
    static Drawn Glyph(int x, int y, char16_t code, int h = 25) {
        GlyphCell cell{code, 0, 0, 0};
        CMenuVqDX().LocateGlyph(&cell);
        return {cell.slot, x, y, 25, h, cell.srcX, cell.srcY, 25, 25, kWhite};
    }
    static void Text(Sprites_& out, int x, int y, const std::u16string& text) {
        for (size_t i = 0; i < text.size(); ++i)
            out.push_back(Glyph(x + 20 * static_cast<int>(i), y, text[i]));
    }
    static void Ascii(Sprites_& out, int x, int y, const std::string& text) {
        for (size_t i = 0; i < text.size(); ++i) {
            const int c = static_cast<unsigned char>(text[i]);
            out.push_back({texslot::kAsciiPlainSlot, x + 10 * static_cast<int>(i), y, 16, 32,
                           16 * (c % 16), 32 * (c / 16), 16, 32, kWhite});
        }
    }
    static void Icon(Sprites_& out, int x, int y, int srcX, int srcY) {
        out.push_back({texslot::kSystemSheetSlot, x, y, 16, 16, srcX, srcY, 16, 16, kWhite});
    }
    // The y of 707 fits only the blink count of 11 that SetUp stores.
    static void Marker(Sprites_& out) { out.push_back(Glyph(864, 707, u'v', 12)); }

    // Character kHero learned `spells` (magic ids) from entry 3 of its table.
    void Learned(const std::vector<int>& spells) {
        CharacterRecord& c = world().characters[kHero];
        c.level = 5;
        // The table gives the new entries magic 103 and up, while newMagicList below gets the ids
        // in `spells`. A page that read its spells from the table would therefore show the wrong
        // names.
        for (int n = 0; n < 20; ++n) {
            c.learnLevels[n] = n < 3 + static_cast<int>(spells.size()) ? 5 : 9;
            c.learnMagic[n] = 100 + n;
        }
        vars().newMagicFirst[kHero] = 3;
        vars().newMagicCount[kHero] = static_cast<int>(spells.size());
        for (size_t r = 0; r < spells.size(); ++r) vars().newMagicList[kHero][r] = spells[r];
        vars().levelUpFlag[0] = 1;
    }
    void Spell(int id, int kind, int element, const std::u16string& name) {
        world().tables.magic[id] = {id, 1, kind, element, 0, 0, 0};
        Set(world().tables.magicNames.Row(id), world().tables.magicNames.lengths[id], name);
    }
};

TEST_F(ResultPageContentsTest, VictoryEscapeAndWipeOut) {
    Victory();
    world().monsterStats[0].exp = 12;
    world().monsterStats[1].gold = 305;
    Sprites_ victory;
    Text(victory, 566, 584, u"X");
    Text(victory, 746, 584, u"G");
    Text(victory, 566, 604, u"Y");
    Text(victory, 626, 604, u"G");
    Marker(victory);
    Ascii(victory, 466, 584, "       12");
    Ascii(victory, 466, 604, "      305");
    EXPECT_EQ(SpriteText(Page()), SpriteText(victory));

    // Also returns the marker's counter to 11, which the draw above has moved on.
    SetUp();
    for (int m = 0; m < kPartySlotCount; ++m) member(m).escaped = 1;
    Sprites_ escape;
    Text(escape, 466, 584, u"R");
    Marker(escape);
    EXPECT_EQ(SpriteText(Page()), SpriteText(escape));
    EXPECT_EQ(vars().battleNotWon, 1);

    SetUp();
    // Member 3 is stoned instead of knocked out and still counts as lost.
    for (int m = 0; m < kPartySlotCount; ++m)
        (m == 3 ? member(m).stoned : member(m).knockedOut) = 1;
    Sprites_ wipeOut;
    Text(wipeOut, 466, 584, u"W");
    Marker(wipeOut);
    EXPECT_EQ(SpriteText(Page()), SpriteText(wipeOut));
    EXPECT_EQ(control().wipedOut, 1);
}

TEST_F(ResultPageContentsTest, TheDropPageListsEachDropWithItsIcon) {
    Victory();
    GameTables& t = world().tables;
    world().monsterStats[0].dropItem = 7;
    world().monsterStats[2].dropItem = 12;
    t.items[7].useType = 3;  // a potion's cell
    t.items[12].useType = 15;
    t.items[12].weaponSubType = 2;
    Set(t.itemNames.Row(7), t.itemNames.lengths[7], u"Po");
    Set(t.itemNames.Row(12), t.itemNames.lengths[12], u"Shd");
    // Enemy 1 drops nothing and leaves no gap: enemy 2's item takes the very next row, 20 pixels
    // down.
    vars().dropFlag[0] = vars().dropFlag[2] = 1;
    battlemenu::ResultPage(menu()) = 2;
    Sprites_ want;
    Icon(want, 466, 587, 64, 16);
    Text(want, 486, 584, u"Po");
    Text(want, 686, 584, u"D");
    Icon(want, 466, 607, 176, 16);
    Text(want, 486, 604, u"Shd");
    Text(want, 686, 604, u"D");
    Marker(want);
    EXPECT_EQ(SpriteText(Page()), SpriteText(want));
}

TEST_F(ResultPageContentsTest, TheLevelUpPageShowsEachLearnedSpellWithItsIcon) {
    Victory();
    Spell(21, 13, 2, u"Fa");  // attack magic of element 2: icon 3
    Spell(22, 22, 0, u"Ic");  // icon 10
    Learned({21, 22});
    battlemenu::ResultPage(menu()) = 2;
    Sprites_ want;
    Text(want, 466, 584, u"Al");
    Text(want, 626, 584, u"U");
    // Icon n starts at x = 16 * (n + 1) on the sheet: icon 3 at 64, icon 10 at 176. The cell at 0
    // is left for spells without an icon.
    Icon(want, 466, 608, 64, 64);
    Text(want, 486, 604, u"Fa");
    Text(want, 686, 604, u"L");
    Icon(want, 466, 628, 176, 64);
    Text(want, 486, 624, u"Ic");
    Text(want, 686, 624, u"L");
    Marker(want);
    EXPECT_EQ(SpriteText(Page()), SpriteText(want));
    EXPECT_EQ(vars().lastLevelUpPage, 2);
}

TEST_F(ResultPageContentsTest, ASubPageShowsTheSpellsAfterTheFirstFiveFromItsTopRow) {
    Victory();
    const std::vector<int> spells = {31, 32, 33, 34, 35, 36, 37};
    for (int id : spells) Spell(id, 1, 0, u"s");  // icon 0
    // Spells 31 to 35 fill sub-page 0, so this sub-page shows 36 and 37. Their own names and icons
    // set them apart: starting one spell early would show an "s".
    Spell(36, 17, 0, u"Pd");                      // icon 2
    Spell(37, 0, 0, u"Nn");                       // no icon: the sheet's first cell
    Learned(spells);
    battlemenu::ResultPage(menu()) = 2;
    battlemenu::ResultSubPage(menu()) = 1;
    Sprites_ want;
    // The character's name is not repeated here, so the first spell takes the row at 584 instead
    // of 604.
    Icon(want, 466, 588, 48, 64);
    Text(want, 486, 584, u"Pd");
    Text(want, 686, 584, u"L");
    Icon(want, 466, 608, 0, 64);
    Text(want, 486, 604, u"Nn");
    Text(want, 686, 604, u"L");
    Marker(want);
    EXPECT_EQ(SpriteText(Page()), SpriteText(want));
}

TEST_F(ResultPageContentsTest, TheMarkerBlinksWithTheMessageWritersCounter) {
    for (int m = 0; m < kPartySlotCount; ++m) member(m).escaped = 1;
    struct Case {
        int blink, y;  // y 0: not drawn
    };
    // The cases sit on the edges of a 48-step cycle: the marker still shows at 28, is gone at 29
    // and 46, and is back at 47, just before the counter wraps to 0.
    for (const Case c : {Case{0, 706}, Case{28, 710}, Case{29, 0}, Case{46, 0}, Case{47, 707}}) {
        SCOPED_TRACE(c.blink);
        world().tables.messageWriter.markerBlink = c.blink;
        Sprites_ want;
        Text(want, 466, 584, u"R");
        if (c.y != 0) want.push_back(Glyph(864, c.y, u'v', 12));
        EXPECT_EQ(SpriteText(Page()), SpriteText(want));
        EXPECT_EQ(world().tables.messageWriter.markerBlink, (c.blink + 1) % 48);
    }
}

}  // namespace
