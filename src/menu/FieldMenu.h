// The field menu's commands, the flags it keeps between frames and the shared
// helpers of its pages. The pages are drawn and carried out by
// CMenuVqDX::UpdateFieldMenu; HandleFieldMenuInput moves their windows.
#pragma once
#include <cstdint>

#include "menu/CMenuVqDX.h"
#include "menu/WindowProtocol.h"

class RollSource;
struct CharacterRecord;
struct GameTables;
struct GameVariables;
struct MenuState;
struct ItemRecord;

// commandCursor values.
enum FieldCommand {
    kCommandItems = 0,
    kCommandMagic = 1,
    kCommandEquipment = 2,
    kCommandStatus = 3,
    kCommandOrder = 4,
    kCommandRow = 5,
    kCommandSettings = 6,
    kCommandQuit = 7,
    kCommandSave = 8,
    kCommandCount = 9,
};

constexpr int kItemListPositions = 303;
constexpr int kItemListRows = 29;
constexpr int kMagicListPositions = 120;
constexpr int kMagicListRows = 29;
constexpr int kEquipListPositions = 303;
constexpr int kEquipListRows = 19;
constexpr int kEquipSlots = 5;
constexpr int kSettingsRows = 11;
constexpr int kSaveRows = 8;
constexpr int kSaveColumns = 2;
constexpr int kQuitRows = 2;

constexpr int kActionUse = 0;
constexpr int kActionDiscardOne = 1;
constexpr int kActionDiscardAll = 2;
constexpr int kActionCount = 3;
constexpr int kDiscardNo = 0;
constexpr int kDiscardYes = 1;

constexpr uint32_t kTextWhite = 0xFFFFFFFF;
constexpr uint32_t kTextGrey = 0xFF9F9F9F;
constexpr uint32_t kTextHidden = 0x00FFFFFF;

// Program-wide, not saved and not reset by any reset of the world.
struct FieldMenuStatics {
    bool pulseFalling = false;
    bool firstPhase = false;   // repeat phase of the first cursor group
    bool secondPhase = false;  // of the second (rowCursor and targetCursor)
    bool memberOnce = false;   // the member window put its cursor on the first member
    bool targetOnce = false;   // the same for the target window
    int itemAllTargets = 0;    // the item target frames were last drawn over the party
    int quitPending = 0;       // quit chosen; the title comes at full black
    // The settings page's bars: screen, VSync, timer, frame skip and the pad
    // buttons of confirm, cancel, menu and page, as in force.
    int shownSettings[8] = {};
};
FieldMenuStatics& FieldMenu();

// Glyph text: each unit a 25 x 25 atlas cell, 20 pixels apart.
void DrawGlyphText(CMenuVqDX& view, const char16_t* units, int length, int x, int y,
                   uint32_t colour = kTextWhite);
// SystemTextTable line `line` as glyph text.
void DrawSystemLine(CMenuVqDX& view, int line, int x, int y);
// Number text: `count` units of `text` (0 past its end), 16 x 32 ASCII cells
// 10 pixels apart.
void DrawNumberText(CMenuVqDX& view, const char* text, int count, int x, int y,
                    uint32_t colour = kTextWhite);
void DrawNumberText(CMenuVqDX& view, const char16_t* text, int count, int x, int y,
                    uint32_t colour = kTextWhite);
// A cell of a sheet drawn at w x h.
void DrawSheetCell(CMenuVqDX& view, int slot, int srcX, int srcY, int srcW, int srcH, int x, int y,
                   int w, int h, uint32_t colour = kTextWhite);
// A 16 x 16 cell of the system sheet drawn at w x h.
void DrawSystemCell(CMenuVqDX& view, int srcX, int srcY, int x, int y, int w, int h,
                    uint32_t colour = kTextWhite);

// The member at a party position and whether he is present.
int MemberAt(const GameVariables& vars, int position);
bool IsPresentAt(const GameVariables& vars, int position);
// The inventory entry under the item cursor, and the magic under the magic
// cursor of the member at memberCursor (0 when none).
int ItemEntryIndex(const MenuState& m, const GameVariables& vars);
int ChosenMagicId(const MenuState& m, const GameVariables& vars, const GameTables& tables);
// The magic's kind can be chosen in the field and the caster can pay for it.
bool IsFieldMagicKind(int kind);
bool CanPayMagic(const CharacterRecord& caster, int mpCost, int enCost);
bool IsFieldItemUseType(int useType);
// The item record of inventory entry `index` (item 0 for an index outside it).
const ItemRecord& ItemAtEntry(const GameTables& tables, int index);
bool WindowInRange(int state, int low, int high);

// The pages, in the order of the frame.
void ConfirmDiscard(CMenuVqDX& view);
void DrawItemsPageWindows(CMenuVqDX& view);
void DrawItemActionWindows(CMenuVqDX& view);
void UseItem(CMenuVqDX& view, RollSource& dice);
void DrawItemsPageTexts(CMenuVqDX& view);
void DrawItemCounts(CMenuVqDX& view);
void DrawItemActionLabels(CMenuVqDX& view);

void DrawMagicPageWindows(CMenuVqDX& view);
void CastMagic(CMenuVqDX& view, RollSource& dice);
void DrawMagicPageTexts(CMenuVqDX& view);
void DrawMagicCosts(CMenuVqDX& view);

void DrawEquipmentPageWindows(CMenuVqDX& view);
void ChangeEquipment(CMenuVqDX& view);
void DrawEquipmentPageTexts(CMenuVqDX& view);
void DrawEquipmentPageValues(CMenuVqDX& view);
void DrawEquipmentAilments(CMenuVqDX& view);

void DrawStatusPageWindows(CMenuVqDX& view);
void DrawStatusPageTexts(CMenuVqDX& view);
void DrawStatusPageValues(CMenuVqDX& view);
void DrawStatusAilments(CMenuVqDX& view);

// False when the leader's sheet could not be reloaded after a swap.
bool SwapPartyOrder(CMenuVqDX& view);
void ToggleRow(CMenuVqDX& view);
void DrawQuitWindow(CMenuVqDX& view);
void RunQuitStep(CMenuVqDX& view);

// Every row applied and the page drawn, each frame the page is shown.
void ApplySettingsPage(CMenuVqDX& view);
void DrawSettingsPageTexts(CMenuVqDX& view);
void DrawSettingsPageValues(CMenuVqDX& view);
// False when the chosen slot could not be written (the box has been shown).
bool SaveToSlot(CMenuVqDX& view);

// The six lines of level, experience and pools, and the eleven values, of
// the equipment and status pages.
void DrawCharacterLines(CMenuVqDX& view, const CharacterRecord& c, int x, int y0);
void DrawCharacterValues(CMenuVqDX& view, const CharacterRecord& c, int x, int y);
void DrawAilmentIcons(CMenuVqDX& view, const CharacterRecord& c, int x, int y);
