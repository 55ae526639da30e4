/*
 * Holds the field script's fixed data as constant tables and hands each out as a read-only span.
 * Rows name their actors and, door warps apart, an area; some add a story flag that decides when
 * they apply. Fix-ups and conditions share those flags: with flag 22 at 1, actor 35 of area 904
 * gets a changed page and its shop row applies.
 */
#include "field/EventTables.h"

#include <iterator>

#include "field/EventOneShots.h"

namespace events {

namespace {

constexpr int K = kKeep;

// story flag, value, area, actors: sheet, noShadow, moveMode, eventFlag, touchKind, facing
constexpr FixUp kFixUps[] = {
    {19, 0, 901, {{5, 6}}, 86, 0, 0, 1, 0, K},
    {19, 0, 901, {{7, 8}}, 1, 1, 0, 0, 1, K},
    {19, 0, 901, {{9}}, 1, 1, K, 0, 1, K},
    {19, 1, 901, {{5, 6}}, 1, 0, K, 0, 1, K},
    {19, 1, 901, {{7, 8}}, 86, 0, 0, 1, 0, K},
    {19, 1, 901, {{9}}, 15, 0, 0, 1, 0, K},
    {20, 1, 916, {{1, 2, 3}}, 1, 1, 0, 0, 1, K},
    {22, 1, 911, {{1, 2}}, 1, 1, K, 0, 1, K},
    {22, 1, 904, {{3}}, 64, 0, 0, 0, 1, K},
    {22, 1, 904, {{4}}, 67, 0, 0, 0, 1, K},
    {22, 1, 904, {{5}}, 74, 0, 1, 1, 0, K},
    {22, 1, 904, {{35, 36}}, 128, 1, 0, 1, 0, 0},
    {22, 0, 904, {{3, 4, 35, 36}}, 1, 1, 0, 0, 0, K},
    {22, 0, 904, {{5}}, 1, 1, 0, 0, 1, K},
};

// Area, actor, condition, message, pages. An empty {} takes Condition's defaults, so the row has
// no story condition; {19, 1} asks for flag 19 to be 1, the same value at which a fix-up gives
// actors 7 and 8 touchKind 0.
constexpr Talk kTalks[] = {
    {901, 1, {}, 19, 1},      {901, 2, {}, 29, 1},      {901, 3, {}, 18, 1},
    {901, 4, {}, 22, 1},      {901, 5, {}, 57, 1},      {901, 6, {}, 58, 1},
    {901, 7, {19, 1}, 80, 1}, {901, 8, {19, 1}, 80, 1}, {904, 5, {22, 1}, 97, 1},
    {905, 2, {}, 26, 1},      {905, 3, {}, 24, 2},      {905, 4, {}, 23, 1},
    {905, 32, {}, 27, 1},     {911, 2, {22, 0}, 91, 1},
};

// area, actor, story flag, message, item, gold
constexpr Chest kChests[] = {
    {910, 36, 94, 70, 23, 0},   {910, 37, 95, 71, 0, 3000},  {911, 34, 96, 72, 33, 0},
    {911, 35, 97, 73, 75, 0},   {912, 34, 99, 74, 0, 20000}, {912, 35, 98, 75, 87, 0},
    {913, 33, 100, 78, 29, 0},  {913, 34, 101, 79, 69, 0},   {914, 34, 102, 83, 118, 0},
    {914, 35, 103, 84, 108, 0}, {915, 34, 104, 85, 98, 0},   {915, 35, 105, 86, 78, 0},
    {916, 34, 106, 87, 39, 0},  {916, 35, 107, 88, 49, 0},   {916, 36, 108, 89, 59, 0},
};

// Area, actor, condition, greeting, goods, count. The count is written by hand and must match the
// goods listed: the 12-item rows leave goods[12] to goods[14] at zero.
constexpr Shop kShops[] = {
    {904, 32, {}, 2, {21, 22, 23, 31, 32, 33, 41, 42, 43, 51, 52, 53, 61, 62, 63}, 15},
    {904, 35, {22, 1}, 2, {24, 25, 26, 34, 35, 36, 44, 45, 46, 54, 55, 56, 64, 65, 66}, 15},
    {904, 33, {}, 3, {71, 72, 73, 81, 82, 83, 91, 92, 93, 101, 102, 103}, 12},
    {904, 36, {22, 1}, 3, {74, 75, 76, 84, 85, 86, 94, 95, 96, 104, 105, 106}, 12},
    {907, 32, {}, 5, {1, 2, 3, 6, 7, 8, 9, 15, 17, 19}, 10},
};

// area, trigger actors, destination, map x, map y, faces down
constexpr WalkOnWarp kWalkOnWarps[] = {
    {900, {{32, 33, 34}}, 906, 1056, 2160, false},
    {900, {{38, 39, 40, 41, 42}}, 901, 2208, 2928, false},
    {900, {{43, 44}}, 917, 2112, 960, false},
    {901, {{40, 41, 42, 43, 44}}, 900, 1056, 96, false},
    {902, {{37}}, 901, 1440, 1536, false},
    {902, {{38}}, 903, 1728, 720, false},
    {903, {{46}}, 902, 1728, 864, false},
    {904, {{34}}, 901, 2976, 1872, false},
    {905, {{43}}, 901, 3408, 1104, false},
    {906, {{32, 33, 34}}, 900, 3744, 96, false},
    {906, {{35, 36, 37}}, 910, 1488, 3120, false},
    {907, {{33}}, 901, 960, 2352, false},
    {910, {{32, 33, 34}}, 906, 1056, 240, false},
    {910, {{35}}, 911, 384, 576, false},
    {911, {{32}}, 910, 384, 864, false},
    {911, {{33}}, 912, 2880, 2544, false},
    {912, {{32}}, 911, 2640, 2160, false},
    {912, {{33}}, 913, 2880, 2544, false},
    {913, {{32}}, 912, 912, 1344, false},
    {914, {{32}}, 917, 1104, 624, true},
    {914, {{33}}, 915, 2880, 2448, false},
    {915, {{32}}, 914, 2880, 2592, false},
    {915, {{33}}, 916, 816, 2448, false},
    {916, {{32}}, 915, 816, 1104, false},
    {917, {{32, 33}}, 900, 96, 960, false},
    {917, {{34}}, 914, 96, 384, true},
};

// No area column: the rows belong to kDoorArea. Actor 37 leads to area 902 at map position (1296,
// 1536), in pixels.
constexpr DoorWarp kDoorWarps[] = {
    {37, 902, 1296, 1536},
    {38, 905, 1632, 1248},
    {39, 904, 912, 1248},
    {50, 907, 528, 1248},
};

// area, actor, story flag; challenge, won, lost; battle type, formation, reward
constexpr Boss kBosses[] = {
    {913, 1, 19, 76, 77, 82, 3, 80, 147},
    {916, 1, 20, 98, 99, 100, 2, 81, 30},
};

// EventOneShots has one set of flags per row of these four tables, so adding or removing a row
// means changing the matching count in EventOneShots.h too.
static_assert(std::size(kTalks) == kTalkEvents);
static_assert(std::size(kChests) == kChestEvents);
static_assert(std::size(kShops) == kShopEvents);
static_assert(std::size(kBosses) == kBossEvents);

}  // namespace

// A row such as {{5, 6}} is filled up with zeros, and ids has one slot more than kMaxActorsPerRow,
// so a zero follows even five actors. Asking for actor 0 gives false.
bool ActorSet::Has(int actor) const {
    for (int id : ids) {
        if (id == 0) return false;
        if (id == actor) return true;
    }
    return false;
}

// The spans view static constants, so they stay valid for the whole run.
std::span<const FixUp> FixUps() {
    return kFixUps;
}
std::span<const Talk> Talks() {
    return kTalks;
}
std::span<const Chest> Chests() {
    return kChests;
}
std::span<const Shop> Shops() {
    return kShops;
}
std::span<const WalkOnWarp> WalkOnWarps() {
    return kWalkOnWarps;
}
std::span<const DoorWarp> DoorWarps() {
    return kDoorWarps;
}
std::span<const Boss> Bosses() {
    return kBosses;
}

// Areas 901 and 906, for example, give false, so their walk-on warps run before the other events.
bool WarpsRunWithEvents(int area) {
    return (area >= 902 && area <= 905) || area == 907;
}

}  // namespace events
