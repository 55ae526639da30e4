// The sample world played as a player would, from a new game: every area
// entered and left with its arrival cell checked, the people talked to, the
// chests opened, a rest at the inn, purchases, the story choice, the first boss
// beaten and the story ended at the mayor's, and the second boss reached and
// refused. Every battle on the way is fought by the route's care policy through
// the battle menu (support/BattlePolicy.h): strike; heal a member under a third
// of its HP; revive the fallen; cure Poison and Paralysis. One test per stretch
// of the story, each from a new game.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "app/SceneTable.h"
#include "battle/MagicKind.h"
#include "data/CharacterStats.h"
#include "data/ItemUseType.h"
#include "data/MapSceneEntity.h"
#include "support/PlayRoute.h"
#include "tools/BalanceTable.h"

namespace {

using testsupport::Cell;
using testsupport::Play;
using testsupport::Route;
using Shown = std::vector<int>;

constexpr int kInnFee = 15;
constexpr int kFirstHero = 40;
constexpr int kLastHero = 44;
constexpr int kPartySlots = 5;
constexpr int kCell = 48;

int CountOf(Play& play, int item) {
    const GameTables& t = play.world().GetTables();
    for (int i = 0; i < t.inventoryCount; ++i)
        if (t.inventory[i].itemId == item) return t.itemCounts[i];
    return 0;
}

int Flag(Play& play, int flag) {
    return play.vars().EventFlagTable[flag];
}

// A chest: its story flag, message and reward (an item, or gold when item is 0).
struct Chest {
    int actor, flag, message, item, gold;
};

// Opens each chest of the area the route stands in and checks its reward.
void OpenChests(Play& play, Route& route, const std::vector<Chest>& chests) {
    for (const Chest& c : chests) {
        SCOPED_TRACE(testing::Message() << "chest " << c.actor << " of area " << route.Area());
        // Battles on the way bring gold and items too: counted from the opening.
        int items = 0, gold = 0;
        route.onOpen = [&] {
            items = c.item != 0 ? CountOf(play, c.item) : 0;
            gold = play.vars().gold;
        };
        EXPECT_EQ(route.Talk(c.actor), Shown({c.message}));
        route.onOpen = nullptr;
        EXPECT_EQ(Flag(play, c.flag), 1);
        if (c.item != 0) {
            EXPECT_EQ(CountOf(play, c.item), items + 1);
        }
        EXPECT_EQ(play.vars().gold, gold + c.gold);
        EXPECT_EQ(play.Actor(c.actor).pages[0].animMode, 1) << "the chest shows itself open";
    }
}

// How far from the target the level the route's own battles brought a hero to
// may lie.
constexpr int kLevelLeeway = 3;

// The party as a player brings it to a stage of the story: every hero at
// `level` at least, in the gear the balance target gives it at the first stage
// of that level or above, healed: the stage is balanced for those levels and
// that gear. Where the stretch got here by the route from the previous stage,
// the level its battles brought each present hero to lies within the leeway.
enum class Came { kByTheRoute, kSetDown };
void TrainParty(Play& play, int level, Came came = Came::kByTheRoute) {
    MapSceneEntity& world = play.world();
    if (came == Came::kByTheRoute)
        for (int slot = 0; slot < kPartySlots; ++slot) {
            const int id = play.vars().partyOrder[slot];
            if (id < kFirstHero || id > kLastHero || play.vars().absent[id]) continue;
            EXPECT_NEAR(world.characters[id].level, level, kLevelLeeway)
                << "hero " << id << " before the stage of level " << level;
        }
    for (const balancetable::Line& l : balancetable::ReadBalance()) {
        if (l.boss || l.level < level) continue;
        for (const balancetable::Member& m : l.party) {
            CharacterRecord& c = world.characters[m.id];
            c.weapon = m.gear[0];
            for (int g = 0; g < 4; ++g) c.armour[g] = m.gear[1 + g];
        }
        break;
    }
    for (int id = kFirstHero; id <= kLastHero; ++id) {
        CharacterRecord& c = world.characters[id];
        if (c.level < level) {
            c.level = level;
            c.exp = (level - 1) * level * (2 * level - 1) / 3;
        }
        DeriveStats(c, world.GetTables());
        ApplyLearning(world, id);
        c.expToNext = ExpToNext(world.GetTables().expTable, c.level, c.exp);
        c.hp = c.maxHp;
        c.en = c.maxEn;
        c.mp = c.maxMp;
    }
}

// The party in the gear the balance target gives it for the boss of `formation`.
void DressForBoss(Play& play, int formation) {
    for (const balancetable::Line& l : balancetable::ReadBalance()) {
        if (!l.boss || l.areas.at(0) != formation) continue;
        for (const balancetable::Member& m : l.party) {
            CharacterRecord& c = play.world().characters[m.id];
            c.weapon = m.gear[0];
            for (int g = 0; g < 4; ++g) c.armour[g] = m.gear[1 + g];
            DeriveStats(c, play.world().GetTables());
        }
    }
}

// The two strangers of the caves join, as the story choice brings them.
void JoinTheStrangers(Play& play) {
    for (int slot = 0; slot < kPartySlots; ++slot)
        play.vars().absent[play.vars().partyOrder[slot]] = 0;
}

// The item shop's goods, by row.
constexpr int kHerbRow = 0, kHighHerbRow = 1, kReviveRow = 8, kBreadRow = 11;

// Supplies for the road from the item shop, one purchase at a time: the battles
// are fought with care and the party heals and revives with them.
void BuySupplies(Route& route) {
    route.Warp(50, 907, {11, 26});
    std::vector<int> rows(4, kBreadRow);
    rows.insert(rows.end(), 4, kHighHerbRow);
    rows.insert(rows.end(), 6, kReviveRow);
    for (int row : rows) EXPECT_EQ(route.Shop(32, row), Shown({5, 4}));
    route.Warp(33, 901, {20, 49});
}

// From a new game in the town, supplied, to the plains north of it, the way
// every other stretch starts.
void ToThePlains(Play& play, Route& route) {
    play.NewGame();
    BuySupplies(route);
    route.Warp(40, 900, {22, 2});
}

TEST(SamplePlayThrough, TheTownItsHousesTheInnAndTheShops) {
    Play play;
    Route route(play);
    play.NewGame();
    ASSERT_EQ(route.Area(), 901);
    // The townspeople, the girl in the garden and the two gate guards.
    const struct {
        int actor, message;
    } people[] = {{1, 19}, {2, 29}, {3, 18}, {4, 22}, {5, 57}, {6, 58}};
    for (const auto& p : people)
        EXPECT_EQ(route.Talk(p.actor), Shown({p.message})) << "901 actor " << p.actor;

    // The inn: a paid rest heals the party; then the back room and the cellar.
    route.Warp(37, 902, {27, 32});
    CharacterRecord& hurt = play.world().characters[play.vars().partyOrder[0]];
    hurt.hp = 1;
    const int gold = play.vars().gold;
    EXPECT_EQ(route.Talk(32, {1}), Shown({1, 7}));
    EXPECT_EQ(play.vars().gold, gold - kInnFee);
    EXPECT_EQ(hurt.hp, hurt.maxHp);
    route.Warp(38, 903, {36, 15});
    route.Warp(46, 902, {36, 18});
    route.Warp(37, 901, {30, 32});

    // The eastern house.
    route.Warp(38, 905, {34, 26});
    EXPECT_EQ(route.Talk(2), Shown({26}));
    EXPECT_EQ(route.Talk(3), Shown({24, 25}));
    EXPECT_EQ(route.Talk(4), Shown({23}));
    EXPECT_EQ(route.Talk(32), Shown({27}));
    route.Warp(43, 901, {71, 23});

    // The arms and armour shops: a sword bought (the first of the goods).
    route.Warp(39, 904, {19, 26});
    const int before = play.vars().gold;
    const int swords = CountOf(play, 21);
    EXPECT_EQ(route.Shop(32, 0), Shown({2, 4}));
    EXPECT_EQ(CountOf(play, 21), swords + 1);
    EXPECT_LT(play.vars().gold, before);
    EXPECT_EQ(route.Shop(33, -1), Shown({3, 4}));
    route.Warp(34, 901, {62, 39});

    // The item shop.
    route.Warp(50, 907, {11, 26});
    EXPECT_EQ(route.Shop(32, -1), Shown({5, 4}));
    route.Warp(33, 901, {20, 49});

    // Out of the south gate and back in.
    route.Warp(42, 900, {22, 2});
    route.Warp(40, 901, {46, 61});
    EXPECT_TRUE(route.Ok());
    EXPECT_TRUE(play.boxes.empty());
}

TEST(SamplePlayThrough, TheCavesTheStoryChoiceAndTheFirstBossRefused) {
    Play play;
    Route route(play);
    ToThePlains(play, route);
    route.Warp(32, 906, {22, 45});
    route.Warp(35, 910, {31, 65});
    TrainParty(play, 7);
    OpenChests(play, route, {{36, 94, 70, 23, 0}, {37, 95, 71, 0, 3000}});
    route.Warp(35, 911, {8, 12});
    TrainParty(play, 10);
    EXPECT_EQ(route.Talk(2), Shown({91}));
    // The two strangers join: both their heroes are in the party after it.
    EXPECT_EQ(route.Talk(1, {1}), Shown({92, 93, 94}));
    EXPECT_EQ(Flag(play, 22), 1);
    for (int slot = 0; slot < kPartySlots; ++slot)
        EXPECT_EQ(play.vars().absent[play.vars().partyOrder[slot]], 0) << "party slot " << slot;
    OpenChests(play, route, {{34, 96, 72, 33, 0}, {35, 97, 73, 75, 0}});
    route.Warp(33, 912, {60, 53});
    TrainParty(play, 13);
    OpenChests(play, route, {{34, 99, 74, 0, 20000}, {35, 98, 75, 87, 0}});
    route.Warp(33, 913, {60, 53});
    TrainParty(play, 15);
    OpenChests(play, route, {{33, 100, 78, 29, 0}, {34, 101, 79, 69, 0}});
    // The cave's monster challenges; refused, no battle comes and the story waits.
    EXPECT_EQ(route.Talk(1, {0}), Shown({76}));
    EXPECT_EQ(play.scene(), kSceneField);
    EXPECT_EQ(Flag(play, 19), 0);
    EXPECT_TRUE(route.Ok());
    EXPECT_TRUE(play.boxes.empty());
    EXPECT_GT(route.battles(), 0) << "random battles start in the caves";
    // The caves' battles needed the party's care: members fell under a third of their HP
    // and fell.
    const testsupport::BattlePolicy& care = route.policy();
    EXPECT_GT(care.spellsChosen(kMagicHeal), 0) << "healing spells";
    EXPECT_GT(care.itemsChosen(kUseHealOne), 0) << "healing items";
    EXPECT_GT(care.spellsChosen(kMagicRevive) + care.itemsChosen(kUseRevive), 0) << "revives";
    std::printf("the story path to the first boss took %d frames (%d battles)\n", play.frames(),
                route.battles());
}

// Where the stretch above ends, the story choice taken: all the way back to the
// town, whose shops have more since the choice.
TEST(SamplePlayThrough, BackFromTheCavesToTheTownsNewWares) {
    Play play;
    Route route(play);
    play.NewGame();
    play.vars().EventFlagTable[22] = 1;
    JoinTheStrangers(play);
    TrainParty(play, 15, Came::kSetDown);
    play.SetDown(913, 60 * kCell, 53 * kCell);
    route.Warp(32, 912, {19, 28});
    route.Warp(32, 911, {55, 45});
    route.Warp(32, 910, {8, 18});
    route.Warp(32, 906, {22, 5});
    route.Warp(32, 900, {78, 2});
    route.Warp(38, 901, {46, 61});
    route.Warp(39, 904, {19, 26});
    EXPECT_EQ(route.Talk(5), Shown({97}));
    EXPECT_EQ(route.Shop(35, -1), Shown({2, 4}));
    EXPECT_EQ(route.Shop(36, -1), Shown({3, 4}));
    EXPECT_TRUE(route.Ok());
    EXPECT_TRUE(play.boxes.empty());
}

// Where the caves end, the story choice taken: the cave's monster challenged
// and beaten with care, then all the way back to the town, the mayor's
// farewell, the ending picture and the title.
TEST(SamplePlayThrough, TheFirstBossBeatenAndTheStoryEnded) {
    Play play;
    Route route(play);
    play.NewGame();
    BuySupplies(route);
    play.vars().EventFlagTable[22] = 1;
    JoinTheStrangers(play);
    TrainParty(play, 15, Came::kSetDown);
    DressForBoss(play, 80);
    play.SetDown(913, 60 * kCell, 53 * kCell);
    EXPECT_EQ(route.Talk(1, {1}), Shown({76, 77}));
    EXPECT_EQ(Flag(play, 19), 1) << "the boss's story flag";
    EXPECT_EQ(CountOf(play, 147), 1) << "the boss's reward";
    route.Warp(32, 912, {19, 28});
    route.Warp(32, 911, {55, 45});
    route.Warp(32, 910, {8, 18});
    route.Warp(32, 906, {22, 5});
    route.Warp(32, 900, {78, 2});
    route.Warp(38, 901, {46, 61});
    // The way back has left the party hurt: a rest at the inn before the mayor's.
    route.Warp(37, 902, {27, 32});
    int hurt = 0;
    for (int slot = 0; slot < kPartySlots; ++slot) {
        const CharacterRecord& c = play.world().characters[play.vars().partyOrder[slot]];
        hurt += c.hp < c.maxHp ? 1 : 0;
    }
    EXPECT_GT(hurt, 0) << "nobody needs the inn";
    EXPECT_EQ(route.Talk(32, {1}), Shown({1, 7}));
    for (int slot = 0; slot < kPartySlots; ++slot) {
        const CharacterRecord& c = play.world().characters[play.vars().partyOrder[slot]];
        EXPECT_EQ(c.hp, c.maxHp) << "party slot " << slot << " after the rest";
    }
    route.Warp(37, 901, {30, 32});
    EXPECT_TRUE(route.TalkToTheEnd(9)) << "the ending picture";
    EXPECT_EQ(play.scene(), kSceneTitle);
    EXPECT_TRUE(route.Ok());
    EXPECT_TRUE(play.boxes.empty());
    std::printf("the story path from the first boss to the title took %d frames (%d battles)\n",
                play.frames(), route.battles());
}

TEST(SamplePlayThrough, TheWesternFieldTheTowerAndTheSecondBossRefused) {
    Play play;
    Route route(play);
    ToThePlains(play, route);
    JoinTheStrangers(play);  // the tower is balanced for all five heroes
    route.Warp(43, 917, {44, 20});
    route.Warp(34, 914, {2, 8});
    EXPECT_EQ(play.Actor(0).facing, kFacingDown);
    TrainParty(play, 14, Came::kSetDown);  // the side path, from a new game
    OpenChests(play, route, {{34, 102, 83, 118, 0}, {35, 103, 84, 108, 0}});
    route.Warp(33, 915, {60, 51});
    TrainParty(play, 17);
    OpenChests(play, route, {{34, 104, 85, 98, 0}, {35, 105, 86, 78, 0}});
    route.Warp(33, 916, {17, 51});
    OpenChests(play, route, {{34, 106, 87, 39, 0}, {35, 107, 88, 49, 0}, {36, 108, 89, 59, 0}});
    EXPECT_EQ(route.Talk(1, {0}), Shown({98}));
    EXPECT_EQ(play.scene(), kSceneField);
    EXPECT_EQ(Flag(play, 20), 0);
    EXPECT_TRUE(route.Ok());
    EXPECT_TRUE(play.boxes.empty());
    EXPECT_GT(route.battles(), 0) << "random battles start in the tower";
}

// Where the stretch above ends, at the level the target gives the second boss:
// the tower's monster challenged and beaten with care.
TEST(SamplePlayThrough, TheSecondBossBeaten) {
    Play play;
    Route route(play);
    play.NewGame();
    BuySupplies(route);
    JoinTheStrangers(play);
    TrainParty(play, 20, Came::kSetDown);
    DressForBoss(play, 81);
    play.SetDown(916, 17 * kCell, 51 * kCell);
    EXPECT_EQ(route.Talk(1, {1}), Shown({98, 99}));
    EXPECT_EQ(Flag(play, 20), 1) << "the boss's story flag";
    EXPECT_EQ(CountOf(play, 30), 1) << "the boss's reward";
    EXPECT_TRUE(route.Ok());
    EXPECT_TRUE(play.boxes.empty());
}

// Where the stretch above ends: down the tower and back to the plains.
TEST(SamplePlayThrough, BackFromTheTowerToThePlains) {
    Play play;
    Route route(play);
    play.NewGame();
    JoinTheStrangers(play);
    TrainParty(play, 17, Came::kSetDown);
    play.SetDown(916, 17 * kCell, 51 * kCell);
    route.Warp(32, 915, {17, 23});
    route.Warp(32, 914, {60, 54});
    route.Warp(32, 917, {23, 13});
    EXPECT_EQ(play.Actor(0).facing, kFacingDown);
    route.Warp(32, 900, {2, 20});
    EXPECT_TRUE(route.Ok());
    EXPECT_TRUE(play.boxes.empty());
}

}  // namespace
