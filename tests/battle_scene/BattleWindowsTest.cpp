/*
 * Checks the battle's lower windows and backdrop by looking at the sprites they queue. The fixture
 * gives monsters, characters and command labels names of known length, so counting glyph sprites
 * on a row tells which text was drawn. UpdateBattleResults formats the HUD lines and writes
 * battler state back to the characters, and Draw then clears the sprite list and queues the menu
 * afresh. Tests about HUD content therefore call the two in that order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/BattleTerms.h"
#include "battle/BattleTestSupport.h"
#include "battle/CObjectVqDXBtl.h"
#include "battle_scene/CMenuVqDXBtl.h"
#include "battle_scene/CObjectVqDXBtl40.h"
#include "battle_scene/RunBattleFrame.h"
#include "render/TextureSlots.h"

namespace {

using battletest::BattleFixture;
using menutest::Drawn;

// No terminator is written: the stored length marks where the text ends, and the row must have
// room for all of it.
void SetRow(char16_t* row, int* length, const std::u16string& text) {
    for (size_t i = 0; i < text.size(); ++i) row[i] = text[i];
    *length = static_cast<int>(text.size());
}

class BattleWindowsTest : public BattleFixture {
  protected:
    void SetUp() override {
        BattleFixture::SetUp();
        GameTables& t = world().tables;
        // Monster v (monster id + 1) is named by its own letter: 1 "A", 2 "BB", ...
        for (int v = 1; v <= 6; ++v)
            SetRow(t.monsterNames.Row(v), &t.monsterNames.lengths[v],
                   std::u16string(v, static_cast<char16_t>(u'A' + v - 1)));
        // Rows 40 to 44 name the five party positions "a" to "e", so one glyph on a party row
        // means one name shown.
        for (int m = 0; m < 5; ++m)
            SetRow(t.characterNames.Row(40 + m), &t.characterNames.lengths[40 + m],
                   std::u16string(1, static_cast<char16_t>(u'a' + m)));
        for (int line = 29; line <= 34; ++line)
            SetRow(t.systemText.Row(line), &t.systemText.lengths[line], u"0123");
        for (int e = 0; e < 4; ++e) vars().EncounterFormation[0][e] = e + 1;
        CObjectVqDXBtl().SetupBattle();
    }
    void Draw() {
        ClearSprites();
        CMenuVqDXBtl().DrawBattleMenu();
    }
    // The glyph sprites queued by the last draw whose top edge is y.
    std::vector<Drawn> GlyphsAt(int y, int minX = 0, int maxX = 1280) {
        // The x range is half open. It separates texts that share a row: enemy names lie in 0 to
        // 448, command labels in 328 to 448 and party names in 472 to 642.
        std::vector<Drawn> out;
        for (const Drawn& d : Sprites())
            if (d.slot >= texslot::kGlyphAtlas && d.slot < texslot::kAlwaysEmptyFirst && d.y == y &&
                d.x >= minX && d.x < maxX)
                out.push_back(d);
        return out;
    }
    std::vector<Drawn> AsciiAt(int y) {
        std::vector<Drawn> out;
        for (const Drawn& d : Sprites())
            if (d.slot == texslot::kAsciiPlainSlot && d.y == y) out.push_back(d);
        return out;
    }
};

TEST_F(BattleWindowsTest, FallenEnemiesLeaveNoGapAndAStonedOneKeepsItsName) {
    enemy(0).knockedOut = 1;
    enemy(1).stoned = 1;
    enemy(2).escaped = 1;
    Draw();
    // Slots 0 and 2 are skipped, so slot 1 takes the first row and slot 3 the second, 20 pixels
    // lower.
    const std::vector<Drawn> first = GlyphsAt(584, 0, 448);
    ASSERT_EQ(first.size(), 2u);  // "BB": slot 1
    EXPECT_EQ(first[0].x, 10);
    EXPECT_EQ(first[1].x, 30);
    EXPECT_EQ(first[0].w, 25);
    EXPECT_EQ(first[0].h, 25);
    EXPECT_EQ(GlyphsAt(604, 0, 448).size(), 4u);  // "DDDD": slot 3
    EXPECT_TRUE(GlyphsAt(624, 0, 448).empty());
}

TEST_F(BattleWindowsTest, AnAbsentMemberHasNoNameAndBlankHudLines) {
    vars().absent[42] = 1;
    // The HUD text is formatted by this call, so the absence has to be set before it and the
    // drawing has to follow it.
    CObjectVqDXBtl40().UpdateBattleResults();
    Draw();
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        const int y = 584 + 25 * k;
        EXPECT_EQ(GlyphsAt(y, 472, 642).size(), k == 2 ? 0u : 1u);
        const std::vector<Drawn> cells = AsciiAt(y);
        ASSERT_EQ(cells.size(), 42u);  // three lines of fourteen cells, blanks included
        EXPECT_EQ(cells[0].x, 642);
        EXPECT_EQ(cells[14].x, 796);
        EXPECT_EQ(cells[28].x, 950);
        // Cells are 16 wide but advance by 10, so the fourteenth starts 13 * 10 = 130 pixels to
        // the right of the first.
        EXPECT_EQ(cells[13].x, 642 + 130);
        // "H" (72) of the HP line, or a blank (32) for the absent position.
        EXPECT_EQ(cells[0].srcX, k == 2 ? 0 : 16 * (72 % 16));
        // The sheet has 16 cells to a row, each 16 by 32: code 72 is column 8, row 4, at (128,
        // 128), and code 32 is column 0, row 2, at (0, 64).
        EXPECT_EQ(cells[0].srcY, k == 2 ? 64 : 32 * (72 / 16));
        EXPECT_EQ(cells[0].w, 16);
        EXPECT_EQ(cells[0].h, 32);
    }
}

TEST_F(BattleWindowsTest, HudLinesFormatCurrentAndMaximumValues) {
    struct Case {
        int hp, maxHp, en, maxEn;
        bool absent;
        std::u16string hpLine, enLine;
    };
    // Values are right-aligned in five places, which makes a line of fourteen characters. A
    // six-digit value widens the line, here to sixteen, and loses no digit.
    const Case cases[] = {
        {45, 120, 3, 30, false, u"HP    45/  120", u"EN     3/   30"},
        {123456, 123456, 0, 0, false, u"HP 123456/123456", u"EN     0/    0"},
        {45, 120, 3, 30, true, u"              ", u"              "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.hpLine.begin(), c.hpLine.end()));
        member(1).hp = c.hp;
        member(1).maxHp = c.maxHp;
        member(1).en = c.en;
        member(1).maxEn = c.maxEn;
        vars().absent[41] = c.absent ? 1 : 0;
        CObjectVqDXBtl40().UpdateBattleResults();
        EXPECT_EQ(std::u16string(vars().HudLines[4]), c.hpLine);
        EXPECT_EQ(std::u16string(vars().HudLines[5]), c.enLine);
    }
}

TEST_F(BattleWindowsTest, TheWriteBackCopiesTheLastingStateIntoTheCharacter) {
    member(3).hp = 7;
    member(3).en = 4;
    member(3).mp = 2;
    member(3).knockedOut = 1;
    // Starts at 0 so that the check below shows the call itself marking a knocked-out member as
    // down.
    member(3).down = 0;
    member(3).poisoned = 1;
    member(3).confused = 1;
    member(3).stoned = 1;
    member(3).backRow = 1;
    Character(3).status[kConfusion] = 0;
    CObjectVqDXBtl40().UpdateBattleResults();
    const CharacterRecord& c = Character(3);
    EXPECT_EQ(c.hp, 7);
    EXPECT_EQ(c.en, 4);
    EXPECT_EQ(c.mp, 2);
    EXPECT_EQ(c.status[kKnockedOut], 1);
    EXPECT_EQ(member(3).down, 1);
    EXPECT_EQ(c.status[kPoison], 1);
    EXPECT_EQ(c.status[kStone], 1);
    EXPECT_EQ(c.status[kConfusion], 0);  // not written back
    EXPECT_EQ(c.backRow, 1);
}

TEST_F(BattleWindowsTest, TheCommandWindowGrowsAndShowsItsLabelsWhenFullyOpen) {
    // Seven is one step short of fully open, so the labels are still held back. The lower x bound
    // of 328 keeps the enemy names out of the count.
    battlemenu::CommandOpenCounter(menu()) = 7;
    battlemenu::CommandCursor(menu()) = 2;
    Draw();
    EXPECT_TRUE(GlyphsAt(584, 328, 448).empty());
    battlemenu::CommandOpenCounter(menu()) = 8;
    Draw();
    for (int k = 0; k < 6; ++k) EXPECT_EQ(GlyphsAt(584 + 20 * k, 328, 448).size(), 4u) << k;
    // Window skin sprites: the two fixed windows, the command window and the cursor bar.
    bool cursorAtRow2 = false;
    for (const Drawn& d : Sprites())
        if (d.slot == texslot::kWindowSkinSlot && d.y == 586 + 40) cursorAtRow2 = true;
    EXPECT_TRUE(cursorAtRow2);
}

TEST_F(BattleWindowsTest, NamesAndHudLinesGiveWayToAnOpenListAndToTheBattleEnd) {
    CObjectVqDXBtl40().UpdateBattleResults();
    auto partyShown = [this] { return !GlyphsAt(584, 472, 642).empty() || !AsciiAt(584).empty(); };
    Draw();
    EXPECT_TRUE(partyShown());
    // Each condition is undone before the next one is set, so every check has a single cause.
    battlemenu::Phase(menu()) = kPhaseList;
    Draw();
    EXPECT_FALSE(partyShown());
    battlemenu::Phase(menu()) = kPhaseCommand;
    vars().itemListOpen = 1;
    Draw();
    EXPECT_FALSE(partyShown());
    vars().itemListOpen = 0;
    control().battleEndCounter = 1;
    Draw();
    EXPECT_FALSE(partyShown());
    EXPECT_TRUE(GlyphsAt(584, 0, 448).empty());
}

TEST_F(BattleWindowsTest, TheMenuPulseRunsAFullCycleIn64Frames) {
    vars().menuPulse = 0;
    std::vector<int> seen;
    for (int i = 0; i < 64; ++i) {
        Draw();
        seen.push_back(vars().menuPulse);
    }
    // Each draw moves the pulse by 4 and the value is read afterwards: draw 32 reaches 128, draw
    // 33 has turned back to 124, and draw 64 is at 0 again.
    EXPECT_EQ(seen[0], 4);
    EXPECT_EQ(seen[31], 128);
    EXPECT_EQ(seen[32], 124);
    EXPECT_EQ(seen[63], 0);
}

TEST_F(BattleWindowsTest, TheBackdropNumberSelectsItsSlotAndFallsBackToZero) {
    struct Case {
        int backdrop, slot;
    };
    // The slot is 280 plus the number for 0 to 15; 16 and -1 test both sides of that range.
    for (const Case c : {Case{0, 280}, Case{15, 295}, Case{16, 280}, Case{-1, 280}}) {
        SCOPED_TRACE(c.backdrop);
        ClearSprites();
        DrawBattleBackdrop(c.backdrop);
        const std::vector<Drawn> s = Sprites();
        ASSERT_EQ(s.size(), 1u);
        EXPECT_EQ(s[0].slot, c.slot);
        // The 432 by 256 source is tripled to 1296 by 768, and starting at -8 splits the 16
        // surplus pixels evenly over both edges of a 1280-wide screen.
        EXPECT_EQ(s[0].x, -8);
        EXPECT_EQ(s[0].y, 0);
        EXPECT_EQ(s[0].w, 1296);
        EXPECT_EQ(s[0].h, 768);
        EXPECT_EQ(s[0].srcW, 432);
        EXPECT_EQ(s[0].srcH, 256);
    }
}

}  // namespace
