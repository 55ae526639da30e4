// The equipment page: one member's numbers, statistics, ailments and five
// slots above the item list, and putting an item into a slot or taking it out.
#include <cstdio>

#include "app/System.h"
#include "data/CharacterStats.h"
#include "data/ItemUseType.h"
#include "data/MapSceneEntity.h"
#include "menu/CMenuVqDX.h"
#include "menu/FieldMenu.h"
#include "menu/Inventory.h"
#include "menu/ItemIcons.h"
#include "menu/WindowProtocol.h"

namespace {

constexpr int kPageX = 304;
constexpr int kPageW = 879;
constexpr int kTopH = 240;
constexpr int kMiddleY = 240;
constexpr int kMiddleH = 76;
constexpr int kListY = 316;
constexpr int kListH = 404;
constexpr int kSlotBarX = 888;
constexpr int kSlotBarY = 38;
constexpr int kSlotPitch = 40;
constexpr int kBarW = 272;
constexpr int kRowPitch = 20;
constexpr int kListBarX = 312;
constexpr int kListBarY = 324;
constexpr int kColumnPitch = 288;

constexpr int kNameX = 320;
constexpr int kNameY = 8;
constexpr int kFirstValueLabel = 45;
constexpr int kLastValueLabel = 55;
constexpr int kValueLabelX = 586;
constexpr int kValueLabelY = -894;
constexpr int kFirstSlotLabel = 56;
constexpr int kLastSlotLabel = 60;
constexpr int kSlotLabelX = 850;
constexpr int kSlotLabelY = -2224;
constexpr int kSlotIconX = 894;
constexpr int kSlotIconY = 39;
constexpr int kSlotNameX = 914;
constexpr int kSlotNameY = 36;
constexpr int kIconSize = 16;
constexpr int kListIconX = 318;
constexpr int kListIconY = 325;
constexpr int kListNameX = 338;
constexpr int kListNameY = 322;
constexpr int kCountX = 554;
constexpr int kCountY = 322;
constexpr int kCountUnits = 2;
constexpr int kShownEntries = kEquipListRows * kListColumns;
// Items with this id or a higher one show blanks in place of a count.
constexpr int kCountlessItems = 300;

constexpr int kLinesX = 362;
constexpr int kLinesY = 44;
constexpr int kValuesX = 706;
constexpr int kValuesY = 6;
constexpr int kAilmentsX = 358;
constexpr int kAilmentsY = 198;

// This character's weapon slot can be neither filled nor emptied on this page.
constexpr int kFixedWeaponCharacter = 6;

// Slot 0 is the weapon and slot s above it is armour[s - 1]. The result is a reference, so
// assigning to it changes the character's equipment; s must lie in 0..kEquipSlots - 1.
int& Slot(CharacterRecord& c, int s) {
    return s == 0 ? c.weapon : c.armour[s - 1];
}

// Resolves the party position under the cursor to a character and gathers what the page functions
// share. The members are references, so changes made through them reach the game data directly.
// Build it afresh in each call, since memberId is fixed at construction while the cursor can move.
struct Page {
    // Members are initialised in declaration order: m and v must stay ahead of memberId, and
    // memberId ahead of member, which is looked up with it.
    explicit Page(CMenuVqDX& view)
        : view(view),
          m(view.mapScene->menuState),
          v(view.mapScene->vars),
          t(view.mapScene->tables),
          memberId(MemberAt(v, m.memberCursor)),
          member(view.mapScene->characters[memberId]),
          present(IsPresentAt(v, m.memberCursor)) {}
    CMenuVqDX& view;
    MenuState& m;
    GameVariables& v;
    GameTables& t;
    int memberId;
    CharacterRecord& member;
    bool present;

    bool Forbidden(const ItemRecord& item) const { return item.equipForbidden[memberId] == 1; }
    // Entries from the scroll position to the end of the inventory, at most one page. A list top
    // at or past the end gives 0 or less, and the drawing loops then do nothing.
    int ShownCount() const {
        const int n = t.inventoryCount - v.itemListTop;
        return n > kShownEntries ? kShownEntries : n;
    }
    const ItemRecord& Item(int id) const { return ItemRecordOf(t, id); }
};

}  // namespace

void DrawEquipmentPageWindows(CMenuVqDX& view) {
    Page p(view);
    MenuState& m = p.m;
    if (!p.present) return;
    // The three windows meet edge to edge: 0 + 240 = 240, 240 + 76 = 316 and 316 + 404 = 720.
    // Changing one height means moving the windows below it.
    view.DrawWindowGrowing(kPageX, 0, kPageW, kTopH, &m.pageOpen);
    view.DrawWindowGrowing(kPageX, kMiddleY, kPageW, kMiddleH, &m.pageOpen);
    view.DrawWindowGrowing(kPageX, kListY, kPageW, kListH, &m.pageOpen);
    view.DrawCursorFrame(kSlotBarX, kSlotBarY + kSlotPitch * m.rowCursor, kBarW, kRowPitch,
                         &m.pageOpen);
    // Grows with targetOpen, not pageOpen, so the list cursor follows the item selection while the
    // slot cursor follows the page.
    view.DrawCursorFrame(kListBarX + kColumnPitch * m.targetColumn,
                         kListBarY + kRowPitch * m.targetCursor, kBarW, kRowPitch, &m.targetOpen);
}

// Puts the selected item into the selected slot, or empties the slot when the selected entry has
// use type 0. A piece that is replaced or taken off goes back to the inventory.
void ChangeEquipment(CMenuVqDX& view) {
    Page p(view);
    MenuState& m = p.m;
    InputWords& in = view.system->input;
    // UpdateFieldMenu calls this whichever page is open, so these tests confine it to the
    // equipment page. TakeConfirm stands last so that it is not called, and no press is taken,
    // unless the other conditions hold.
    if (m.targetWindow == kWindowActive && m.memberWindow == kWindowActive &&
        m.pageWindow == kWindowActive && m.commandCursor == kCommandEquipment && p.present &&
        TakeConfirm(in)) {
        const int s = m.rowCursor;
        // Turns cursor row and column into an inventory index, counting along each row from the
        // scroll position. It mirrors the % and / by kListColumns in the drawing loops and must
        // change with them.
        const int f = kListColumns * m.targetCursor + p.v.itemListTop + m.targetColumn;
        if (s >= 0 && s < kEquipSlots && f >= 0 && f < kInventoryCapacity &&
            !(s == 0 && p.memberId == kFixedWeaponCharacter)) {
            int& slot = Slot(p.member, s);
            // Copied because slot is a reference and is overwritten below.
            const int old = slot;
            const int sel = p.t.inventory[f].itemId;
            const ItemRecord& item = p.Item(sel);
            // An emptied entry (count 0) shows as a blank cell: there is nothing to take.
            const bool takeable = p.t.itemCounts[f] != 0;
            if (item.useType == 0 && old != 0) {
                AddToInventory(p.t, old);
                // Cleared after the old piece has been handed back; with the slot already empty
                // this branch is not entered.
                slot = 0;
            } else if (item.useType == kUseWeapon + s && !p.Forbidden(item) && takeable) {
                // Use types run in slot order from kUseWeapon, so slot 2 accepts just kUseWeapon +
                // 2. The new id was saved in sel before the inventory is touched here.
                if (old != 0) AddToInventory(p.t, old);
                if (p.t.itemCounts[f] >= 1) --p.t.itemCounts[f];
                slot = sel;
                // Taking the last one drops the entry: a count of 1 falls to 0 and is removed,
                // while 3 falls to 2 and stays.
                if (p.t.itemCounts[f] == 0) RemoveInventoryEntry(p.t, f);
            }
        }
    }
    ReleaseConfirmLatch(in);
}

void DrawEquipmentPageTexts(CMenuVqDX& view) {
    Page p(view);
    const CharacterNameTable& names = p.t.characterNames;
    DrawGlyphText(view, names.Row(p.memberId), names.lengths[p.memberId], kNameX, kNameY);
    for (int line = kFirstValueLabel; line <= kLastValueLabel; ++line)
        DrawSystemLine(view, line, kValueLabelX, kRowPitch * line + kValueLabelY);
    for (int line = kFirstSlotLabel; line <= kLastSlotLabel; ++line)
        DrawSystemLine(view, line, kSlotLabelX, kSlotPitch * line + kSlotLabelY);
    for (int s = 0; s < kEquipSlots; ++s) {
        // An empty slot holds 0 and is drawn like the others, from item record 0 and its name.
        const int id = Slot(p.member, s);
        const ItemRecord& item = p.Item(id);
        DrawSystemCell(view, ItemIconSourceX(item.useType, item.weaponSubType), kItemIconSourceY,
                       kSlotIconX, kSlotIconY + kSlotPitch * s, kIconSize, kIconSize);
        DrawGlyphText(view, p.t.itemNames.Row(id), p.t.itemNames.lengths[id], kSlotNameX,
                      kSlotNameY + kSlotPitch * s);
    }
    const int n = p.ShownCount();
    for (int i = 0; i < n; ++i) {
        const int l = p.v.itemListTop + i;
        const int id = p.t.inventory[l].itemId;
        const ItemRecord& item = p.Item(id);
        const int column = i % kListColumns, row = i / kListColumns;
        // The count is tested first, so an emptied entry stays hidden even if this member may not
        // equip the item.
        const uint32_t colour = p.t.itemCounts[l] == 0 ? kTextHidden
                                : p.Forbidden(item)    ? kTextGrey
                                                       : kTextWhite;
        DrawSystemCell(view, ItemIconSourceX(item.useType, item.weaponSubType), kItemIconSourceY,
                       kListIconX + kColumnPitch * column, kListIconY + kRowPitch * row, kIconSize,
                       kIconSize, colour);
        DrawGlyphText(view, p.t.itemNames.Row(id), p.t.itemNames.lengths[id],
                      kListNameX + kColumnPitch * column, kListNameY + kRowPitch * row, colour);
    }
    view.DrawDescription(1, 0, 0);
}

void DrawEquipmentPageValues(CMenuVqDX& view) {
    Page p(view);
    DrawCharacterLines(view, p.member, kLinesX, kLinesY);
    // Must precede the drawing of the values, so that they reflect what ChangeEquipment put into
    // the slots earlier in the frame.
    DeriveAttackDefence(p.member, p.t);
    DrawCharacterValues(view, p.member, kValuesX, kValuesY);
    const int n = p.ShownCount();
    for (int i = 0; i < n; ++i) {
        const int l = p.v.itemListTop + i;
        const int id = p.t.inventory[l].itemId;
        char text[kHudLineUnits] = {};
        // Two blanks fill the same two units as a count: id 299 with 5 held gives " 5", id 300
        // gives spaces.
        if (id >= kCountlessItems)
            std::snprintf(text, sizeof text, "  ");
        else
            std::snprintf(text, sizeof text, "%2d", p.t.itemCounts[l]);
        DrawNumberText(view, text, kCountUnits, kCountX + kColumnPitch * (i % kListColumns),
                       kCountY + kRowPitch * (i / kListColumns),
                       p.Forbidden(p.Item(id)) ? kTextGrey : kTextWhite);
    }
}

// Kept apart from the values because UpdateFieldMenu queues these icons after the page's texts and
// numbers.
void DrawEquipmentAilments(CMenuVqDX& view) {
    Page p(view);
    if (p.present) DrawAilmentIcons(view, p.member, kAilmentsX, kAilmentsY);
}
