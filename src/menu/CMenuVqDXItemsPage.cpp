// The items page: the inventory list with icons, names and counts, the
// description under the cursor, use on one member or the party, and the
// discard of one or all.
#include <cstdio>

#include "app/System.h"
#include "audio/CXa2.h"
#include "data/MapSceneEntity.h"
#include "menu/CMenuVqDX.h"
#include "menu/FieldItemEffects.h"
#include "menu/FieldListPage.h"
#include "menu/FieldMenu.h"
#include "menu/Inventory.h"
#include "menu/ItemIcons.h"
#include "menu/WindowProtocol.h"

namespace {

using namespace fieldlist;

// Screen layout in pixels. The action bar and the yes or no bar share kActionPitch: action bars
// start at 347, 497 and 647, discard bars at 881 and 1031. The label positions further down are
// set by hand and must be moved along with them.
constexpr int kActionX = 304;
constexpr int kActionY = 680;
constexpr int kActionW = 527;
constexpr int kActionH = 40;
constexpr int kActionBarX = 347;
constexpr int kActionBarY = 690;
constexpr int kActionPitch = 150;
constexpr int kActionBarW = 120;
constexpr int kDiscardX = 831;
constexpr int kDiscardW = 351;
constexpr int kDiscardBarX = 881;
constexpr int kDiscardBarW = 80;

constexpr int kBoxX = 28;
constexpr int kBoxY = 218;
constexpr int kBoxW = 158;
constexpr int kBoxH = 88;
// Boxes are 88 high at a pitch of 96, which leaves 8 between them; party position 2 starts at 218
// + 192 = 410.
constexpr int kMemberPitch = 96;

constexpr int kIconX = 318;
constexpr int kIconY = 87;
constexpr int kIconSize = 16;
constexpr int kNameX = 338;
constexpr int kNameY = 84;
constexpr int kCountX = 554;
constexpr int kCountY = 83;
constexpr int kCountUnits = 2;
constexpr int kShownEntries = kItemListRows * kListColumns;
constexpr int kCountlessItems = 300;  // ids from here on show no count

constexpr int kLabelY = 688;
constexpr int kAnswerLines[] = {15, 16};
constexpr int kAnswerX[] = {891, 1051};
constexpr int kActionLines[] = {21, 22, 23};
constexpr int kActionLabelX[] = {387, 507, 657};

constexpr int kDiscardLocked = 2;
constexpr int kUseSound = 15;

// The entry under the cursor, looked up once at construction. Index and item record stay as found
// even if the function then changes the inventory, so a Page must be built anew for each call.
struct Page {
    explicit Page(CMenuVqDX& view)
        : view(view),
          m(view.mapScene->menuState),
          v(view.mapScene->vars),
          t(view.mapScene->tables),
          in(view.system->input),
          e(ItemEntryIndex(m, v)),
          item(ItemAtEntry(t, e)) {}
    CMenuVqDX& view;
    MenuState& m;
    GameVariables& v;
    GameTables& t;
    InputWords& in;
    int e;
    const ItemRecord& item;

    // Indexes without a check; code that changes a count tests Valid() first.
    int& Count() { return t.itemCounts[e]; }
    bool Valid() const { return e >= 0 && e < kInventoryCapacity; }
};

// Frames the member under the cursor, or each present member for a party item. The frames follow
// targetOpen, so they grow and shrink with the target window.
void DrawTargetBoxes(CMenuVqDX& view, bool wholeParty) {
    MenuState& m = view.mapScene->menuState;
    const GameVariables& v = view.mapScene->vars;
    if (!wholeParty) {
        view.DrawLargeCursorFrame(kBoxX, kBoxY + kMemberPitch * m.targetCursor, kBoxW, kBoxH,
                                  &m.targetOpen);
        return;
    }
    for (int p = 0; p < kPartySlotCount && p < v.partyCount; ++p)
        if (IsPresentAt(v, p))
            view.DrawLargeCursorFrame(kBoxX, kBoxY + kMemberPitch * p, kBoxW, kBoxH, &m.targetOpen);
}

void DrawActionWindow(CMenuVqDX& view) {
    MenuState& m = view.mapScene->menuState;
    view.DrawWindowGrowing(kActionX, kActionY, kActionW, kActionH, &m.actionOpen);
    view.DrawCursorFrame(kActionBarX + kActionPitch * m.actionCursor, kActionBarY, kActionBarW,
                         kRowPitch, &m.actionOpen);
}

}  // namespace

void DrawItemsPageWindows(CMenuVqDX& view) {
    MenuState& m = view.mapScene->menuState;
    view.DrawWindowGrowing(kPageX, 0, kPageW, kHeaderH, &m.pageOpen);
    view.DrawWindowGrowing(kPageX, kListY, kPageW, kListH, &m.pageOpen);
    view.DrawCursorFrame(kBarX + kColumnPitch * m.columnCursor, kBarY + kRowPitch * m.rowCursor,
                         kBarW, kRowPitch, &m.pageOpen);
}

// Carries out the answer to the discard question. Either answer closes the window; only yes
// touches the inventory.
void ConfirmDiscard(CMenuVqDX& view) {
    Page p(view);
    MenuState& m = p.m;
    if (m.commandCursor != kCommandItems || m.pageWindow != kWindowActive ||
        m.actionWindow != kWindowActive || m.targetWindow != 0 || !IsWindowShown(m.discardWindow))
        return;
    // Put back to no on each call before confirm is read, so a locked item cannot be thrown away
    // even if the cursor was just moved to yes.
    if (p.item.discardLock == kDiscardLocked) m.discardCursor = kDiscardNo;
    // Only the active window answers: a press while it closes would throw away
    // the entry that moved under the cursor.
    if (m.discardWindow == kWindowActive && TakeConfirm(p.in)) {
        if (m.discardCursor == kDiscardYes && p.Valid()) {
            // A reference into the count table, so it is read for the last time before the
            // removal. With 3 held, discarding one leaves 2 and the entry stays; discarding all
            // gives 0 and the entry goes.
            int& count = p.Count();
            if (m.actionCursor == kActionDiscardOne && count >= 1) --count;
            if (m.actionCursor == kActionDiscardAll) count = 0;
            if (count == 0 && p.t.inventory[p.e].itemId != 0) RemoveInventoryEntry(p.t, p.e);
        }
        view.sound->PlaySe(kWindowSound);
        // Only starts the closing. The field menu's input steps it on to its release, through
        // StepDiscardWindow or, if the entry is now empty, CloseUsedUpEntry.
        m.discardWindow = kWindowClosing;
    }
    ReleaseConfirmLatch(p.in);
}

void DrawItemActionWindows(CMenuVqDX& view) {
    Page p(view);
    MenuState& m = p.m;
    // An entry used up is left out here; UseItem draws its shrinking windows instead.
    if (m.commandCursor != kCommandItems || p.item.useType == 0 || m.pageWindow != kWindowActive)
        return;
    if (!IsWindowShown(m.actionWindow)) return;
    DrawActionWindow(view);
    if (m.actionWindow == kWindowActive && m.targetWindow == 0 && IsWindowShown(m.discardWindow)) {
        view.DrawWindowGrowing(kDiscardX, kActionY, kDiscardW, kActionH, &m.discardOpen);
        view.DrawCursorFrame(kDiscardBarX + kActionPitch * m.discardCursor, kActionBarY,
                             kDiscardBarW, kRowPitch, &m.discardOpen);
    }
}

// Draws the target boxes and applies the item on confirm. The dice are passed on only for use on a
// single member.
void UseItem(CMenuVqDX& view, RollSource& dice) {
    Page p(view);
    MenuState& m = p.m;
    FieldMenuStatics& s = FieldMenu();
    if (m.commandCursor != kCommandItems || m.pageWindow != kWindowActive) return;
    if (m.actionWindow == kWindowActive && m.actionCursor == kActionUse &&
        IsWindowShown(m.targetWindow) && IsFieldItemUseType(p.item.useType) && p.Valid()) {
        const int type = p.item.useType;
        // Kept in the statics because an emptied entry no longer tells its type, and the shrinking
        // boxes at the end still need to know whether they framed one member or all.
        s.itemAllTargets = type == kUseRestoreParty || type == kUseHealParty ? 1 : 0;
        DrawTargetBoxes(view, s.itemAllTargets == 1);
        const bool onOne = s.itemAllTargets == 0;
        // A party item ignores the cursor, so an absent member under it does not stop the use.
        const bool targetPresent = !onOne || IsPresentAt(p.v, m.targetCursor);
        // TakeConfirm stands last so that the press is taken only when the item can really be
        // used.
        if (targetPresent && p.Count() != 0 && m.targetWindow == kWindowActive &&
            TakeConfirm(p.in)) {
            const bool applied =
                onOne ? UseItemOnMember(view.mapScene->characters[MemberAt(p.v, m.targetCursor)],
                                        type, p.item.power, dice)
                      : UseItemOnParty(*view.mapScene, type, p.item.power);
            // An item that had no effect is not spent. Here only the count drops; an entry left at
            // 0 is refused by the count test above on a further confirm.
            if (applied && p.item.consumable == 1 && p.Count() >= 1) {
                --p.Count();
                view.sound->PlaySe(kUseSound);
            }
        }
        ReleaseConfirmLatch(p.in);
    }
    // The last of the item is gone: its windows shrink where they stood.
    if (m.discardWindow == 0 && p.item.useType == 0 && IsWindowShown(m.targetWindow) &&
        IsWindowShown(m.actionWindow)) {
        DrawTargetBoxes(view, s.itemAllTargets == 1);
        DrawActionWindow(view);
    }
}

// Draws icon and name for the visible part of the inventory, filling rows from left to right. If
// itemListTop lies at or past the end, n is not positive and nothing is listed.
void DrawItemsPageTexts(CMenuVqDX& view) {
    Page p(view);
    const int top = p.v.itemListTop;
    int n = p.t.inventoryCount - top;
    if (n > kShownEntries) n = kShownEntries;
    for (int i = 0; i < n; ++i) {
        const int l = top + i;
        const int column = i % kListColumns, row = i / kListColumns;
        const ItemRecord& item = ItemAtEntry(p.t, l);
        // An entry whose count is 0 is still drawn, but in the hidden colour.
        const uint32_t colour = p.t.itemCounts[l] != 0 ? kTextWhite : kTextHidden;
        DrawSystemCell(view, ItemIconSourceX(item.useType, item.weaponSubType), kItemIconSourceY,
                       kIconX + kColumnPitch * column, kIconY + kRowPitch * row, kIconSize,
                       kIconSize, colour);
        const int id = p.t.inventory[l].itemId;
        DrawGlyphText(view, p.t.itemNames.Row(id), p.t.itemNames.lengths[id],
                      kNameX + kColumnPitch * column, kNameY + kRowPitch * row, colour);
    }
    view.DrawDescription(0, 0, 0);
}

// Walks the same entries as DrawItemsPageTexts, so the limits and the row and column arithmetic
// must stay alike or counts would stand beside the wrong names.
void DrawItemCounts(CMenuVqDX& view) {
    Page p(view);
    const int top = p.v.itemListTop;
    int n = p.t.inventoryCount - top;
    if (n > kShownEntries) n = kShownEntries;
    for (int i = 0; i < n; ++i) {
        const int l = top + i;
        char text[kHudLineUnits] = {};
        // Two blanks keep the width of kCountUnits; a count of 7 likewise becomes a blank and the
        // digit.
        if (p.t.inventory[l].itemId >= kCountlessItems || p.t.itemCounts[l] == 0)
            std::snprintf(text, sizeof text, "  ");
        else
            std::snprintf(text, sizeof text, "%2d", p.t.itemCounts[l]);
        DrawNumberText(view, text, kCountUnits, kCountX + kColumnPitch * (i % kListColumns),
                       kCountY + kRowPitch * (i / kListColumns));
    }
}

void DrawItemActionLabels(CMenuVqDX& view) {
    Page p(view);
    MenuState& m = p.m;
    // Labels wait until the window has reached its full size, and disappear as soon as actionOpen
    // falls below kOpenSteps when it shrinks.
    if (m.commandCursor != kCommandItems || p.item.useType == 0 || m.pageWindow != kWindowActive ||
        !IsWindowShown(m.actionWindow) || m.actionOpen < kOpenSteps)
        return;
    if (m.actionWindow == kWindowActive && m.targetWindow == 0 && IsWindowShown(m.discardWindow) &&
        m.discardOpen >= kOpenSteps)
        for (int k = 0; k < 2; ++k) DrawSystemLine(view, kAnswerLines[k], kAnswerX[k], kLabelY);
    // kActionCount must not exceed the three entries of the line and position tables.
    for (int k = 0; k < kActionCount; ++k)
        DrawSystemLine(view, kActionLines[k], kActionLabelX[k], kLabelY);
}
