// The shop driven frame by frame as the field scene drives it: input, then the
// deals and drawing, with a small inventory, goods and item records set by hand.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "field/EventTestSupport.h"
#include "menu/CMenuVqDX.h"
#include "menu/InventoryOrder.h"
#include "menu/Shop.h"
#include "menu/WindowProtocol.h"
#include "support/ItemFile.h"

namespace {

using menutest::Drawn;

constexpr int kUp = 1, kDown = 2, kLeft = 4, kRight = 8;
constexpr int kPotion = 10;  // price 5
constexpr int kRelic = 11;   // not sellable
constexpr int kHerb = 12;    // price 8
constexpr int kSword = 20;   // weapon, power 10
constexpr int kDagger = 21;  // weapon, power 5
constexpr int kSabre = 22;   // weapon, power 10
constexpr int kBlade = 23;   // weapon, power 20
constexpr int kShield = 30;  // armour slot 1, power 4
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kHidden = 0x00FFFFFF;
constexpr uint32_t kGrey = 0xFF9F9F9F;

class ShopTest : public eventtest::EventFixture {
  protected:
    void SetUp() override {
        EventFixture::SetUp();
        for (int i = 0; i < kItemCount; ++i) tables().items[i].id = i;
        Record(kPotion, 2, 0, 5);
        Record(kRelic, 2, 0, 40).sellLock = 2;
        Record(kHerb, 3, 0, 8);
        Record(kSword, 14, 10, 100);
        Record(kDagger, 14, 5, 30);
        Record(kSabre, 14, 10, 90);
        Record(kBlade, 14, 20, 300);
        Record(kShield, 15, 4, 50);
        const int goods[] = {kPotion, kHerb, kSword, kDagger, kSabre, kBlade};
        for (int k = 0; k < 6; ++k) vars().ShopGoods[k] = goods[k];
        vars().shopGoodsCount = 6;
        vars().partyCount = 5;
        for (int p = 0; p < 5; ++p) vars().partyOrder[p] = 40 + p;
        // Lines of distinct lengths, so that a drawn line shows by its glyph count.
        for (int line = 11; line <= 27; ++line) SetLine(line, line - 10);
        // The marks: 23 and 24 one glyph (told apart by colour), 25..27 two to four.
        SetLine(23, 1);
        for (int line = 24; line <= 27; ++line) SetLine(line, line - 23);
        for (int c = 40; c < 45; ++c) tables().characterNames.lengths[c] = 1;
        vars().shopOpen = 1;
    }

    GameTables& tables() { return world().tables; }
    ItemRecord& Record(int id, int useType, int power, int price) {
        ItemRecord& r = tables().items[id];
        r.useType = useType;
        r.power = power;
        r.price = price;
        r.sellLock = 1;
        return r;
    }
    void SetLine(int line, int length) {
        for (int k = 0; k < length; ++k) tables().systemText.Row(line)[k] = u'a';
        tables().systemText.lengths[line] = length;
    }
    void Hold(int items[][2], int n) {
        tables().inventoryCount = n;
        for (int i = 0; i < n; ++i) {
            tables().inventory[i].itemId = items[i][0];
            tables().itemCounts[i] = items[i][1];
        }
    }

    // One field frame of the shop.
    void Frame(int buttons = 0, int directions = 0) {
        sys().input.buttons = buttons;
        sys().input.directions = directions;
        ClearSprites();
        CMenuVqDX view;
        view.HandleShopInput();
        view.UpdateShop();
    }
    // A press and its release, then the windows left to settle.
    void Tap(int buttons, int directions = 0) {
        Frame(buttons, directions);
        for (int i = 0; i < 12; ++i) Frame();
    }
    void Open() {
        for (int i = 0; i < 30 && menu().shopMainWindow != kWindowActive; ++i) Frame();
        ASSERT_EQ(menu().shopMainWindow, kWindowActive);
    }
    // Buy (0) or sell (1), one (0) or many (1), down to the list's row and column.
    void ToList(int mode, int quantity, int rows = 0, int columns = 0) {
        Open();
        for (int i = 0; i < mode; ++i) Tap(0, kRight);
        Tap(kConfirmButton);
        ASSERT_EQ(vars().shopPhase, ShopQuantity);
        for (int i = 0; i < quantity; ++i) Tap(0, kRight);
        Tap(kConfirmButton);
        ASSERT_EQ(vars().shopPhase, ShopList);
        ASSERT_EQ(menu().shopListWindow, kWindowActive);
        for (int i = 0; i < rows; ++i) Tap(0, kDown);
        for (int i = 0; i < columns; ++i) Tap(0, kRight);
    }
    void ToConfirm(int mode, int quantity, int rows = 0, int columns = 0) {
        ToList(mode, quantity, rows, columns);
        Tap(kConfirmButton);
        ASSERT_EQ(vars().shopPhase, ShopConfirm);
        ASSERT_EQ(menu().shopConfirmWindow, kWindowActive);
    }
    // Yes, then confirm; the frame of the deal is drawn last.
    void AnswerYes() {
        Tap(0, kRight);
        Frame(kConfirmButton);
    }
    int CountOf(int item) { return EventFixture::CountOf(item); }

    // Glyphs of a line drawn from x on row y, within `width` pixels.
    static int GlyphsAt(const std::vector<Drawn>& all, int x, int y, int width,
                        uint32_t colour = kWhite) {
        int n = 0;
        for (const Drawn& d : all)
            if (d.w == 25 && d.h == 25 && d.y == y && d.x >= x && d.x < x + width &&
                d.colour == colour)
                ++n;
        return n;
    }
    // The ASCII text of n cells from (x, y); a zero cell reads as '.'.
    static std::string AsciiAt(const std::vector<Drawn>& all, int x, int y, int n) {
        std::string s(n, '?');
        for (const Drawn& d : all) {
            if (d.w != 16 || d.h != 32 || d.y != y || d.x < x || (d.x - x) % 10 != 0) continue;
            const int k = (d.x - x) / 10;
            if (k >= n) continue;
            const int u = d.srcX / 16 + 16 * (d.srcY / 32);
            s[k] = u == 0 ? '.' : static_cast<char>(u);
        }
        return s;
    }
};

TEST_F(ShopTest, BuyingAndSellingAsTheTableOfDealsSays) {
    struct Case {
        const char* what;
        int mode, quantity, row, column;  // list position of the deal
        int heldItem, heldCount, gold;
        int wantGold, wantCount;  // count of heldItem after the deal
        int line;                 // message line shown before the answer
    };
    const Case cases[] = {
        {"ten with 89 held gives 99", 0, 1, 0, 0, kPotion, 89, 1000, 955, 99, 17},
        {"ten with 90 held is refused", 0, 1, 0, 0, kPotion, 90, 1000, 1000, 90, 20},
        {"one with 98 held gives 99", 0, 0, 0, 0, kPotion, 98, 1000, 995, 99, 17},
        {"one with 99 held is refused", 0, 0, 0, 0, kPotion, 99, 1000, 1000, 99, 20},
        {"one with 100 held is refused", 0, 0, 0, 0, kPotion, 100, 1000, 1000, 100, 20},
        {"one with 150 held is refused", 0, 0, 0, 0, kPotion, 150, 1000, 1000, 150, 20},
        {"ten with 150 held is refused", 0, 1, 0, 0, kPotion, 150, 1000, 1000, 150, 20},
        {"ten for exactly nine prices", 0, 1, 1, 0, kHerb, 0, 72, 0, 10, 17},
        {"ten a gold short of nine prices", 0, 1, 1, 0, kHerb, 0, 71, 71, 0, 19},
        {"one a gold short", 0, 0, 1, 0, kHerb, 0, 7, 7, 0, 19},
        {"all of 7 priced 5", 1, 1, 0, 0, kPotion, 7, 0, 17, 0, 17},
        {"one of 7 priced 5", 1, 0, 0, 0, kPotion, 7, 0, 2, 6, 17},
        {"an unsellable item", 1, 1, 0, 0, kRelic, 3, 0, 0, 3, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world().menuState = {};
        vars().shopPhase = 0;
        vars().itemListTop = 0;
        int held[][2] = {{c.heldItem, c.heldCount}};
        Hold(held, c.heldCount > 0 ? 1 : 0);
        vars().gold = c.gold;
        ToConfirm(c.mode, c.quantity, c.row, c.column);
        Tap(0, kRight);
        const bool refused = c.line != 17;
        EXPECT_EQ(menu().columnCursor, refused ? 0 : 1);
        Frame();
        const std::vector<Drawn> asked = Sprites();
        EXPECT_EQ(GlyphsAt(asked, 358, c.mode == 0 ? 562 : 628, 300), c.line - 10);
        Frame(kConfirmButton);
        EXPECT_EQ(vars().gold, c.wantGold);
        EXPECT_EQ(CountOf(c.heldItem), c.wantCount);
        EXPECT_EQ(menu().shopConfirmWindow, kWindowClosing);
        for (int i = 0; i < 12; ++i) Frame();
        EXPECT_EQ(vars().shopPhase, ShopList);
        EXPECT_EQ(menu().shopMainWindow, kWindowActive);
    }
}

TEST_F(ShopTest, TheDealValueIsWhatTheDealCostsOrPays) {
    int held[][2] = {{kPotion, 7}, {kHerb, 0}};
    Hold(held, 2);
    vars().gold = 1000;
    ToConfirm(0, 1, 1);  // ten herbs
    Frame();
    EXPECT_EQ(AsciiAt(Sprites(), 278, 562, 8), "      72");
    EXPECT_EQ(AsciiAt(Sprites(), 798, 128, 8), "    1000");
}

TEST_F(ShopTest, AZeroCountEntryPaysNothingShowsNothingAndIsRemoved) {
    // Left at 0 by a battle; the shop's first frame sorts it after the potion.
    int held[][2] = {{kHerb, 0}, {kPotion, 4}};
    Hold(held, 2);
    ToConfirm(1, 0, 0, 1);  // sell one, entry 1: the herb
    ASSERT_EQ(tables().inventory[1].itemId, kHerb);
    Tap(0, kRight);
    Frame();
    std::vector<Drawn> asked = Sprites();
    EXPECT_EQ(AsciiAt(asked, 278, 628, 8), "       0");
    Frame(kConfirmButton);
    EXPECT_EQ(vars().gold, 0);
    EXPECT_EQ(tables().inventoryCount, 1);
    EXPECT_EQ(tables().inventory[0].itemId, kPotion);
    EXPECT_EQ(tables().itemCounts[0], 4);
}

TEST_F(ShopTest, SellingTheLastOfAMiddleEntryMovesTheRestUpAndEmptiesTheFreedPlace) {
    int held[][2] = {{kPotion, 1}, {kHerb, 1}, {kSword, 2}};
    Hold(held, 3);
    ToConfirm(1, 1, 0, 1);  // all of the herb
    AnswerYes();
    EXPECT_EQ(vars().gold, 4);
    EXPECT_EQ(tables().inventoryCount, 2);
    EXPECT_EQ(tables().inventory[1].itemId, kSword);
    EXPECT_EQ(tables().itemCounts[1], 2);
    EXPECT_EQ(tables().inventory[2].itemId, 0);
    EXPECT_EQ(tables().itemCounts[2], 0);
    // The selection is now the next item: the confirm window would sell the sword.
    EXPECT_EQ(ShopSelectedItem(world()), kSword);
    for (int i = 0; i < 12; ++i) Frame();
    Tap(kConfirmButton);
    ASSERT_EQ(vars().shopPhase, ShopConfirm);
    Frame();
    EXPECT_EQ(AsciiAt(Sprites(), 278, 628, 8), "     100");
}

// A sale's pay fills a purse near the largest int up to it and no further.
TEST_F(ShopTest, ASalesPayStopsAtTheLargestInt) {
    constexpr int kMax = std::numeric_limits<int>::max();
    const struct {
        int before, after;
    } cases[] = {
        {kMax - 18, kMax - 1},
        {kMax - 17, kMax},
        {kMax - 16, kMax},
        {kMax, kMax},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        world().menuState = {};
        vars().shopPhase = 0;
        vars().itemListTop = 0;
        int held[][2] = {{kPotion, 7}};
        Hold(held, 1);
        vars().gold = c.before;
        ToConfirm(1, 1);  // all seven potions, priced 5: 17 gold
        AnswerYes();
        EXPECT_EQ(CountOf(kPotion), 0);
        EXPECT_EQ(vars().gold, c.after);
    }
}

// Prices of any number in the item file: all of the most potions a saved
// game holds sell for count x price / 2 and ten are bought for 9 x the price,
// with the price as read, from a purse as full as an int holds.
TEST_F(ShopTest, PricesOfAnyItemFileSellAndBuyAtThePriceRead) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMostSaved = 255;
    const struct {
        const char* what;
        int32_t price;
    } cases[] = {
        {"the sample data's dearest", 110250},
        {"the largest int", kMax},
        {"the smallest int", std::numeric_limits<int>::min()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::ItemFile().Record(kPotion, 2, 0, c.price).LoadInto(*game);
        const int64_t price = tables().items[kPotion].price;
        ASSERT_GE(price, 0);
        world().menuState = {};
        vars().shopPhase = 0;
        vars().itemListTop = 0;
        int held[][2] = {{kPotion, kMostSaved}};
        Hold(held, 1);
        vars().gold = 0;
        ToConfirm(1, 1);  // all of them
        AnswerYes();
        EXPECT_EQ(CountOf(kPotion), 0);
        EXPECT_EQ(vars().gold, kMostSaved * price / 2);

        world().menuState = {};
        vars().shopPhase = 0;
        vars().gold = kMax;
        ToConfirm(0, 1);  // ten, the goods' first row
        Frame();
        const std::vector<Drawn> asked = Sprites();
        char cost[16];
        std::snprintf(cost, sizeof cost, "%8lld", static_cast<long long>(9 * price));
        EXPECT_EQ(AsciiAt(asked, 798, 170, 8), cost);  // the goods' price for ten
        EXPECT_EQ(AsciiAt(asked, 278, 562, 8), cost);  // the deal
        AnswerYes();
        EXPECT_EQ(CountOf(kPotion), 10);
        EXPECT_EQ(vars().gold, kMax - 9 * price);
    }
}

TEST_F(ShopTest, AChestAfterASaleCountsItsNewItemOnce) {
    int held[][2] = {{kPotion, 1}, {kHerb, 3}, {kSword, 2}};
    Hold(held, 3);
    ToConfirm(1, 1, 0, 1);
    AnswerYes();
    vars().shopOpen = 0;
    world().menuState = {};
    ASSERT_EQ(tables().inventoryCount, 2);
    // Area 911's second chest gives item 75.
    Face(911, 35);
    Page(35).eventFlag = 1;
    PressAgainst();
    ReleaseMessage();
    Run();
    EXPECT_EQ(tables().inventory[2].itemId, 75);
    EXPECT_EQ(tables().itemCounts[2], 1);
    EXPECT_EQ(tables().inventoryCount, 3);
}

TEST_F(ShopTest, TheRemovalLeavesTheFreedLastPlaceEmpty) {
    int held[][2] = {{1, 5}, {2, 6}, {3, 7}};
    Hold(held, 3);
    RemoveInventoryEntry(tables(), 0);
    EXPECT_EQ(tables().inventoryCount, 2);
    EXPECT_EQ(tables().inventory[0].itemId, 2);
    EXPECT_EQ(tables().itemCounts[1], 7);
    EXPECT_EQ(tables().inventory[2].itemId, 0);
    EXPECT_EQ(tables().itemCounts[2], 0);
    RemoveInventoryEntry(tables(), 2);  // past the end: nothing
    EXPECT_EQ(tables().inventoryCount, 2);
    EXPECT_EQ(tables().itemCounts[1], 7);
}

TEST_F(ShopTest, TheInventoryIsKeptInOrderByIdEveryFrame) {
    int held[][2] = {{30, 1}, {5, 2}, {12, 3}, {5, 4}, {1, 5}, {40, 6}, {2, 7}};
    Hold(held, 7);
    Frame();
    const int ids[] = {1, 2, 5, 5, 12, 30, 40};
    const int counts[] = {5, 7, 2, 4, 3, 1, 6};
    const int sortKeys[] = {4, 6, 1, 3, 2, 0, 5};  // where each entry came from
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(tables().inventory[i].itemId, ids[i]) << i;
        EXPECT_EQ(tables().inventory[i].sortKey, sortKeys[i]) << i;
        EXPECT_EQ(tables().itemCounts[i], counts[i]) << i;
    }
}

TEST_F(ShopTest, CancelGoesBackOneStepFromEachWindow) {
    int held[][2] = {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}};
    Hold(held, 8);
    for (int i = 1; i <= 8; ++i) Record(i, 2, 0, 2);
    ToConfirm(1, 0, 2, 1);
    vars().itemListTop = 3;
    const int before = sounds;

    Tap(kCancelButton);  // confirm -> list, same row
    EXPECT_EQ(sounds, before + 1);
    EXPECT_EQ(vars().shopPhase, ShopList);
    EXPECT_EQ(menu().shopConfirmWindow, kWindowClosed);
    EXPECT_EQ(menu().targetCursor, 2);
    EXPECT_EQ(menu().targetColumn, 1);

    Tap(kCancelButton);  // list -> quantity, row and column 0, the same top
    EXPECT_EQ(vars().shopPhase, ShopQuantity);
    EXPECT_EQ(menu().shopListWindow, kWindowClosed);
    EXPECT_EQ(menu().targetCursor, 0);
    EXPECT_EQ(menu().targetColumn, 0);
    EXPECT_EQ(vars().itemListTop, 3);

    Tap(kCancelButton);  // quantity -> buy or sell
    EXPECT_EQ(vars().shopPhase, ShopChooseMode);
    EXPECT_EQ(menu().shopQuantityWindow, kWindowClosed);
    EXPECT_EQ(menu().shopMainWindow, kWindowActive);
    EXPECT_EQ(menu().buySellCursor, 1);

    const int beforeClose = sounds;
    Frame(kCancelButton);  // closes the shop without a sound
    for (int i = 0; i < 12; ++i) Frame(kCancelButton);
    EXPECT_EQ(sounds, beforeClose);
    EXPECT_EQ(menu().shopMainWindow, kWindowReleased);
    EXPECT_EQ(menu().buySellCursor, 0);
    EXPECT_EQ(vars().itemListTop, 0);
    EXPECT_EQ(menu().messageWindow, 0);
    EXPECT_EQ(menu().commandWindow, 0);
    Frame(kCancelButton);
    EXPECT_EQ(menu().shopMainWindow, kWindowReleased) << "waits for cancel to be let go";
    Frame();
    EXPECT_EQ(menu().shopMainWindow, kWindowClosed);
}

TEST_F(ShopTest, TheOpeningShopLocksTheMessageAndFieldMenu) {
    Frame();
    EXPECT_EQ(sounds, 1);
    EXPECT_EQ(menu().shopMainWindow, kWindowOpening);
    EXPECT_EQ(menu().messageWindow, kWindowLocked);
    EXPECT_EQ(menu().commandWindow, kWindowLocked);
    Open();
    EXPECT_EQ(menu().topOpen, 8);
}

TEST_F(ShopTest, TheMarksCompareTheGoodsWithWhatEachMemberWears) {
    // Members 40..44 wear: the sword itself, a dagger, a sabre, a blade; 44 is absent.
    world().characters[40].weapon = kSword;
    world().characters[41].weapon = kDagger;
    world().characters[42].weapon = kSabre;
    world().characters[43].weapon = kBlade;
    vars().absent[44] = 1;
    tables().items[kSword].equipForbidden[42] = 1;
    vars().gold = 1000;
    struct Case {
        int row;              // goods row
        int lengths[4];       // mark glyphs of positions 0..3
        uint32_t colours[4];  // and their colour
        uint32_t nameColourOfPosition2;
    };
    const Case cases[] = {
        // The sword (power 10): worn; stronger than the dagger; as strong as the
        // sabre but barred to 42; weaker than the blade.
        {2, {4, 1, 3, 2}, {kWhite, kWhite, kHidden, kWhite}, kGrey},
        {0, {1, 1, 1, 1}, {kHidden, kHidden, kHidden, kHidden}, kWhite},  // a potion
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        world().menuState = {};
        vars().shopPhase = 0;
        ToList(0, 0, c.row);
        Frame();
        const std::vector<Drawn> all = Sprites();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(GlyphsAt(all, 326 + 176 * i, 522, 66, c.colours[i]), c.lengths[i]) << i;
        EXPECT_EQ(GlyphsAt(all, 326 + 176 * 4, 522, 66, kWhite) +
                      GlyphsAt(all, 326 + 176 * 4, 522, 66, kHidden),
                  0)
            << "absent member";
        int nameColour = 0;
        for (const Drawn& d : all)
            if (d.x == 216 + 176 * 2 && d.y == 522) nameColour = static_cast<int>(d.colour);
        EXPECT_EQ(static_cast<uint32_t>(nameColour), c.nameColourOfPosition2);
    }
}

TEST_F(ShopTest, TheGoodsRowWrapsOverTheGoodsCount) {
    ToList(0, 0);
    Tap(0, kUp);
    EXPECT_EQ(menu().targetCursor, 5);
    Tap(0, kDown);
    EXPECT_EQ(menu().targetCursor, 0);
}

TEST_F(ShopTest, TheDescriptionIsOfTheGoodsOrTheEntryUnderTheCursor) {
    int held[][2] = {{kPotion, 2}, {kSword, 1}};
    Hold(held, 2);
    ToList(0, 0, 1);  // goods row 1: the herb
    Frame();
    EXPECT_EQ(world().tables.messageWriter.descIndex, kHerb + 1);
    world().menuState = {};
    vars().shopPhase = 0;
    ToList(1, 0, 0, 1);  // entry 1: the sword
    Frame();
    EXPECT_EQ(world().tables.messageWriter.descIndex, kSword + 1);
}

TEST_F(ShopTest, TheSellingListScrollsWrapsAndPagesBy66) {
    ToList(1, 0);
    Tap(0, kUp);  // row 0 at top 0: the last page
    EXPECT_EQ(vars().itemListTop, 237);
    EXPECT_EQ(menu().targetCursor, 21);
    Tap(0, kDown);  // last row at the last top: back to the start
    EXPECT_EQ(vars().itemListTop, 0);
    EXPECT_EQ(menu().targetCursor, 0);
    Tap(0, kLeft);
    EXPECT_EQ(menu().targetColumn, 2);
    Tap(kPageButton, kRight);
    EXPECT_EQ(vars().itemListTop, 66);
    EXPECT_EQ(menu().targetColumn, 2);
    vars().itemListTop = 168;
    Tap(kPageButton, kRight);
    EXPECT_EQ(vars().itemListTop, 234);
    vars().itemListTop = 174;
    Tap(kPageButton, kRight);
    EXPECT_EQ(vars().itemListTop, 237);
    vars().itemListTop = 69;
    Tap(kPageButton, kLeft);
    EXPECT_EQ(vars().itemListTop, 3);
    vars().itemListTop = 63;
    Tap(kPageButton, kLeft);
    EXPECT_EQ(vars().itemListTop, 0);
}

TEST_F(ShopTest, TheSellingPageShowsCountsAndHidesEmptyEntries) {
    int held[][2] = {{kPotion, 7}, {kHerb, 0}, {300, 1}};
    Hold(held, 3);
    Record(300, 1, 0, 0);
    ToList(1, 0);
    Frame();
    const std::vector<Drawn> all = Sprites();
    EXPECT_EQ(AsciiAt(all, 450, 168, 2), " 7");
    EXPECT_EQ(AsciiAt(all, 450 + 288, 168, 2), " 0");
    EXPECT_EQ(AsciiAt(all, 450 + 576, 168, 2), "  ");
    int hiddenIcons = 0, shownIcons = 0;
    for (const Drawn& d : all) {
        if (d.w != 16 || d.h != 16 || d.y != 171) continue;
        (d.colour == kHidden ? hiddenIcons : shownIcons) += 1;
    }
    EXPECT_EQ(shownIcons, 2);
    EXPECT_EQ(hiddenIcons, 1);
}

}  // namespace
