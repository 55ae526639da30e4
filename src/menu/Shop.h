// What the shop's input and drawing share: its phases, the selected entries
// and the few flags it keeps for the run (not saved, cleared by no reset).
#pragma once

class MapSceneEntity;

// shopPhase: the phases follow one another 0, 1, 3, 2.
enum ShopPhase {
    ShopChooseMode = 0,  // buy or sell
    ShopQuantity = 1,    // one or ten, one or all
    ShopConfirm = 2,     // no or yes
    ShopList = 3,        // goods or inventory list
};

constexpr int kShopBuy = 0;  // buySellCursor
constexpr int kShopSell = 1;

// The shop's own direction of the cursor pulse, and the repeat phase of its
// two cursor groups: the list row, and all the others.
extern bool shopPulseDown;
extern bool shopRepeatPhase;
extern bool shopRowRepeatPhase;

// The inventory entry under the selling list's cursor.
int ShopSelectedEntry(const MapSceneEntity& world);
// The item of that entry when it holds one (its use type is not 0), else -1.
int ShopSelectedItem(const MapSceneEntity& world);
// The goods item under the buying list's cursor, 0 when the row is empty.
int ShopSelectedGoods(const MapSceneEntity& world);
