// From a new game: gear bought at the town's arms and armour shops and put on
// through the field menu's equipment page by keys, and the driver's failures.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>

#include "data/CharacterStats.h"
#include "data/MapSceneEntity.h"
#include "menu/Inventory.h"
#include "support/Outfit.h"
#include "support/PlayRoute.h"

namespace {

using testsupport::Cell;
using testsupport::Play;
using testsupport::Route;

constexpr int kHero = 40;
constexpr int kShortSword = 21, kLongSword = 22;
constexpr int kWoodenShield = 71, kLeatherShield = 72;
constexpr int kHat = 81, kClothes = 91, kGloves = 101;
constexpr int kShield = 1, kHead = 2;
constexpr Cell kTownSquareDoor{62, 39};  // out of the shops
constexpr int kFirstScreen = 19 * 3;     // the list's entries before it scrolls

// Attack and defence as the stats formulas give them for the record's gear.
CharacterRecord Derived(Play& play, const CharacterRecord& c) {
    CharacterRecord d = c;
    DeriveStats(d, play.world().GetTables());
    return d;
}

TEST(EquipmentPagePlay, GearBoughtAtTheShopsIsPutOnThroughThePageAndTheOldGoesBack) {
    Play play;
    play.NewGame();
    Route route(play);
    ASSERT_EQ(route.Area(), testsupport::kTownSquare);
    const CharacterRecord& hero = play.world().characters[kHero];
    ASSERT_EQ(hero.weapon, kShortSword);
    ASSERT_EQ(hero.armour[0], kWoodenShield);
    const GameTables& t = play.world().GetTables();
    play.vars().gold = t.items[kLongSword].price + t.items[kLeatherShield].price;
    const int attack = hero.attack, defence = hero.defence;
    const int swords = route.Held(kShortSword), shields = route.Held(kWoodenShield);

    testsupport::Outfit(route, kHero, {kLongSword, kLeatherShield, kHat, kClothes, kGloves});
    ASSERT_TRUE(route.Ok());
    EXPECT_EQ(hero.weapon, kLongSword);
    EXPECT_EQ(hero.armour[0], kLeatherShield);
    EXPECT_EQ(play.vars().gold, 0);
    EXPECT_EQ(route.Held(kLongSword), 0);
    EXPECT_EQ(route.Held(kLeatherShield), 0);
    EXPECT_EQ(route.Held(kShortSword), swords + 1) << "the old weapon back in the inventory";
    EXPECT_EQ(route.Held(kWoodenShield), shields + 1) << "the old shield back";
    EXPECT_EQ(hero.attack, Derived(play, hero).attack);
    EXPECT_EQ(hero.defence, Derived(play, hero).defence);
    EXPECT_GT(hero.attack, attack);
    EXPECT_GT(hero.defence, defence);
    EXPECT_EQ(route.Area(), testsupport::kTownSquare);
    EXPECT_EQ(route.Here(), kTownSquareDoor);
    EXPECT_EQ(play.menu().commandWindow, kWindowClosed);

    // Taken off again: the shield back in the inventory, the slot empty.
    route.Equip(kHero, kShield, 0);
    ASSERT_TRUE(route.Ok());
    EXPECT_EQ(hero.armour[0], 0);
    EXPECT_EQ(route.Held(kLeatherShield), 1);
    EXPECT_EQ(hero.defence, Derived(play, hero).defence);
    EXPECT_TRUE(play.boxes.empty());
}

// An entry past the list's first screen: the list scrolls down to it.
TEST(EquipmentPagePlay, AnEntryBelowTheFirstScreenIsReachedByScrolling) {
    Play play;
    play.NewGame();
    Route route(play);
    GameTables& t = play.world().GetTables();
    // Treasures and potions fill the first screens of the list.
    for (int id = 1; id <= 20; ++id) AddToInventory(t, id);
    for (int id = 110; id <= 160 && t.inventoryCount < 70; ++id) AddToInventory(t, id);
    AddToInventory(t, kLongSword);
    ASSERT_GT(t.inventoryCount, kFirstScreen);
    route.Equip(kHero, 0, kLongSword);
    ASSERT_TRUE(route.Ok());
    EXPECT_EQ(play.world().characters[kHero].weapon, kLongSword);
    EXPECT_EQ(route.Held(kShortSword), 1);
}

// Gear the page or the shops will not give fails the route with what was asked for,
// and leaves the hero as he was.
TEST(EquipmentPagePlay, WhatThePageOrTheShopsWillNotGiveFailsTheRoute) {
    const struct {
        int slot, item;
        bool carried;
        const char* failure;
    } cases[] = {
        {kHead, kShortSword, true, "hero 40, slot 2, item 21: the page does not take it"},
        {0, kLongSword, false, "hero 40, slot 0, item 22: the list holds none of the item"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failure);
        Play play;
        play.NewGame();
        Route route(play);
        if (c.carried) AddToInventory(play.world().GetTables(), c.item);
        const CharacterRecord& hero = play.world().characters[kHero];
        const int head = hero.armour[kHead - 1], weapon = hero.weapon;
        EXPECT_NONFATAL_FAILURE(route.Equip(kHero, c.slot, c.item), c.failure);
        EXPECT_FALSE(route.Ok());
        EXPECT_EQ(hero.weapon, weapon);
        EXPECT_EQ(hero.armour[kHead - 1], head);
    }
    // Bought without the gold for it, in the shops.
    Play play;
    play.NewGame();
    Route route(play);
    route.Warp(39, testsupport::kArmsShops, {19, 26});
    ASSERT_TRUE(route.Ok());
    const int price = play.world().GetTables().items[kLongSword].price;
    play.vars().gold = price - 1;
    EXPECT_NONFATAL_FAILURE(testsupport::Buy(route, kLongSword),
                            "buying item 22: it costs " + std::to_string(price) +
                                " and the party has " + std::to_string(price - 1));
    EXPECT_EQ(route.Held(kLongSword), 0);
}

}  // namespace
