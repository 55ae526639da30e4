// Gear bought and put on as a player would: one piece bought at the town's arms and
// armour shops (area 904) from whichever keeper sells it now, and a hero dressed
// slot by slot through the field menu's equipment page (Route::Equip):
//
//   testsupport::Outfit(route, 40, {22, 72, 81, 91, 101});  // from the town's square
//
// A piece the inventory lacks is bought first, the route walking into the shops from
// the town's square and back out after. A failure fails the test at the caller's line
// and stops the route.
#pragma once
#include <string>

#include "field/EventTables.h"
#include "support/PlayRoute.h"

namespace testsupport {

constexpr int kTownSquare = 901;
constexpr int kArmsShops = 904;

// The keeper of a shop of `area` that is open at this point of the story and, for an
// `itemId` above 0, sells it (its goods row in `row`); -1 when there is none.
inline int OpenKeeper(Play& play, int area, int itemId = 0, int* row = nullptr) {
    for (const events::Shop& shop : events::Shops()) {
        const events::Condition& c = shop.condition;
        if (shop.area != area ||
            (c.flag != events::kAnyFlag && play.vars().EventFlagTable[c.flag] != c.value))
            continue;
        if (itemId <= 0) return shop.actor;
        for (int k = 0; k < shop.count; ++k)
            if (shop.goods[k] == itemId) {
                if (row) *row = k;
                return shop.actor;
            }
    }
    return -1;
}

// Buys one `itemId` in the arms and armour shops, where the route stands: the keeper
// and the goods row from the shop table, among the shops open at this point of the story.
inline Route& Buy(Route& route, int itemId, Route::Where at = Route::Where::current()) {
    if (!route.Ok()) return route;
    const std::string what = "buying item " + std::to_string(itemId);
    if (route.Area() != kArmsShops)
        return route.Fail(at, what + ": the route is not in the arms and armour shops");
    Play& play = route.play();
    int row = -1;
    const int actor = OpenKeeper(play, kArmsShops, itemId, &row);
    if (actor < 0) return route.Fail(at, what + ": no keeper sells it now");
    const int price = play.world().GetTables().items[itemId].price;
    const int gold = play.vars().gold, held = route.Held(itemId);
    if (gold < price)
        return route.Fail(at, what + ": it costs " + std::to_string(price) + " and the party has " +
                                  std::to_string(gold));
    route.Shop(actor, row, at);
    if (route.Ok() && (route.Held(itemId) != held + 1 || play.vars().gold != gold - price))
        route.Fail(at, what + ": the purchase did not come through");
    return route;
}

// Dresses hero `heroId` in `gear` (weapon, shield, head, body, arms; 0 leaves the slot
// empty): each slot whose piece differs is put on through the equipment page, bought
// first when the inventory has none. Purchases walk from the town's square into the
// shops; the route ends where it started.
inline Route& Outfit(Route& route, int heroId, const int (&gear)[Route::kGearSlots],
                     Route::Where at = Route::Where::current()) {
    bool inShops = false;
    for (int s = 0; s < Route::kGearSlots && route.Ok(); ++s) {
        const CharacterRecord& hero = route.play().world().characters[heroId];
        const int worn = s == 0 ? hero.weapon : hero.armour[s - 1];
        if (gear[s] == worn) continue;
        if (gear[s] != 0 && route.Held(gear[s]) == 0) {
            if (route.Area() == kTownSquare) {
                route.Warp(39, kArmsShops, {19, 26}, at);
                inShops = true;
            }
            Buy(route, gear[s], at);
        }
        route.Equip(heroId, s, gear[s], at);
    }
    if (inShops) route.Warp(34, kTownSquare, {62, 39}, at);
    return route;
}

}  // namespace testsupport
