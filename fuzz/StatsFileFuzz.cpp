// Any bytes as the base statistics, the item records and the magic records of
// a new game, one after the other at fixed offsets: stat0002.dat (its first
// 12,288 bytes), item0003.dat (77,888 bytes), magi0001.dat (the rest); a short
// input gives short files. The records are read, the new game's characters are
// made from them and their statistics derived again as after a continue.
// Then the new game's party, with the two heroes who join it later, plays a
// battle round with what was read: member 0 strikes an enemy with a critical
// hit; members 1 to 3 use on member 0 or on the party the first MP, healing
// and party-healing items of the item file; member 4 casts on member 0 the
// magic file's first power-up spell. When member 0 struck first, a second
// round follows, with the magic file's first healing spell for member 4.
// Last the shop sells all of the most a saved game holds of each of those
// items and member 0's weapon, and buys ten of each with a purse as full as
// an int holds.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

#include "FuzzFiles.h"
#include "FuzzPlay.h"
#include "app/Game.h"
#include "app/System.h"
#include "battle/BattleTerms.h"
#include "battle/MagicKind.h"
#include "battle_scene/RunBattleFrame.h"
#include "data/BattleSceneEntity.h"
#include "data/CLoadFile.h"
#include "data/ItemMagicRecords.h"
#include "data/ItemUseType.h"
#include "data/MapSceneEntity.h"
#include "menu/CMenuVqDX.h"
#include "menu/Inventory.h"
#include "menu/InventoryOrder.h"
#include "menu/Menu.h"
#include "menu/Shop.h"
#include "menu/WindowProtocol.h"
#include "render/CDx_Gr.h"

namespace {

constexpr size_t kStatBytes = 12288;
constexpr size_t kItemBytes = 64 + 304 * 256;

constexpr int kRoundFrames = 3000;  // far more than a round and its end take
constexpr int kMostSaved = 255;     // the largest count a saved game holds of an item
constexpr int kCaster = 4;

void WritePart(const fuzzfiles::Folder& folder, const char* name, const uint8_t* data, size_t size,
               size_t from, size_t count) {
    const size_t start = std::min(from, size);
    folder.Write(name, data + start, std::min(count, size - start));
}

// The experience table as the start-up builds it: level L at the sum of the
// steps 2 i^2 below it.
void BuildExpTable(ExpTable& exp) {
    for (int l = 0; l < kExpTableSize; ++l) {
        exp.steps[l] = 2 * l * l;
        exp.thresholds[l] = l == 0 ? 0 : (l - 1) * l * (2 * l - 1) / 3;
    }
}

// The first record of a use type or a magic kind; 0 when there is none.
int FirstItem(const GameTables& t, int useType) {
    for (int id = 1; id < kItemCount; ++id)
        if (t.items[id].useType == useType) return id;
    return 0;
}
int FirstSpell(const GameTables& t, int kind) {
    for (int id = 1; id < kMagicCount; ++id)
        if (t.magic[id].kind == kind) return id;
    return 0;
}

// What the round's commands use.
struct Supplies {
    int mpItem, healItem, partyItem, powerUp, heal;
};

// A member's command and its action slot as the battle menu leaves them: on
// member 0 or on the whole party, or on enemy 0 for an attack. A command
// without its item or spell is a defence.
void Command(MapSceneEntity& world, int m, int command, int item, int spell, bool party) {
    GameVariables& v = world.GetVariables();
    GameTables& t = world.GetTables();
    PartyBattler& b = theGame->battleScene->partyBattlers[m];
    if ((command == kCommandItem && item == 0) || (command == kCommandMagic && spell == 0))
        command = kCommandDefend;
    v.memberCommand[m] = IsStanding(b) ? command : kCommandCannotAct;
    const bool attack = command == kCommandAttack;
    b.ownSide[0] = attack ? 0 : 1;
    b.allTargets[0] = party ? 1 : 0;
    b.foeTarget[0] = b.allyTarget[0] = 0;
    b.itemId[0] = item;
    b.magicId[0] = spell;
    b.inventorySlot = std::max(FindInventoryEntry(t, item), 0);
}

// One round from the battle menu's start of it to its end; false when the
// battle was decided in it.
bool PlayRound(Game& game, const Supplies& s, int spell) {
    MapSceneEntity& world = *game.mapScene;
    GameVariables& v = world.GetVariables();
    const BattleControl& bc = *game.battleScene->GetControl();
    Command(world, 0, kCommandAttack, 0, 0, false);
    Command(world, 1, kCommandItem, s.mpItem, 0, false);
    Command(world, 2, kCommandItem, s.healItem, 0, false);
    Command(world, 3, kCommandItem, s.partyItem, 0, true);
    Command(world, kCaster, kCommandMagic, 0, spell, false);
    game.battleScene->GetControl()->choosingMember = 0;
    v.battleRoundRunning = 1;
    for (int frame = 0; frame < kRoundFrames && v.SceneId == kSceneBattle; ++frame) {
        RunBattleFrame();
        if (bc.battleEndCounter != 0) return false;
        if (v.battleRoundRunning == 0) return true;
    }
    return false;
}

// Whether battler `a` had its turn of the last round before battler `b`.
bool ActedBefore(const BattleControl& bc, int a, int b) {
    for (const TurnOrderEntry& e : bc.turnOrder) {
        if (e.battlerId == a) return true;
        if (e.battlerId == b) return false;
    }
    return false;
}

// The first round; a second one when member 0 struck before the power-up
// reached it, so that its critical hit is also made with the raised power.
void PlayBattle(Game& game, const Supplies& s) {
    MapSceneEntity& world = *game.mapScene;
    GameTables& t = world.GetTables();
    for (int item : {s.mpItem, s.healItem, s.partyItem})
        if (item != 0) AddToInventory(t, item, kMostSaved);
    fuzzplay::StartBattle(world);
    RunBattleFrame();  // the set-up
    game.battleScene->partyBattlers[0].critRate = 100;
    if (PlayRound(game, s, s.powerUp) && ActedBefore(*game.battleScene->GetControl(), 0, kCaster))
        PlayRound(game, s, s.heal);
}

// One deal of the shop at its question with yes chosen, its windows as the
// choices of the deal leave them: buying ten of the goods in a row, or
// selling all of an inventory entry, which the shop asks about only when the
// entry holds an item. The first frame waits with confirm up, the second
// presses it.
void Deal(Game& game, bool buying, int place) {
    MapSceneEntity& world = *game.mapScene;
    MenuState& m = world.GetMenuState();
    GameVariables& v = world.GetVariables();
    m.shopMainWindow = kWindowBusy;
    m.shopQuantityWindow = m.shopListWindow = m.shopConfirmWindow = kWindowActive;
    m.topOpen = m.memberOpen = m.targetOpen = m.pageOpen = kOpenSteps;
    v.shopPhase = ShopConfirm;
    m.buySellCursor = buying ? kShopBuy : kShopSell;
    m.quantityCursor = 1;
    m.targetCursor = buying ? place : place / kListColumns;
    m.targetColumn = buying ? 0 : place % kListColumns;
    v.itemListTop = 0;
    if (!buying && ShopSelectedItem(world) < 0) return;
    for (int buttons : {0, kConfirmButton}) {
        m.columnCursor = 1;
        game.system->input.buttons = buttons;
        game.graphics->ClearSprites();
        CMenuVqDX().UpdateShop();
    }
    game.system->input.buttons = 0;
}

void SellAndBuy(Game& game, const std::vector<int>& goods) {
    MapSceneEntity& world = *game.mapScene;
    GameVariables& v = world.GetVariables();
    GameTables& t = world.GetTables();
    world.ClearMenuState();
    t.inventoryCount = 0;
    for (size_t k = 0; k < goods.size(); ++k) {
        v.ShopGoods[k] = goods[k];
        AddToInventory(t, goods[k], kMostSaved);
    }
    v.shopGoodsCount = static_cast<int>(goods.size());
    v.shopOpen = 1;
    SortInventoryById(t);
    v.gold = 0;
    // From the last entry on, so that no sale moves an entry still to be sold.
    for (int e = static_cast<int>(goods.size()) - 1; e >= 0; --e) Deal(game, false, e);
    v.gold = std::numeric_limits<int>::max();
    for (size_t k = 0; k < goods.size(); ++k) Deal(game, true, static_cast<int>(k));
    world.ClearMenuState();
    v.shopOpen = 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzzfiles::Folder folder;
    Game& game = fuzzplay::FuzzGame(folder);
    WritePart(folder, "sys/stat0002.dat", data, size, 0, kStatBytes);
    WritePart(folder, "sys/item0003.dat", data, size, kStatBytes, kItemBytes);
    WritePart(folder, "sys/magi0001.dat", data, size, kStatBytes + kItemBytes, size);

    MapSceneEntity& world = *game.mapScene;
    world.ResetForNewGame();
    fuzzplay::Rolls().next = 0;
    GameTables& t = world.GetTables();
    BuildExpTable(t.expTable);
    fuzzfiles::Messages messages;
    CLoadFile files(game.system, game.mapScene);
    if (!LoadItemAndMagicRecords(files, *game.system, t)) std::abort();
    if (!game.LoadBaseStats() || !game.RecalcCharacters()) std::abort();
    if (!messages.held.Messages().empty()) std::abort();

    GameVariables& v = world.GetVariables();
    for (int id : v.partyOrder) v.absent[id] = 0;
    const Supplies s{FirstItem(t, kUseRestoreMpOne), FirstItem(t, kUseHealOne),
                     FirstItem(t, kUseHealParty), FirstSpell(t, kMagicPowerUp),
                     FirstSpell(t, kMagicHeal)};
    const int weapon = world.characters[v.partyOrder[0]].weapon;
    PlayBattle(game, s);

    std::vector<int> goods;
    for (int item : {s.mpItem, s.healItem, s.partyItem, weapon})
        if (item != 0 && std::find(goods.begin(), goods.end(), item) == goods.end())
            goods.push_back(item);
    if (!goods.empty()) SellAndBuy(game, goods);
    return 0;
}
