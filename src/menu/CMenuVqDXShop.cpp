// The shop's deals and drawing: the inventory kept in order by id, the
// refusals that hold the answer on no, buying one or ten (ten for the price of
// nine), selling one or all, and every window, list and number on screen.
#include <cstddef>
#include <cstdio>

#include "app/System.h"
#include "audio/CXa2.h"
#include "data/MapSceneEntity.h"
#include "data/SaturatingAdd.h"
#include "menu/CMenuVqDX.h"
#include "menu/Inventory.h"
#include "menu/InventoryOrder.h"
#include "menu/ItemIcons.h"
#include "menu/Shop.h"
#include "menu/WindowProtocol.h"
#include "render/CDx_Gr.h"
#include "render/SpriteRecord.h"
#include "render/TextureSlots.h"

namespace {

// Runs one frame of the shop, both its deals and its picture. UpdateShop sorts the inventory,
// works out the deal under the cursors, settles a confirm press, and then draws windows, lists and
// numbers. WorkOutDeal only reads the scene, and CarryOut is where gold changes hands. The cursors
// and window counters in MenuState and the phase in GameVariables are shared with the code that
// handles movement. The selection helpers turn those cursors into an entry or item, and
// ShopPainter turns text into sprites.
constexpr int kBuyOne = 0;  // quantityCursor
constexpr int kAnswerYes = 1;
constexpr int kCarryLimit = 99;
constexpr int kTen = 10;
constexpr int kTenCosts = 9;  // ten for the price of nine
constexpr int kNotSellable = 2;
constexpr int kSellable = 1;
constexpr int kFirstEquipment = 14;  // use types 14..18: equipment slots 0..4
constexpr int kLastEquipment = 18;
constexpr int kFirstUncounted = 300;  // item ids from here on show no count

constexpr int kListPage = 66;
constexpr int kPartyStride = 176;

// System text lines.
constexpr int kGoldCaption = 11;
constexpr int kBuyLine = 13;
constexpr int kSellLine = 14;
constexpr int kNoLine = 15;
constexpr int kYesLine = 16;
constexpr int kQuestionLine = 17;
constexpr int kUnsellableLine = 18;
constexpr int kNoGoldLine = 19;
constexpr int kCarryLine = 20;
constexpr int kNoMark = 23;
constexpr int kStrongerMark = 24;
constexpr int kWeakerMark = 25;
constexpr int kSameMark = 26;
constexpr int kEquippedMark = 27;

constexpr int kGlyphAdvance = 20;
constexpr int kAsciiW = 16;
constexpr int kAsciiH = 32;
constexpr int kAsciiAdvance = 10;
constexpr int kNumberUnits = 128;
constexpr uint32_t kWhite = 0xFFFFFFFF;
// White with the top byte cleared: the sprite is still added but is fully transparent.
constexpr uint32_t kHidden = 0x00FFFFFF;
constexpr uint32_t kGrey = 0xFF9F9F9F;

// An id outside the table gives an empty record, so callers can read price, power or use type
// without a check of their own.
const ItemRecord& Item(const GameTables& t, int id) {
    static const ItemRecord none{};
    return id >= 0 && id < kItemRecordCapacity ? t.items[id] : none;
}

bool InEntries(int e) {
    return e >= 0 && e < kInventoryCapacity;
}

bool IsEquipment(const ItemRecord& item) {
    return item.useType >= kFirstEquipment && item.useType <= kLastEquipment;
}

// The position must lie inside partyOrder. The character is written only when the result is true.
bool PresentMember(const GameVariables& v, int position, int* character) {
    const int c = v.partyOrder[position];
    if (c < 0 || c >= kCharacterCount || v.absent[c] != 0) return false;
    *character = c;
    return true;
}

// What one deal would cost or pay, and whether the shop refuses it.
struct Deal {
    bool buying;
    bool ten;   // buying ten, or selling all
    int item;   // goods item, or the selected entry's item
    int entry;  // the found entry when buying, the selected one when selling; -1 none
    int count;  // that entry's count, 0 without one
    int cost;   // gold taken when buying
    int pays;   // gold given when selling
    bool carryRefused;
    bool goldRefused;
    bool sellRefused;

    // One refusal is enough. UpdateShop uses this to hold the answer on no, and to hide the cost.
    bool Refused() const { return carryRefused || goldRefused || sellRefused; }
};

// Reads the scene without changing it, so it can be run again after a trade to get the new
// figures.
Deal WorkOutDeal(const MapSceneEntity& world) {
    const GameTables& t = world.tables;
    const GameVariables& v = world.vars;
    const MenuState& m = world.menuState;
    Deal d{};
    d.buying = m.buySellCursor == kShopBuy;
    d.ten = m.quantityCursor != kBuyOne;
    if (d.buying) {
        d.item = ShopSelectedGoods(world);
        // A negative entry means the item is not held yet. The count then stays 0 and the carry
        // limit does not apply.
        d.entry = FindInventoryEntry(t, d.item);
        d.count = d.entry >= 0 ? t.itemCounts[d.entry] : 0;
        const int price = Item(t, d.item).price;
        // At a price of 50, one costs 50 and ten cost 450.
        d.cost = d.ten ? kTenCosts * price : price;
        // Chests and drops can leave more than the limit on an entry; the field
        // menu cuts it back to the limit, so a purchase there would buy nothing.
        const int room = d.ten ? kCarryLimit - kTen : kCarryLimit - 1;
        // The limit applies to the count after the purchase: 89 held still allows ten more, 90
        // does not, and a single one is allowed up to 98.
        d.carryRefused = d.entry >= 0 && d.count > room;
        // Gold equal to the cost is enough.
        d.goldRefused = v.gold < d.cost;
    } else {
        d.entry = ShopSelectedEntry(world);
        // An entry outside the inventory falls back to item 0 with a count of 0, which pays
        // nothing.
        d.item = InEntries(d.entry) ? t.inventory[d.entry].itemId : 0;
        d.count = InEntries(d.entry) ? t.itemCounts[d.entry] : 0;
        // Selling all multiplies before halving: three at 25 pay 75 / 2 = 37, while a single one
        // pays 12.
        const int price = Item(t, d.item).price;
        // A sale pays only for what it takes: nothing for an empty entry.
        if (d.count > 0) d.pays = d.ten ? d.count * price / 2 : price / 2;
        d.sellRefused = Item(t, d.item).sellLock == kNotSellable;
    }
    return d;
}

// Buying adds to the entry already held or appends one; selling takes from the
// selected entry and removes it once it is empty.
void CarryOut(GameTables& t, GameVariables& v, const Deal& d) {
    // Does not test the refusals itself. UpdateShop keeps a refused deal from getting here. The
    // amount matters only when buying.
    const int amount = d.ten ? kTen : 1;
    if (d.buying) {
        // The gold is taken only after the items have been added, so a failed addition costs
        // nothing.
        if (!AddToInventory(t, d.item, amount)) return;
        v.gold -= d.cost;
        return;
    }
    if (!InEntries(d.entry)) return;
    // A reference into the counts, so the new count is stored at once. Nothing may use it after
    // the entry has been removed below.
    int& count = t.itemCounts[d.entry];
    if (count > 0) {
        v.gold = SaturatingAdd(v.gold, d.pays);
        count = d.ten ? 0 : count - 1;
    }
    // Tested apart from the sale, so an entry that was already at 0 is cleared out too. Entries
    // whose item has use type 0 are kept.
    if (count == 0 && Item(t, t.inventory[d.entry].itemId).useType != 0)
        RemoveInventoryEntry(t, d.entry);
}

}  // namespace

// Scroll position plus the place in the grid, counted row by row. The result is not limited to the
// inventory, so check it with InEntries before indexing.
int ShopSelectedEntry(const MapSceneEntity& world) {
    const MenuState& m = world.menuState;
    return world.vars.itemListTop + kListColumns * m.targetCursor + m.targetColumn;
}

// Gives -1 for a cell outside the inventory and for an item with use type 0. UpdateShop then
// leaves out the selling question's window.
int ShopSelectedItem(const MapSceneEntity& world) {
    const int e = ShopSelectedEntry(world);
    if (!InEntries(e)) return -1;
    const int item = world.tables.inventory[e].itemId;
    return Item(world.tables, item).useType != 0 ? item : -1;
}

// A cursor outside the goods list gives item 0.
int ShopSelectedGoods(const MapSceneEntity& world) {
    const int row = world.menuState.targetCursor;
    return row >= 0 && row < kShopGoodsCapacity ? world.vars.ShopGoods[row] : 0;
}

namespace {

// Text of the shop: stored lines as atlas glyphs, numbers as ASCII cells.
class ShopPainter {
  public:
    // Keeps references into the view and its scene, so a painter must not outlive them. UpdateShop
    // makes one each frame.
    explicit ShopPainter(CMenuVqDX& view)
        : view_(view), gr_(*view.graphics), t_(view.mapScene->tables) {}

    void Line(int line, int x, int y, uint32_t colour = kWhite) {
        Glyphs(t_.systemText.Row(line), t_.systemText.lengths[line], SystemTextTable::kRowUnits, x,
               y, colour);
    }
    // Ids outside the name table draw nothing.
    void ItemName(int item, int x, int y, uint32_t colour) {
        if (item < 0 || item >= ItemNameTable::kRows) return;
        Glyphs(t_.itemNames.Row(item), t_.itemNames.lengths[item], ItemNameTable::kRowUnits, x, y,
               colour);
    }
    // The character must be valid. The callers get it from PresentMember.
    void CharacterName(int c, int x, int y, uint32_t colour) {
        Glyphs(t_.characterNames.Row(c), t_.characterNames.lengths[c],
               CharacterNameTable::kRowUnits, x, y, colour);
    }
    void Icon(int item, int x, int y, uint32_t colour) {
        const ItemRecord& r = Item(t_, item);
        Put(x, y, kItemIconSize, kItemIconSize, ItemIconSourceX(r.useType, r.weaponSubType),
            kItemIconSourceY, kItemIconSize, kItemIconSize, texslot::kSystemSheetSlot, colour);
    }
    // `units` cells of the formatted text, zeros past its end.
    void Number(const char* format, int value, int units, int x, int y) {
        // The zeroed buffer lets short text be followed by empty cells. units must not exceed
        // kNumberUnits.
        char buffer[kNumberUnits] = {};
        std::snprintf(buffer, sizeof buffer, format, value);
        Ascii(buffer, units, x, y);
    }
    void Ascii(const char* text, int units, int x, int y) {
        bool ended = false;
        for (int k = 0; k < units; ++k) {
            // Once the terminator is met, the rest of the cells use code 0 and the text is not
            // read any further, so units may be larger than the text.
            ended = ended || text[k] == 0;
            const unsigned u = ended ? 0u : static_cast<unsigned char>(text[k]);
            // 'A' is 65, so column 1 and row 4 of the atlas, at source 16, 128.
            Put(x + kAsciiAdvance * k, y, kAsciiW, kAsciiH, kAsciiW * (u % 16),
                kAsciiH * ((u / 16) % 16), kAsciiW, kAsciiH, texslot::kAsciiPlainSlot, kWhite);
        }
    }

  private:
    void Glyphs(const char16_t* row, int length, int rowUnits, int x, int y, uint32_t colour) {
        // Stops at the stored length or at the width of the row, whichever comes first, so a
        // length that is too large does not run on into the next row.
        for (int k = 0; k < length && k < rowUnits; ++k) {
            GlyphCell cell{row[k], 0, 0, 0};
            view_.LocateGlyph(&cell);
            Put(x + kGlyphAdvance * k, y, kGlyphCellPixels, kGlyphCellPixels, cell.srcX, cell.srcY,
                kGlyphCellPixels, kGlyphCellPixels, cell.slot, colour);
        }
    }
    void Put(int x, int y, int w, int h, int srcX, int srcY, int srcW, int srcH, int slot,
             uint32_t colour) {
        SpriteRecord s = PlainSprite(x, y, w, h, srcX, srcY, srcW, srcH, slot, colour);
        gr_.AddSprite(&s);
    }

    CMenuVqDX& view_;
    CDx_Gr& gr_;
    const GameTables& t_;
};

// The mark of a member for the goods item: how it compares with what the
// member wears in its slot.
int EquipmentMark(const GameTables& t, const CharacterRecord& member, int item) {
    const ItemRecord& goods = Item(t, item);
    if (!IsEquipment(goods)) return kNoMark;
    // Reads the record as a row of ints: the index of weapon plus the use type's distance from 14.
    // Use type 16 gives the second int after weapon, so the five equipment fields must stay next
    // to each other in use type order.
    const int worn =
        member.Ints()[offsetof(CharacterRecord, weapon) / 4 + goods.useType - kFirstEquipment];
    // Compared by id before power, so wearing this very item is not reported as merely equal.
    if (worn == item) return kEquippedMark;
    const int power = Item(t, worn).power;
    if (goods.power > power) return kStrongerMark;
    if (goods.power < power) return kWeakerMark;
    return kSameMark;
}

}  // namespace

// The order matters: the entry numbers are valid only after the sort, the press needs a worked-out
// deal, and the drawing shows the result of both. Returns 1 on every path.
int CMenuVqDX::UpdateShop() {
    GameTables& t = mapScene->GetTables();
    GameVariables& v = mapScene->GetVariables();
    MenuState& m = mapScene->GetMenuState();
    InputWords& in = system->GetInputWords();

    // Runs before the window test, so the inventory is put in order even while the shop is not
    // shown.
    SortInventoryById(t);
    if (!IsWindowShown(m.shopMainWindow)) return 1;

    StepPulse(v.menuPulse, shopPulseDown);

    Deal deal = WorkOutDeal(*mapScene);
    // This is what stops a refused deal: with the cursor forced to no, yes below is false and
    // CarryOut is not called.
    if (deal.Refused()) m.columnCursor = 0;

    // Comes before the press is tested, so a button that has been let go can count again.
    ReleaseConfirmLatch(in);
    if (v.shopPhase == ShopConfirm && (in.buttons & kConfirmButton) != 0 &&
        (in.buttonLatch & kConfirmButton) == 0) {
        const bool yes = m.columnCursor == kAnswerYes;
        if (yes) CarryOut(t, v, deal);
        if (yes || m.shopConfirmWindow == kWindowActive) {
            if (m.shopConfirmWindow == kWindowActive && sound) sound->PlaySe(kWindowSound);
            m.shopConfirmWindow = kWindowClosing;
            // Uses up the press, so holding confirm makes one trade and not one per frame.
            in.buttonLatch |= kConfirmButton;
        }
        // The trade has changed gold and counts, so the figures drawn below need a fresh deal.
        if (yes) deal = WorkOutDeal(*mapScene);
    }

    ShopPainter text(*this);
    const bool buying = m.buySellCursor == kShopBuy;
    // The lists wait until their window is fully open.
    const bool listed =
        (v.shopPhase == ShopConfirm || v.shopPhase == ShopList) && m.targetOpen >= kOpenSteps;
    const int selling = buying ? -1 : ShopSelectedItem(*mapScene);

    // Windows and cursor bars.
    if (m.topOpen > 0) {
        // Width and height grow with the counter: c = 4 gives 439 by 48, and c = 8 gives 879 by
        // 96.
        const int c = m.topOpen;
        DrawWindow(200, 24, 879 * c / 8, 12 * c);
        DrawWindow(200, 120, 879 * c / 8, 5 * c);
    }
    DrawCursorFrame(308 + 80 * m.buySellCursor, 130, 60, 20, &m.topOpen);
    if (IsWindowShown(m.shopQuantityWindow))
        DrawCursorFrame(558 + 80 * m.quantityCursor, 130, 40, 20, &m.memberOpen);
    if (IsWindowShown(m.shopConfirmWindow)) {
        const int c = m.pageOpen;
        if (buying) {
            DrawWindow(200, 554, 879 * c / 8, 5 * c);
            DrawCursorFrame(708 + 80 * m.columnCursor, 564, 80, 20, &m.pageOpen);
        } else if (selling >= 0) {
            DrawWindow(200, 620, 879 * c / 8, 5 * c);
            DrawCursorFrame(708 + 80 * m.columnCursor, 630, 80, 20, &m.pageOpen);
        }
    }
    if (IsWindowShown(m.shopListWindow)) {
        const int c = m.targetOpen;
        if (buying) {
            // 354 is not a multiple of 8, so it is multiplied first and divided last: c = 4 gives
            // 177.
            DrawWindow(200, 160, 879 * c / 8, 354 * c / 8);
            DrawCursorFrame(208, 170 + 20 * m.targetCursor, 863, 20, &m.targetOpen);
            DrawWindow(200, 514, 879 * c / 8, 5 * c);
        } else {
            DrawWindow(200, 160, 879 * c / 8, 460 * c / 8);
            DrawCursorFrame(208 + 288 * m.targetColumn, 170 + 20 * m.targetCursor, 272, 20,
                            &m.targetOpen);
        }
    }

    // The entries of the selling list's page, as many as the inventory has.
    int shown = 0;
    if (!buying) {
        // With 70 entries and the list scrolled to 6, 64 are shown, and with 100 from the top, 66.
        // The last cut keeps the page inside the arrays even if the count is too large.
        shown = t.inventoryCount - v.itemListTop;
        if (shown > kListPage) shown = kListPage;
        if (v.itemListTop + shown > kInventoryCapacity) shown = kInventoryCapacity - v.itemListTop;
    }
    auto pageEntry = [&](int k) { return v.itemListTop + k; };
    auto column = [](int k) { return 288 * (k % kListColumns); };
    auto row = [](int k) { return 20 * (k / kListColumns); };

    // Lists and the description.
    if (listed && !buying) {
        for (int k = 0; k < shown; ++k) {
            const int e = pageEntry(k);
            // An entry with none left keeps its cell but is drawn transparent.
            const uint32_t colour = t.itemCounts[e] == 0 ? kHidden : kWhite;
            text.Icon(t.inventory[e].itemId, 214 + column(k), 171 + row(k), colour);
            text.ItemName(t.inventory[e].itemId, 234 + column(k), 168 + row(k), colour);
        }
        DrawDescription(0, 0, 2);
    }
    const int goodsItem = ShopSelectedGoods(*mapScene);
    // Bounds the stored count by the array, since the loops below index ShopGoods with it.
    const int goodsCount =
        v.shopGoodsCount < kShopGoodsCapacity ? v.shopGoodsCount : kShopGoodsCapacity;
    if (listed && buying) {
        for (int k = 0; k < goodsCount; ++k) {
            text.Icon(v.ShopGoods[k], 278, 173 + 20 * k, kWhite);
            text.ItemName(v.ShopGoods[k], 298, 170 + 20 * k, kWhite);
        }
        const ItemRecord& goods = Item(t, goodsItem);
        for (int l = 0; l < kPartySlotCount && l < v.partyCount; ++l) {
            int c = 0;
            // An absent member is passed over, but the others keep the columns of their party
            // positions.
            if (!PresentMember(v, l, &c)) continue;
            // Only equipment can be barred. For other goods all the names stay white.
            const bool barred = IsEquipment(goods) && goods.equipForbidden[c] == 1;
            text.CharacterName(c, 216 + kPartyStride * l, 522, barred ? kGrey : kWhite);
        }
        DrawDescription(0, 0, 1);
    }

    // The windows above are drawn while they grow, but the remaining texts wait for the header to
    // be fully open.
    if (m.topOpen < kOpenSteps) return 1;

    text.Line(kGoldCaption, 878, 128);
    text.Line(kBuyLine, 313, 128);
    text.Line(kSellLine, 393, 128);

    const bool asking = v.shopPhase == ShopConfirm && m.pageOpen >= kOpenSteps;
    if (asking) {
        const int y = buying ? 562 : 628;
        text.Line(kNoLine, 718, y);
        text.Line(kYesLine, 808, y);
        if (!buying) {
            // The question appears only for items marked sellable. Other lock values apart from
            // kNotSellable get no line at all.
            const int lock = Item(t, deal.item).sellLock;
            if (lock == kSellable) text.Line(kQuestionLine, 358, y);
            if (lock == kNotSellable) text.Line(kUnsellableLine, 358, y);
        } else if (deal.carryRefused) {
            // Being unable to carry more is reported ahead of a lack of gold when both apply.
            text.Line(kCarryLine, 358, y);
        } else {
            text.Line(deal.goldRefused ? kNoGoldLine : kQuestionLine, 358, y);
        }
    }

    if (listed && buying) {
        for (int i = 0; i < kPartySlotCount && i < v.partyCount; ++i) {
            int c = 0;
            if (!PresentMember(v, i, &c)) continue;
            const ItemRecord& goods = Item(t, goodsItem);
            const int mark = EquipmentMark(t, mapScene->characters[c], goodsItem);
            // For goods that are not equipment, or that the member may not wear, the mark is drawn
            // transparent.
            const bool wearable = IsEquipment(goods) && goods.equipForbidden[c] != 1;
            text.Line(mark, 326 + kPartyStride * i, 522, wearable ? kWhite : kHidden);
        }
        for (int k = 0; k < goodsCount; ++k) {
            const int price = Item(t, v.ShopGoods[k]).price;
            // Uses the same nine-for-ten rule as WorkOutDeal. The two must be changed together, or
            // the list would show another price than the one taken.
            text.Number("%8d", m.quantityCursor == kBuyOne ? price : kTenCosts * price, 8, 798,
                        170 + 20 * k);
        }
    }

    if (v.shopPhase != ShopChooseMode && m.memberOpen >= kOpenSteps) {
        text.Ascii(" 1", 2, 563, 128);
        if (buying)
            text.Ascii("10", 2, 643, 128);
        else
            text.Ascii("ALL", 3, 643, 128);
    }

    // Drawn after the trade, so a deal made in this frame already shows in the gold.
    text.Number("%8d", v.gold, 8, 798, 128);

    if (asking) {
        if (!buying && Item(t, deal.item).sellLock == kSellable)
            text.Number("%8d", deal.pays, 8, 278, 628);
        // A refused purchase shows its reason and no cost.
        if (buying && !deal.Refused()) text.Number("%8d", deal.cost, 8, 278, 562);
    }

    if (listed && !buying) {
        for (int k = 0; k < shown; ++k) {
            const int e = pageEntry(k);
            // Two spaces take the place of the count, filling the same two cells.
            if (t.inventory[e].itemId >= kFirstUncounted)
                text.Ascii("  ", 2, 450 + column(k), 168 + row(k));
            else
                text.Number("%2d", t.itemCounts[e], 2, 450 + column(k), 168 + row(k));
        }
    }
    return 1;
}
