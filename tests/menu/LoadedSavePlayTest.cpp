// A saved game whose file holds items in places past its inventory's entry count,
// continued from the title and played by keys: the items page, the shop and the
// equipment page give nothing from those blank cells.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "data/ItemUseType.h"
#include "data/MapSceneEntity.h"
#include "menu/Inventory.h"
#include "support/BadSave.h"
#include "support/Outfit.h"
#include "support/PlayRoute.h"

namespace {

using testsupport::Key;
using testsupport::Play;
using testsupport::Route;

constexpr int kHero = 40;  // party position 0 of a new game
constexpr int kShortSword = 21, kLongSword = 22;

// Inventory places in the file: its one entry, then three places past the count.
constexpr int kListed = 0;
constexpr int kSwordForThePage = 1;  // the first free place: the page's empty cell
constexpr int kPotionForTheItems = 2;
constexpr int kSwordsForTheShop = 3;

constexpr size_t kInventoryItemsAt = 29184;
constexpr size_t kInventoryCountsAt = 30396;

constexpr int kSteps = 20;      // frames for a window to open or close after a press
constexpr int kFrames = 600;    // limit of a wait for a window or a change
constexpr int kCursorWait = 4;  // frames after a cursor tap, as the route waits
constexpr int kCursorTries = 30;

void PutPlace(std::vector<unsigned char>& file, int place, int item, int count) {
    badsave::Put(file,
                 {"item id", kInventoryItemsAt + 4 * place, static_cast<uint32_t>(item), false});
    badsave::Put(file, {"count", kInventoryCountsAt + place, static_cast<uint32_t>(count), true});
}

// A heal for one member that is used up and that a shop buys back.
int SellablePotion(const GameTables& t) {
    for (int id = 1; id < kItemCount; ++id) {
        const ItemRecord& r = t.items[id];
        if (r.useType == kUseHealOne && r.consumable == 1 && r.power > 0 && r.sellLock == 1 &&
            r.price >= 2)
            return id;
    }
    return -1;
}

// Taps `forward` or `back` until `value()` is `want`: a cursor steps only once its key
// repeat is ready.
void Steer(Play& play, const std::function<int()>& value, int want, Key forward, Key back,
           Play::Where at = Play::Where::current()) {
    for (int tries = 0; play.Ok() && value() != want; ++tries) {
        if (tries == kCursorTries) {
            ADD_FAILURE_AT(at.file_name(), static_cast<int>(at.line()))
                << "the cursor does not reach " << want << ", it stays at " << value();
            return;
        }
        play.Tap(value() < want ? forward : back, at).Wait(kCursorWait, at);
    }
}

void Press(Play& play, Key key, const std::function<bool()>& done,
           Play::Where at = Play::Where::current()) {
    play.Tap(key, at).WaitUntil(done, kFrames, at);
}

TEST(LoadedSavePlay, ItemsInPlacesPastTheListsEndGiveNothingOnAnyPage) {
    std::vector<unsigned char> file;
    int potion = -1;
    {
        Play play;
        play.NewGame();
        GameTables& t = play.world().GetTables();
        potion = SellablePotion(t);
        ASSERT_GT(potion, 0);
        ASSERT_TRUE(AddToInventory(t, potion, 3));
        play.world().characters[kHero].hp = 1;
        file = play.Save();
        ASSERT_TRUE(play.Ok());
    }
    PutPlace(file, kSwordForThePage, kLongSword, 1);
    PutPlace(file, kPotionForTheItems, potion, 5);
    PutPlace(file, kSwordsForTheShop, kLongSword, 2);
    Play play(testsupport::GeneratedData(),
              [&](const TempDir& dir) { dir.Write("save0001.dat", file); });
    play.Continue();
    Route route(play);
    route.WalkTo(route.Here());  // until the player stands with control
    const GameTables& t = play.world().GetTables();
    const GameVariables& v = play.vars();
    const MenuState& m = play.menu();
    const CharacterRecord& hero = play.world().characters[kHero];
    ASSERT_EQ(t.inventoryCount, 1);
    ASSERT_EQ(hero.weapon, kShortSword);
    ASSERT_EQ(hero.hp, 1);
    ASSERT_EQ(t.items[kLongSword].useType, kUseWeapon);
    ASSERT_NE(t.items[kLongSword].equipForbidden[kHero], 1);
    ASSERT_EQ(t.items[kLongSword].sellLock, 1);
    // What the description window takes for an empty cell and for the items.
    const auto description = [&](int item) { return t.items[item].id + 1; };
    const MessageWriterState& w = t.messageWriter;
    ASSERT_NE(description(potion), description(0));
    ASSERT_NE(description(kLongSword), description(0));

    // The items page: use, on the hero, of the potion in a free place, then of the listed one.
    Press(play, Key::A, [&] { return m.commandWindow == kWindowActive; });
    ASSERT_EQ(m.commandCursor, 0);  // items
    Press(play, Key::Z, [&] { return m.pageWindow == kWindowActive; });
    Steer(
        play, [&] { return m.columnCursor; }, kPotionForTheItems, Key::Right, Key::Left);
    EXPECT_EQ(w.descIndex, description(0)) << "the blank cell describes an item";
    for (int press = 0; press < 3; ++press) play.Tap(Key::Z).Wait(kSteps);
    EXPECT_EQ(m.actionWindow, kWindowClosed) << "the blank cell offers an item";
    EXPECT_EQ(hero.hp, 1) << "the blank cell healed the hero";
    Steer(
        play, [&] { return m.columnCursor; }, kListed, Key::Right, Key::Left);
    Press(play, Key::Z, [&] { return m.actionWindow == kWindowActive; });
    Press(play, Key::Z, [&] { return m.targetWindow == kWindowActive; });
    ASSERT_EQ(m.targetCursor, 0);
    Press(play, Key::Z, [&] { return hero.hp > 1; });
    EXPECT_EQ(route.Held(potion), 2);
    for (int press = 0; press < 4 && play.Ok(); ++press) play.Tap(Key::X).Wait(kSteps);
    ASSERT_EQ(m.commandWindow, kWindowClosed);

    // The shop: one of the swords in a free place sold, then one of the listed potions.
    route.Warp(39, testsupport::kArmsShops, {19, 26});
    const int keeper = testsupport::OpenKeeper(play, testsupport::kArmsShops);
    ASSERT_GE(keeper, 0);
    const int gold = v.gold;
    route.inShop = [&] {
        Steer(
            play, [&] { return m.buySellCursor; }, 1, Key::Right, Key::Left);  // sell
        Press(play, Key::Z, [&] { return m.shopQuantityWindow == kWindowActive; });
        ASSERT_EQ(m.quantityCursor, 0);  // one
        Press(play, Key::Z, [&] { return v.shopPhase == 3 && m.shopListWindow == kWindowActive; });
        Steer(
            play, [&] { return m.targetCursor; }, kSwordsForTheShop / 3, Key::Down, Key::Up);
        ASSERT_EQ(m.targetColumn, kSwordsForTheShop % 3);
        // Confirm, yes, confirm: a sale as a player makes it.
        for (Key k : {Key::Z, Key::Right, Key::Z}) play.Tap(k).Wait(kSteps);
        EXPECT_EQ(v.gold, gold) << "the blank cell was sold";
        EXPECT_EQ(v.shopPhase, 3) << "the shop asked about a blank cell";
        Steer(
            play, [&] { return m.targetCursor; }, 0, Key::Down, Key::Up);
        Steer(
            play, [&] { return m.targetColumn; }, kListed, Key::Right, Key::Left);
        Press(play, Key::Z,
              [&] { return v.shopPhase == 2 && m.shopConfirmWindow == kWindowActive; });
        Press(play, Key::Right, [&] { return m.columnCursor == 1; });
        Press(play, Key::Z, [&] { return v.gold != gold; });
        EXPECT_EQ(v.gold, gold + t.items[potion].price / 2);
        play.WaitUntil([&] { return v.shopPhase == 3 && m.shopListWindow == kWindowActive; },
                       kFrames);
        Press(play, Key::X,
              [&] { return v.shopPhase == 1 && m.shopQuantityWindow == kWindowActive; });
    };
    route.Shop(keeper, -1);
    route.inShop = nullptr;
    EXPECT_EQ(route.Held(potion), 1);
    EXPECT_EQ(route.Held(kLongSword), 0);

    // The equipment page: the hero's weapon taken off on the list's first free place.
    int described = -1;
    route.onEquipEntry = [&] { described = w.descIndex; };
    route.Equip(kHero, 0, 0);
    route.onEquipEntry = nullptr;
    EXPECT_EQ(described, description(0)) << "the blank cell describes an item";
    EXPECT_EQ(hero.weapon, 0);
    EXPECT_EQ(route.Held(kLongSword), 0);
    EXPECT_EQ(route.Held(kShortSword), 1);
    EXPECT_TRUE(route.Ok());
    EXPECT_TRUE(play.boxes.empty());
}

}  // namespace
