// The sample world played as a player would, from a new game: every area
// entered and left with its arrival cell checked, the people talked to, the
// chests opened, a rest at the inn, purchases, the story choice, the first boss
// beaten and the story ended at the mayor's, and the second boss reached and
// beaten. The gear is bought at the town's shops or found in chests and put on
// through the field menu's equipment page. Every battle on the way is fought by
// the route's wary care policy through the battle menu (support/BattlePolicy.h):
// strike; heal a member under half of its HP; revive the fallen; cure Poison and
// Paralysis; once a member has fallen or stands under half of its HP, cast the
// attack spells that take more than a strike. The bosses are fought with the
// party's spells from the first round, their power lowered first; the first boss
// from the back row. After a battle the heroes revive and heal one another with
// their spells, or with revive fruit and healing items, through the field menu's
// magic and items pages before the party walks on; before a cave, a floor or a
// boss they fight a few more battles near its line, and before a boss they rest
// at the inn until they come back down fit. TAVO_PLAY_SEED plays it on other dice
// (support/PlayHarness.h).
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "app/SceneTable.h"
#include "battle/MagicKind.h"
#include "data/ItemUseType.h"
#include "data/MapSceneEntity.h"
#include "field/EventTables.h"
#include "support/Outfit.h"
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
constexpr int kFirstArea = 900;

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

// The heroes in the party, by id.
std::vector<int> Present(Play& play) {
    std::vector<int> ids;
    for (int slot = 0; slot < kPartySlots; ++slot) {
        const int id = play.vars().partyOrder[slot];
        if (id >= kFirstHero && id <= kLastHero && play.vars().absent[id] == 0) ids.push_back(id);
    }
    return ids;
}

// The balance target's line of an area with random battles, or of a boss's formation.
balancetable::Line LineOf(int key) {
    for (const balancetable::Line& l : balancetable::ReadBalance()) {
        const bool boss = key < kFirstArea;
        if (l.boss == boss && std::count(l.areas.begin(), l.areas.end(), key)) return l;
    }
    ADD_FAILURE() << "the balance target has no line of " << key;
    return {};
}

// The checks of the party's levels in the order the story meets them, and the one
// ahead of the party (0 past the last).
constexpr int kChecks[] = {910, 911, 912, 914, 915, 916, 913, 80, 81};
int nextCheck = kChecks[0];

// The level the route's battles brought each present hero to lies within the
// leeway of the target's level for the area it enters or the boss it meets; the
// check after it is the one ahead.
void ExpectLevelsNear(Play& play, int key) {
    const int* const after = std::find(std::begin(kChecks), std::end(kChecks), key);
    if (after != std::end(kChecks)) nextCheck = after + 1 != std::end(kChecks) ? after[1] : 0;
    const int level = LineOf(key).level;
    for (int id : Present(play))
        EXPECT_NEAR(play.world().characters[id].level, level, kLevelLeeway)
            << "hero " << id << " at " << key << ", whose line has level " << level;
}

constexpr int kItemShop = 907, kItemShopKeeper = 32;
constexpr int kHighHerb = 2, kReviveFruit = 8, kBread = 19;

// The row of an item among the item shop's goods, from the program's shop table; -1,
// with the route failed and stopped, when the shop does not sell it.
int ItemShopRow(Route& route, int item, Route::Where at = Route::Where::current()) {
    for (const events::Shop& shop : events::Shops())
        if (shop.area == kItemShop && shop.actor == kItemShopKeeper)
            for (int k = 0; k < shop.count; ++k)
                if (shop.goods[k] == item) return k;
    route.Fail(at, "the item shop does not sell item " + std::to_string(item));
    return -1;
}

// Supplies for the road from the item shop, one purchase at a time, up to a
// stock of each as the gold allows, the inn's fee kept: the battles are fought
// with care and the party heals and revives with them. A revive fruit comes
// first when none is left, which is a reason to come back for supplies (Worn).
// From the town's square and back to it.
void BuySupplies(Play& play, Route& route) {
    const struct {
        int item, stock;
    } supplies[] = {{kReviveFruit, 1}, {kBread, 4}, {kHighHerb, 5}, {kReviveFruit, 8}};
    const GameTables& t = play.world().GetTables();
    route.Warp(50, kItemShop, {11, 26});
    for (const auto& s : supplies)
        while (route.Ok() && CountOf(play, s.item) < s.stock &&
               play.vars().gold >= t.items[s.item].price + kInnFee) {
            const int row = ItemShopRow(route, s.item), held = CountOf(play, s.item);
            if (row < 0) break;
            EXPECT_EQ(route.Shop(kItemShopKeeper, row), Shown({5, 4}));
            if (route.Ok() && CountOf(play, s.item) != held + 1)
                route.Fail(Route::Where::current(),
                           "a purchase of item " + std::to_string(s.item) + " did not add one");
        }
    route.Warp(33, 901, {20, 49});
}

// The fewest level a present hero has.
int LowestLevel(Play& play) {
    int low = 99;
    for (int id : Present(play)) low = std::min(low, play.world().characters[id].level);
    return low;
}

// The most level a present hero has.
int HighestLevel(Play& play) {
    int high = 0;
    for (int id : Present(play)) high = std::max(high, play.world().characters[id].level);
    return high;
}

// At most this many random battles are fought to bring the party near a stage's level.
constexpr int kGrindBattles = 30;
// Pacing this many frames without a battle fails the route: in an area that has them a
// battle comes within 49 steps, under a thousand frames.
constexpr int kGrindFramesWithoutABattle = 6000;
// At most this many trips to the inn follow one another before the route fights on.
constexpr int kRestsInARow = 3;

// A warp taken: the actor pushed into, the area and cell it leads to.
struct Leg {
    int actor, area;
    Cell arrival;
};
// A way from the town's square down to a boss, and back up: each leg up with
// the area it starts from.
struct Way {
    std::vector<Leg> down;
    std::vector<std::pair<int, Leg>> up;
};
const Way kCaves{{{40, 900, {22, 2}},
                  {32, 906, {22, 45}},
                  {35, 910, {31, 65}},
                  {35, 911, {8, 12}},
                  {33, 912, {60, 53}},
                  {33, 913, {60, 53}}},
                 {{913, {32, 912, {19, 28}}},
                  {912, {32, 911, {55, 45}}},
                  {911, {32, 910, {8, 18}}},
                  {910, {32, 906, {22, 5}}},
                  {906, {32, 900, {78, 2}}},
                  {900, {38, 901, {46, 61}}}}};
const Way kTower{{{40, 900, {22, 2}},
                  {43, 917, {44, 20}},
                  {34, 914, {2, 8}},
                  {33, 915, {60, 51}},
                  {33, 916, {17, 51}}},
                 {{916, {32, 915, {17, 23}}},
                  {915, {32, 914, {60, 54}}},
                  {914, {32, 917, {23, 13}}},
                  {917, {32, 900, {2, 20}}},
                  {900, {38, 901, {46, 61}}}}};

// Takes the legs up from where the route stands to the town's gate.
void GoUp(Route& route, const Way& way) {
    size_t k = 0;
    while (k < way.up.size() && way.up[k].first != route.Area()) ++k;
    for (; k < way.up.size() && route.Ok(); ++k) {
        const Leg& l = way.up[k].second;
        route.Warp(l.actor, l.area, l.arrival);
    }
}

// Whether the party should rest at the inn before it fights on: half of its members
// fallen, a third of its HP gone (after the care in the field), two thirds of its MP
// spent, or no revive fruit left while it can buy some. A single fallen member is
// revived in the next battle: the walk back to the inn from deep in the caves crosses
// more battles than it saves. Once a hero stands a level under the leeway above the
// next check's line, only half of the members fallen or half of the HP gone sends it
// back: every trip to the inn and back fights battles that would take it past.
bool Worn(Play& play) {
    int hp = 0, maxHp = 0, mp = 0, maxMp = 0, fallen = 0, members = 0;
    for (int id : Present(play)) {
        const CharacterRecord& c = play.world().characters[id];
        fallen += c.hp <= 0 ? 1 : 0;
        ++members;
        hp += c.hp;
        maxHp += c.maxHp;
        mp += c.mp;
        maxMp += c.maxMp;
    }
    if (nextCheck != 0 && HighestLevel(play) >= LineOf(nextCheck).level + kLevelLeeway - 1)
        return 2 * fallen >= members || 2 * hp < maxHp;
    const bool restock = CountOf(play, kReviveFruit) == 0 &&
                         play.vars().gold >= play.world().GetTables().items[kReviveFruit].price;
    return 2 * fallen >= members || 3 * hp < 2 * maxHp || 3 * mp < maxMp || restock;
}

// Whether the party is fit to face a boss: nobody fallen, three quarters of its HP left
// and each member half of its MP (the boss is fought with the members' spells).
bool FitForABoss(Play& play) {
    int hp = 0, maxHp = 0;
    for (int id : Present(play)) {
        const CharacterRecord& c = play.world().characters[id];
        if (c.hp <= 0 || 2 * c.mp < c.maxMp) return false;
        hp += c.hp;
        maxHp += c.maxHp;
    }
    return 4 * hp >= 3 * maxHp;
}

// From the town's square, a paid rest at the inn and back.
void RestInTown(Route& route) {
    route.Warp(37, 902, {27, 32});
    EXPECT_EQ(route.Talk(32, {1}), Shown({1, 7}));
    route.Warp(37, 901, {30, 32});
}

// From a cave or field on the way down, up to the town, a rest at the inn, fresh
// supplies and back down to where the party was, fighting on the way.
void RestAtTheInn(Play& play, Route& route, const Way& way) {
    const int area = route.Area();
    GoUp(route, way);
    RestInTown(route);
    BuySupplies(play, route);
    for (const Leg& l : way.down) {
        if (!route.Ok()) return;
        route.Warp(l.actor, l.area, l.arrival);
        if (l.area == area) return;
    }
}

// Paces between two cells of the area the route stands in, fighting the random
// battles that come with care and resting at the inn when the party is worn,
// until every present hero is within `margin` levels under the balance target's
// line of `next` (the area or boss ahead; a negative margin goes past it), or a
// hero stands a level under the leeway above it: the battles on the story path
// bring the party near the target, and a player makes up the rest with a few
// more. Past the battles allowed a needed level fails; a boss is met as the
// party stands then. Pacing where no battle comes fails the route.
void Grind(Play& play, Route& route, const Way& way, int next, Cell a, Cell b, int margin = 1,
           bool needed = true) {
    const int area = route.Area();
    const int first = route.battles();
    const int level = LineOf(next).level - margin;
    // A hero who fought more battles than the rest is not brought past the target's leeway.
    const int most = LineOf(next).level + kLevelLeeway - 1;
    int paced = 0;  // frames of pacing since the last battle
    while (route.Ok() && LowestLevel(play) < level && HighestLevel(play) < most) {
        if (route.battles() - first >= kGrindBattles) {
            if (!needed) break;
            ADD_FAILURE() << kGrindBattles << " battles in area " << area
                          << " did not bring the party to level " << level;
            return;
        }
        if (paced > kGrindFramesWithoutABattle) {
            route.Fail(Route::Where::current(), std::to_string(paced) +
                                                    " frames of pacing in area " +
                                                    std::to_string(area) + " met no battle");
            return;
        }
        if (Worn(play)) RestAtTheInn(play, route, way);
        const int battles = route.battles(), from = play.frames();
        route.WalkTo(a).WalkTo(b);
        paced = route.battles() != battles ? 0 : paced + play.frames() - from;
    }
    std::printf("area %d: %d battles to level %d\n", area, route.battles() - first, level);
}

// Pacing where no battle comes, as in the town, fails the route and ends the grind.
TEST(SamplePlayThrough, AGrindWhereNoBattleComesFailsTheRoute) {
    Play play;
    Route route(play);
    play.NewGame();
    ASSERT_EQ(route.Area(), testsupport::kTownSquare);
    EXPECT_NONFATAL_FAILURE(Grind(play, route, Way{}, 910, {30, 32}, {20, 49}, 0),
                            "frames of pacing in area 901 met no battle");
    EXPECT_FALSE(route.Ok());
    EXPECT_EQ(route.battles(), 0);
}

// Before the boss of the formation `boss`, rests at the inn until the party comes back
// down fit to face it, at most as often as it rests in a row, and only while every hero
// stands two levels under the leeway above the boss's line: the walks to the inn and
// back fight battles.
void RestUntilFit(Play& play, Route& route, const Way& way, int boss) {
    const int edge = LineOf(boss).level + kLevelLeeway - 1;
    for (int rests = 0;
         rests < kRestsInARow && route.Ok() && !FitForABoss(play) && HighestLevel(play) < edge;
         ++rests)
        RestAtTheInn(play, route, way);
}

// The area's chests opened, the party rested at the inn first whenever it is worn.
void OpenChestsOnTheWay(Play& play, Route& route, const Way& way,
                        const std::vector<Chest>& chests) {
    for (const Chest& c : chests) {
        if (Worn(play)) RestAtTheInn(play, route, way);
        OpenChests(play, route, {c});
    }
}

// On down the way through the warp `actor`, rested first when the party is worn.
void Deeper(Play& play, Route& route, const Way& way, int actor, int area, Cell arrival) {
    if (Worn(play)) RestAtTheInn(play, route, way);
    route.Warp(actor, area, arrival);
}

// The levels each present hero has reached, for the failure messages.
std::string Levels(Play& play) {
    std::string out;
    for (int id : Present(play))
        out += " " + std::to_string(id) + ":" + std::to_string(play.world().characters[id].level);
    return out;
}

// The first boss's formation, fought from the back row: its strikes take a member of the
// line's level from full HP at once, halved they leave it standing. The second boss takes
// members at once from the back row too: it is fought from the front row, with the
// party's full strikes. Both are fought with the party's spells as well: their power
// lowered, then the attack spells that take more off them than a strike. Striking alone,
// the party of these levels wins the first boss about three times in five from where it
// challenges it, a battle's luck.
constexpr int kFirstBoss = 80, kSecondBoss = 81;

// A stretch of the story: a program of its own, from a new game or continued
// through the title from the save file the previous stretch wrote where it ended.
struct Stretch {
    using Saved = std::vector<unsigned char>;
    explicit Stretch(const Saved* from)
        : play(testsupport::GeneratedData(),
               [from](const TempDir& folder) {
                   if (from) folder.Write("save0001.dat", *from);
               }),
          route(play) {
        route.FightWith(testsupport::BattlePolicy(testsupport::BattlePolicy::kWary, {kFirstBoss},
                                                  {kFirstBoss, kSecondBoss}));
        if (from)
            play.Continue();
        else
            play.NewGame();
    }
    // The game saved where the stretch ends, checked to be standing there.
    Saved End() {
        EXPECT_TRUE(route.Ok());
        EXPECT_TRUE(play.boxes.empty());
        return play.Save();
    }
    Play play;
    Route route;
};

// The frames of play the saved game has counted (a continued game counts on).
unsigned long long PlayFrames(Play& play) {
    const RuntimeState& r = play.sys().runtime;
    return (static_cast<unsigned long long>(r.playFramesHigh) << 32) | r.playFramesLow;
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
    route.Warp(50, kItemShop, {11, 26});
    EXPECT_EQ(route.Shop(32, -1), Shown({5, 4}));
    route.Warp(33, 901, {20, 49});

    // Out of the south gate and back in.
    route.Warp(42, 900, {22, 2});
    route.Warp(40, 901, {46, 61});
    EXPECT_TRUE(route.Ok());
    EXPECT_TRUE(play.boxes.empty());
}

// Walks the way's legs down from the town's square until it arrives in `area`.
void GoDownTo(Route& route, const Way& way, int area) {
    for (const Leg& l : way.down) {
        if (!route.Ok()) return;
        route.Warp(l.actor, l.area, l.arrival);
        if (l.area == area) return;
    }
}

// Dresses the party in the gear of the balance target's line of `key` (an area or a
// boss's formation) through the equipment page. Pieces the inventory lacks are bought
// at the town's arms and armour shops: the route goes up the way to the town's square
// for them and back down to where it stood.
void PutOnGearOf(Play& play, Route& route, const Way& way, int key) {
    const balancetable::Line line = LineOf(key);
    std::map<int, int> wanted;
    for (const balancetable::Member& m : line.party) {
        const CharacterRecord& c = play.world().characters[m.id];
        for (int g = 0; g < Route::kGearSlots; ++g)
            if (m.gear[g] != 0 && m.gear[g] != (g == 0 ? c.weapon : c.armour[g - 1]))
                ++wanted[m.gear[g]];
    }
    const bool shopping = std::any_of(wanted.begin(), wanted.end(), [&](const auto& w) {
        return route.Held(w.first) < w.second;
    });
    const int area = route.Area();
    if (shopping && area != testsupport::kTownSquare) GoUp(route, way);
    for (const balancetable::Member& m : line.party) testsupport::Outfit(route, m.id, m.gear);
    if (route.Ok() && route.Area() != area) GoDownTo(route, way, area);
}

// At most this many spells are cast and items given in the field after one battle.
constexpr int kFieldCares = 12;

constexpr int kOneAllySpell = 2;  // a spell's target type: one member of the party

// The spell of `kind` for one member that a standing hero can cast in the field and pay
// for, 0 when none: the strongest heal, the cheapest revive. The spells that always reach
// the whole party are left to battles.
int FieldSpellOf(Play& play, int hero, int kind) {
    const GameTables& t = play.world().GetTables();
    const CharacterRecord& c = play.world().characters[hero];
    if (c.hp <= 0 || c.status[kStone] != 0 || c.status[kSilence] != 0) return 0;
    int best = 0;
    for (int k = 0; k < t.learnedMagicCount[hero]; ++k) {
        const int id = t.LearnedMagicList[hero][k].magicId;
        const MagicRecord& m = t.magic[id];
        const bool revive = kind == kMagicRevive && m.kind == kMagicFullRevive;
        if ((m.kind != kind && !revive) || m.targetType != kOneAllySpell || m.mpCost > c.mp ||
            m.enCost > c.en)
            continue;
        const MagicRecord& b = t.magic[best];
        if (best == 0 || (kind == kMagicHeal ? m.power > b.power : m.mpCost < b.mpCost)) best = id;
    }
    return best;
}

// A present hero who can cast a spell of `kind` in the field and the spell, {-1, 0} when
// nobody can.
std::pair<int, int> FieldCaster(Play& play, int kind) {
    for (int id : Present(play))
        if (const int spell = FieldSpellOf(play, id, kind)) return {id, spell};
    return {-1, 0};
}

// The items the party heals one member with in the field, the cheaper first.
constexpr int kFieldHeals[] = {kBread, kHighHerb};

// After a battle the party sees to itself in the field, through the magic page and the
// items page, as far as its MP and its stock go: the fallen are revived (a revive spell,
// else a revive fruit), then the member worst off is healed while someone standing is
// under two thirds of its HP (a heal spell, else bread or a high herb). The last of each
// item is kept for a battle (Route::Use).
void CareInTheField(Play& play, Route& route) {
    for (int cares = 0; cares < kFieldCares && route.Ok(); ++cares) {
        int fallen = -1, worst = -1;
        for (int id : Present(play)) {
            const CharacterRecord& c = play.world().characters[id];
            if (c.hp <= 0) {
                if (fallen < 0) fallen = id;
                continue;
            }
            if (3 * c.hp >= 2 * c.maxHp) continue;
            const CharacterRecord* w = worst < 0 ? nullptr : &play.world().characters[worst];
            if (!w || static_cast<long>(c.hp) * w->maxHp < static_cast<long>(w->hp) * c.maxHp)
                worst = id;
        }
        if (fallen >= 0) {
            const auto [caster, spell] = FieldCaster(play, kMagicRevive);
            if (caster >= 0) {
                route.Cast(caster, spell, fallen);
                continue;
            }
            if (CountOf(play, kReviveFruit) > 1) {
                route.Use(kReviveFruit, fallen);
                continue;
            }
        }
        if (worst < 0) return;
        const auto [caster, spell] = FieldCaster(play, kMagicHeal);
        if (caster >= 0) {
            route.Cast(caster, spell, worst);
            continue;
        }
        const int* item = std::find_if(std::begin(kFieldHeals), std::end(kFieldHeals),
                                       [&](int i) { return CountOf(play, i) > 1; });
        if (item == std::end(kFieldHeals)) return;
        route.Use(*item, worst);
    }
}

// After every battle on the way the party sees to itself in the field, then rests at the
// inn whenever the battle has worn it, again when the battles on the way back from the inn
// have.
void RestWhenWorn(Play& play, Route& route, const Way& way) {
    route.afterBattle = [&play, &route, &way] {
        CareInTheField(play, route);
        for (int rests = 0; rests < kRestsInARow && route.Ok() && Worn(play); ++rests)
            RestAtTheInn(play, route, way);
    };
}

// What the battles of the story needed of the party's care, stretch by stretch.
struct CareNeeded {
    int healingSpells = 0, healingItems = 0, reviveSpells = 0, reviveItems = 0;
    void Add(const testsupport::BattlePolicy& care) {
        healingSpells += care.spellsChosen(kMagicHeal);
        healingItems += care.itemsChosen(kUseHealOne);
        reviveSpells += care.spellsChosen(kMagicRevive);
        reviveItems += care.itemsChosen(kUseRevive);
    }
};

// The story played from a new game to the title in stretches, each continued
// from the save file the one before wrote: the plains and the caves down to the
// lower cave with the story choice; the western field and the tower's floors, its
// boss left waiting; the lair and the first boss; the tower's boss; the inn, the
// mayor's farewell, the ending picture and the title. No level, HP or story flag
// is set by the test: the party is what the route's own battles, chests and shops
// made it.
TEST(SamplePlayThrough, TheStoryFromANewGameToTheTitle) {
    nextCheck = kChecks[0];
    Stretch::Saved saved;
    Cell end;  // where the last stretch saved
    CareNeeded care;
    {
        SCOPED_TRACE("from a new game to the lower cave's end");
        Stretch s(nullptr);
        Play& play = s.play;
        Route& route = s.route;
        RestWhenWorn(play, route, kCaves);
        ASSERT_EQ(route.Area(), 901);
        PutOnGearOf(play, route, kCaves, 910);
        BuySupplies(play, route);
        route.Warp(40, 900, {22, 2});
        route.Warp(32, 906, {22, 45});
        // The party starts under the cave's line: the forest path's battles make up the rest.
        Grind(play, route, kCaves, 910, {22, 40}, {22, 30}, 0);
        route.Warp(35, 910, {31, 65});
        ExpectLevelsNear(play, 910);
        // Near the cave's mouth first, before the walks to its chests.
        Grind(play, route, kCaves, 911, {26, 64}, {36, 64}, 0);
        OpenChestsOnTheWay(play, route, kCaves, {{36, 94, 70, 23, 0}, {37, 95, 71, 0, 3000}});
        // The next cave is met in its own gear, bought with the upper cave's gold.
        PutOnGearOf(play, route, kCaves, 911);
        Deeper(play, route, kCaves, 35, 911, {8, 12});
        ExpectLevelsNear(play, 911);
        EXPECT_EQ(route.Talk(2), Shown({91}));
        // The two strangers join: both their heroes are in the party after it.
        EXPECT_EQ(route.Talk(1, {1}), Shown({92, 93, 94}));
        EXPECT_EQ(Flag(play, 22), 1);
        for (int slot = 0; slot < kPartySlots; ++slot)
            EXPECT_EQ(play.vars().absent[play.vars().partyOrder[slot]], 0) << "party slot " << slot;
        OpenChestsOnTheWay(play, route, kCaves, {{34, 96, 72, 33, 0}, {35, 97, 73, 75, 0}});
        // The lower cave's first battles come before its gear: the party meets them at
        // the level of its line.
        Grind(play, route, kCaves, 912, {4, 10}, {14, 10}, 0);
        Deeper(play, route, kCaves, 33, 912, {60, 53});
        ExpectLevelsNear(play, 912);
        // The lower cave's gold buys its gear before the party walks on.
        OpenChestsOnTheWay(play, route, kCaves, {{34, 99, 74, 0, 20000}});
        PutOnGearOf(play, route, kCaves, 912);
        OpenChestsOnTheWay(play, route, kCaves, {{35, 98, 75, 87, 0}});
        EXPECT_GT(route.battles(), 0) << "random battles start in the caves";
        std::printf(
            "the story path to the lower cave's end took %llu frames (%d battles), levels%s\n",
            PlayFrames(play), route.battles(), Levels(play).c_str());
        care.Add(route.policy());
        end = route.Here();
        saved = s.End();
    }
    ASSERT_FALSE(HasFailure());
    {
        SCOPED_TRACE("the western field and the tower, its boss left waiting");
        Stretch s(&saved);
        Play& play = s.play;
        Route& route = s.route;
        ASSERT_EQ(route.Area(), 912);
        ASSERT_EQ(route.Here(), end);
        // Up from the lower cave the party sees to itself after each battle, and rests at
        // the inn before it sets out again when the way has worn it.
        route.afterBattle = [&] { CareInTheField(play, route); };
        GoUp(route, kCaves);
        if (Worn(play)) RestInTown(route);
        RestWhenWorn(play, route, kTower);
        BuySupplies(play, route);
        route.Warp(40, 900, {22, 2});
        route.Warp(43, 917, {44, 20});
        route.Warp(34, 914, {2, 8});
        EXPECT_EQ(play.Actor(0).facing, kFacingDown);
        ExpectLevelsNear(play, 914);
        OpenChestsOnTheWay(play, route, kTower, {{34, 102, 83, 118, 0}, {35, 103, 84, 108, 0}});
        PutOnGearOf(play, route, kTower, 914);
        Grind(play, route, kTower, 915, {4, 10}, {12, 10}, 0);
        Deeper(play, route, kTower, 33, 915, {60, 51});
        ExpectLevelsNear(play, 915);
        OpenChestsOnTheWay(play, route, kTower, {{34, 104, 85, 98, 0}, {35, 105, 86, 78, 0}});
        PutOnGearOf(play, route, kTower, 915);
        Deeper(play, route, kTower, 33, 916, {17, 51});
        ExpectLevelsNear(play, 916);
        OpenChestsOnTheWay(play, route, kTower,
                           {{34, 106, 87, 39, 0}, {35, 107, 88, 49, 0}, {36, 108, 89, 59, 0}});
        PutOnGearOf(play, route, kTower, 916);
        // The tower's boss challenges; refused, no battle comes and it waits.
        EXPECT_EQ(route.Talk(1, {0}), Shown({98}));
        EXPECT_EQ(play.scene(), kSceneField);
        EXPECT_EQ(Flag(play, 20), 0);
        GoUp(route, kTower);
        std::printf("the story path back from the tower took %llu frames (%d battles), levels%s\n",
                    PlayFrames(play), route.battles(), Levels(play).c_str());
        care.Add(route.policy());
        end = route.Here();
        saved = s.End();
    }
    ASSERT_FALSE(HasFailure());
    {
        SCOPED_TRACE("the lair and the first boss, and back to the town's new wares");
        Stretch s(&saved);
        Play& play = s.play;
        Route& route = s.route;
        ASSERT_EQ(route.Area(), 901);
        ASSERT_EQ(route.Here(), end);
        RestInTown(route);
        RestWhenWorn(play, route, kCaves);
        BuySupplies(play, route);
        GoDownTo(route, kCaves, 913);
        ExpectLevelsNear(play, 913);
        OpenChestsOnTheWay(play, route, kCaves, {{33, 100, 78, 29, 0}, {34, 101, 79, 69, 0}});
        PutOnGearOf(play, route, kCaves, 913);
        // The cave's monster challenges; refused, no battle comes and the story waits.
        EXPECT_EQ(route.Talk(1, {0}), Shown({76}));
        EXPECT_EQ(play.scene(), kSceneField);
        EXPECT_EQ(Flag(play, 19), 0);
        Grind(play, route, kCaves, 80, {50, 47}, {58, 47}, -1, false);
        RestUntilFit(play, route, kCaves, 80);
        ExpectLevelsNear(play, 80);
        PutOnGearOf(play, route, kCaves, 80);
        EXPECT_EQ(route.Talk(1, {1}), Shown({76, 77}));
        EXPECT_EQ(Flag(play, 19), 1) << "the boss's story flag";
        EXPECT_EQ(CountOf(play, 147), 1) << "the boss's reward";
        GoUp(route, kCaves);
        route.Warp(39, 904, {19, 26});
        EXPECT_EQ(route.Talk(5), Shown({97}));
        EXPECT_EQ(route.Shop(35, -1), Shown({2, 4}));
        EXPECT_EQ(route.Shop(36, -1), Shown({3, 4}));
        route.Warp(34, 901, {62, 39});
        std::printf(
            "the story path to the town after the first boss took %llu frames (%d battles), "
            "levels%s\n",
            PlayFrames(play), route.battles(), Levels(play).c_str());
        care.Add(route.policy());
        end = route.Here();
        saved = s.End();
    }
    ASSERT_FALSE(HasFailure());
    {
        SCOPED_TRACE("the tower's boss");
        Stretch s(&saved);
        Play& play = s.play;
        Route& route = s.route;
        RestWhenWorn(play, route, kTower);
        BuySupplies(play, route);
        GoDownTo(route, kTower, 916);
        Grind(play, route, kTower, 81, {12, 46}, {24, 46}, -1, false);
        RestUntilFit(play, route, kTower, 81);
        ExpectLevelsNear(play, 81);
        PutOnGearOf(play, route, kTower, 81);
        EXPECT_EQ(route.Talk(1, {1}), Shown({98, 99}));
        EXPECT_EQ(Flag(play, 20), 1) << "the boss's story flag";
        EXPECT_EQ(CountOf(play, 30), 1) << "the boss's reward";
        route.Warp(32, 915, {17, 23});
        route.Warp(32, 914, {60, 54});
        route.Warp(32, 917, {23, 13});
        EXPECT_EQ(play.Actor(0).facing, kFacingDown);
        route.Warp(32, 900, {2, 20});
        route.Warp(38, 901, {46, 61});
        std::printf(
            "the story path back from the tower's boss took %llu frames (%d battles), levels%s\n",
            PlayFrames(play), route.battles(), Levels(play).c_str());
        care.Add(route.policy());
        end = route.Here();
        saved = s.End();
    }
    ASSERT_FALSE(HasFailure());
    {
        SCOPED_TRACE("the inn, the mayor's farewell and the ending");
        Stretch s(&saved);
        Play& play = s.play;
        Route& route = s.route;
        ASSERT_EQ(route.Area(), 901);
        // A party the way back has hurt, or whose MP it has spent, rests at the inn before
        // the mayor's and comes out whole. (The spells that win the way back now and then
        // leave nothing to restore.)
        route.Warp(37, 902, {27, 32});
        const std::vector<int> present = Present(play);
        const bool worn = std::any_of(present.begin(), present.end(), [&](int id) {
            const CharacterRecord& c = play.world().characters[id];
            return c.hp < c.maxHp || c.mp < c.maxMp;
        });
        if (worn) {
            EXPECT_EQ(route.Talk(32, {1}), Shown({1, 7}));
            for (int id : present) {
                const CharacterRecord& c = play.world().characters[id];
                EXPECT_EQ(c.hp, c.maxHp) << "hero " << id << " after the rest";
                EXPECT_EQ(c.mp, c.maxMp) << "hero " << id << " after the rest";
            }
        }
        route.Warp(37, 901, {30, 32});
        const unsigned long long frames = PlayFrames(play);
        EXPECT_TRUE(route.TalkToTheEnd(9)) << "the ending picture";
        EXPECT_EQ(play.scene(), kSceneTitle);
        EXPECT_TRUE(route.Ok());
        EXPECT_TRUE(play.boxes.empty());
        std::printf("the whole story path took %llu frames of play (an hour is 216000)\n", frames);
        // The battles needed the party's care: members fell under a third of their
        // HP and fell.
        EXPECT_GT(care.healingSpells, 0) << "healing spells";
        EXPECT_GT(care.healingItems, 0) << "healing items";
        EXPECT_GT(care.reviveSpells, 0) << "revive spells";
        EXPECT_GT(care.reviveItems, 0) << "revive items";
        std::printf(
            "care: %d healing spells, %d healing items, %d revive spells, %d revive items\n",
            care.healingSpells, care.healingItems, care.reviveSpells, care.reviveItems);
    }
}

}  // namespace
