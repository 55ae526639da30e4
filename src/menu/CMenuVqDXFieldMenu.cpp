// The field menu's frame: the command window and party panel, the pages and
// their actions, the upkeep of the party, inventory and learned magic, and
// the texts once the command window is fully open.
#include <cstdio>
#include <memory>

#include "app/Game.h"
#include "app/RollSource.h"
#include "app/System.h"
#include "data/MapSceneEntity.h"
#include "menu/CMenuVqDX.h"
#include "menu/FieldMenu.h"
#include "menu/Inventory.h"
#include "menu/PartyUpkeep.h"
#include "menu/WindowProtocol.h"

namespace {

constexpr int kCommandX = 16;
constexpr int kCommandW = 176;
constexpr int kCommandH = 204;
constexpr int kPanelY = 204;
constexpr int kPanelH = 516;
constexpr int kCommandBarX = 24;
constexpr int kCommandBarY = 10;
constexpr int kCommandBarW = 158;
constexpr int kRowPitch = 20;
constexpr int kMemberBarY = 214;
// 88 high at a pitch of 96 leaves 8 pixels between neighbouring member bars.
constexpr int kMemberBarH = 88;
constexpr int kMemberPitch = 96;

constexpr int kFirstCommandLine = 1;
constexpr int kCommandLabelX = 52;
// Offset for line numbers that start at 1: the first label lands at 20 * 1 - 12 = 8.
constexpr int kCommandLabelY = -12;
constexpr int kGoldLabelLine = 11;
constexpr int kGoldLabelX = 144;
constexpr int kGoldY = 692;
constexpr int kGoldX = 62;
constexpr int kGoldUnits = 8;
constexpr int kNameX = 34;
constexpr int kNameY = 216;
constexpr int kGlyphAdvance = 20;
constexpr int kHudX = 34;
constexpr int kHudY = 236;
// Two label letters, a space, five digits, a slash and five digits: 2 + 1 + 5 + 1 + 5 = 14.
constexpr int kHudUnits = 14;

// Writes the whole row, so nothing of an older text remains behind the new one. 120 of 300 becomes
// "HP   120/  300". The cast to unsigned char keeps a byte above 127 from being sign-extended into
// a different code unit.
void FormatHudLine(char16_t* line, const char* label, int current, int maximum) {
    char text[kHudLineUnits] = {};
    std::snprintf(text, sizeof text, "%s %5d/%5d", label, current, maximum);
    for (int k = 0; k < kHudLineUnits; ++k) line[k] = static_cast<unsigned char>(text[k]);
}

// Spaces over the 14 units that get drawn, so an absent member's line shows nothing.
void BlankHudLine(char16_t* line) {
    for (int k = 0; k < kHudLineUnits; ++k) line[k] = k < kHudUnits ? u' ' : u'\0';
}

}  // namespace

// Draws the windows first, then applies the actions, then tidies the data, and draws texts last so
// that they show the result. Returns 0 when SwapPartyOrder or SaveToSlot reports false, which
// skips the rest of the frame including actions, upkeep and texts; otherwise 1.
int CMenuVqDX::UpdateFieldMenu() {
    MenuState& m = mapScene->menuState;
    GameVariables& v = mapScene->vars;
    GameTables& t = mapScene->tables;
    StepPulse(v.menuPulse, FieldMenu().pulseFalling);
    ReleaseConfirmLatch(system->input);

    ConfirmDiscard(*this);

    DrawWindowGrowing(kCommandX, 0, kCommandW, kCommandH, &m.topOpen);
    DrawCursorFrame(kCommandBarX, kCommandBarY + kRowPitch * m.commandCursor, kCommandBarW,
                    kRowPitch, &m.topOpen);
    DrawWindowGrowing(kCommandX, kPanelY, kCommandW, kPanelH, &m.topOpen);

    // memberWindow serves three uses, told apart by the command row: the row toggle, the quit
    // window and the plain member cursor.
    if (IsWindowShown(m.memberWindow)) {
        if (m.commandCursor == kCommandRow)
            ToggleRow(*this);
        else if (m.commandCursor == kCommandQuit)
            DrawQuitWindow(*this);
        else
            DrawCursorFrame(kCommandBarX, kMemberBarY + kMemberPitch * m.memberCursor, kCommandBarW,
                            kMemberBarH, &m.memberOpen);
    }

    if (IsWindowShown(m.pageWindow)) {
        switch (m.commandCursor) {
            case kCommandItems:
                DrawItemsPageWindows(*this);
                break;
            case kCommandMagic:
                DrawMagicPageWindows(*this);
                break;
            case kCommandEquipment:
                DrawEquipmentPageWindows(*this);
                break;
            case kCommandStatus:
                DrawStatusPageWindows(*this);
                break;
            case kCommandOrder:
                if (!SwapPartyOrder(*this)) return 0;
                break;
            case kCommandSettings:
                ApplySettingsPage(*this);
                break;
            case kCommandSave:
                if (!SaveToSlot(*this)) return 0;
                break;
            default:
                break;
        }
    }

    DrawItemActionWindows(*this);

    // One source per call, shared by item use and magic and freed on every return after this
    // point.
    const std::unique_ptr<RollSource> dice = theGame->NewRolls();
    UseItem(*this, *dice);
    {
        // Looked up after UseItem, so an entry whose count has reached 0 goes in the same frame.
        // The index can fall outside the inventory, hence the range test, and entries with id 0
        // are already blank.
        const int i = ItemEntryIndex(m, v);
        if (i >= 0 && i < kInventoryCapacity && t.itemCounts[i] == 0 && t.inventory[i].itemId != 0)
            RemoveInventoryEntry(t, i);
    }
    CastMagic(*this, *dice);
    ChangeEquipment(*this);

    // Sorting has to wait until the actions are done: they find their entry by cursor position,
    // and a sort in between could put another item under the cursor.
    SortInventoryById(t);
    for (int c = 0; c < kCharacterCount; ++c) SortLearnedMagic(t, c);
    // Upkeep and caps come before the texts, so the numbers below already include this frame's
    // items, magic and equipment.
    UpkeepParty(*mapScene);
    ApplyCaps(*mapScene);

    // The actions and upkeep above run even while the window is still growing; just the texts wait
    // for its full size.
    if (m.topOpen < kOpenSteps) return 1;
    for (int line = kFirstCommandLine; line < kFirstCommandLine + kCommandCount; ++line)
        DrawSystemLine(*this, line, kCommandLabelX, kRowPitch * line + kCommandLabelY);
    DrawSystemLine(*this, kGoldLabelLine, kGoldLabelX, kGoldY);
    DrawItemActionLabels(*this);

    // Clamped so that a larger partyCount cannot lead the loops past the party slots.
    const int party = v.partyCount < kPartySlotCount ? v.partyCount : kPartySlotCount;
    const CharacterNameTable& names = t.characterNames;
    for (int p = 0; p < party; ++p) {
        if (!IsPresentAt(v, p)) continue;
        const int c = MemberAt(v, p);
        if (names.lengths[c] <= 0) continue;
        // backRow shifts the name to the right: 0 draws it at 34, 1 at 34 + 20 = 54.
        DrawGlyphText(*this, names.Row(c), names.lengths[c],
                      kNameX + kGlyphAdvance * mapScene->characters[c].backRow,
                      kNameY + kMemberPitch * p);
    }

    const bool pageTexts = m.pageOpen >= kOpenSteps;
    if (pageTexts) {
        switch (m.commandCursor) {
            case kCommandItems:
                DrawItemsPageTexts(*this);
                break;
            case kCommandMagic:
                DrawMagicPageTexts(*this);
                break;
            case kCommandEquipment:
                DrawEquipmentPageTexts(*this);
                break;
            case kCommandStatus:
                DrawStatusPageTexts(*this);
                break;
            case kCommandSettings:
                DrawSettingsPageTexts(*this);
                break;
            case kCommandSave:
                DrawSaveSlotContents();
                break;
            default:
                break;
        }
    }
    // Stands outside the page switch because the quit window belongs to memberWindow and does not
    // wait for pageOpen.
    if (m.commandCursor == kCommandQuit) RunQuitStep(*this);

    for (int p = 0; p < party; ++p) {
        const int c = MemberAt(v, p);
        const CharacterRecord& r = mapScene->characters[c];
        // Rows are chosen by character, not party position: character 2 owns rows 3 * 2 + 1 = 7 to
        // 9, for HP, EN and MP. The blanking loop steps through them as one block, which needs
        // rows of exactly kHudLineUnits.
        char16_t* lines = v.HudLines[3 * c + 1];
        if (!IsPresentAt(v, p)) {
            for (int k = 0; k < 3; ++k) BlankHudLine(lines + kHudLineUnits * k);
            continue;
        }
        FormatHudLine(v.HudLines[3 * c + 1], "HP", r.hp, r.maxHp);
        FormatHudLine(v.HudLines[3 * c + 2], "EN", r.en, r.maxEn);
        FormatHudLine(v.HudLines[3 * c + 3], "MP", r.mp, r.maxMp);
    }
    for (int p = 0; p < party; ++p) {
        const int c = MemberAt(v, p);
        // Absent members are drawn too; their lines were blanked in the pass above.
        for (int k = 0; k < 3; ++k)
            DrawNumberText(*this, v.HudLines[3 * c + 1 + k], kHudUnits, kHudX,
                           kHudY + kRowPitch * k + kMemberPitch * p);
    }

    // A second switch over the same rows, so that the page's numbers are queued after its texts
    // and the party lines.
    if (pageTexts) {
        switch (m.commandCursor) {
            case kCommandItems:
                DrawItemCounts(*this);
                break;
            case kCommandMagic:
                DrawMagicCosts(*this);
                break;
            case kCommandEquipment:
                DrawEquipmentPageValues(*this);
                break;
            case kCommandStatus:
                DrawStatusPageValues(*this);
                break;
            case kCommandSettings:
                DrawSettingsPageValues(*this);
                break;
            case kCommandSave:
                DrawSaveSlotTimes();
                break;
            default:
                break;
        }
    }

    char gold[kHudLineUnits] = {};
    // Padded to kGoldUnits, which keeps the last digit in place: 1500 becomes four spaces and
    // "1500".
    std::snprintf(gold, sizeof gold, "%8d", v.gold);
    DrawNumberText(*this, gold, kGoldUnits, kGoldX, kGoldY);

    if (pageTexts && m.commandCursor == kCommandEquipment) DrawEquipmentAilments(*this);
    if (pageTexts && m.commandCursor == kCommandStatus) DrawStatusAilments(*this);
    return 1;
}
