// The battle's item and magic lists: judging the entry chosen with confirm,
// the help window's states, the list cursor with paging, the sorting of the
// inventory and of every learned-magic list, the list window with its
// entries, and the write-back of the entry under the cursor into the
// member's action slot 0 (which the next frame's confirm judges).
#include <algorithm>
#include <cstdio>

#include "app/System.h"
#include "audio/CXa2.h"
#include "battle/BattleTerms.h"
#include "battle_scene/BattleStatics.h"
#include "battle_scene/CMenuVqDXBtl.h"
#include "data/BattleMenuWords.h"
#include "data/BattleSceneEntity.h"
#include "data/MapSceneEntity.h"
#include "menu/Inventory.h"
#include "menu/ItemIcons.h"
#include "menu/MagicIcons.h"
#include "menu/WindowProtocol.h"
#include "render/CSetVerTex.h"
#include "render/SpriteRecord.h"
#include "render/TextureSlots.h"

namespace {

// Bits of the direction word, where several may be set at once.
constexpr int kUp = 1;
constexpr int kDown = 2;
constexpr int kLeft = 4;
constexpr int kRight = 8;

// The two revive numbers belong to different scales: the first is compared with a magic record's
// kind, the second with an item record's use type.
constexpr int kMagicRevive = 11;
constexpr int kItemRevive = 12;
// Two digits are as much as the list has room for, since it draws a count in two glyphs.
constexpr int kCountCap = 99;
// This bound counts places in the inventory, while the one below is an item id. They are close in
// value but not interchangeable.
constexpr int kCappedCounts = 304;
constexpr int kFirstItemWithoutCount = 300;

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kGrey = 0xFF9F9F9F;
// Alpha zero, so a sprite in this colour is submitted but does not show.
constexpr uint32_t kHidden = 0x00FFFFFF;

// The help window ends where the list begins: 480 + 96 = 576. Three columns of 272 take 816 of the
// 832 pixels, and six rows of 20 take 120 of the 144.
constexpr int kListX = 448, kListY = 576, kListW = 832, kListH = 144;
constexpr int kHelpY = 480, kHelpH = 96;
constexpr int kCellStepX = 272, kRowStep = 20;
constexpr int kCursorX = 456, kCursorY = 586;
constexpr int kEntryX = 466, kEntryY = 584;
constexpr int kCountOffset = 236, kNameOffset = 20;

bool HelpShown(int state) {
    return state >= kWindowOpening && state <= kWindowReleased;
}

// Revives are refused while nobody is down, and aim at the side that is
// down when only one side is.
enum class ReviveAim { Nobody, Allies, Enemies, Both };
// Compares those still standing with the full number on each side. With 3 of 4 members and 5 of 5
// enemies standing the answer is Allies.
ReviveAim AimRevive(const GameVariables& v) {
    const bool membersDown = v.membersNotKo < v.partyCount;
    const bool enemiesDown = v.enemiesNotKo < v.enemySlotCount;
    if (!membersDown && !enemiesDown) return ReviveAim::Nobody;
    if (membersDown && !enemiesDown) return ReviveAim::Allies;
    // Nobody has been ruled out above, so with no member down it must be an enemy.
    if (!membersDown) return ReviveAim::Enemies;
    return ReviveAim::Both;
}

// Gives the target mode that a spell's record asks for. JudgeListEntry replaces it for a revive
// when only one side has fallen.
int MagicModeByTargetType(int targetType) {
    switch (targetType) {
        case 2:
        case 4:
        case 6:
        case 10:
            return kTargetOneAlly;
        case 3:
        case 5:
        case 8:
        case 11:
            return kTargetAllAllies;
        case 9:
        case 13:
            return kTargetAllEnemies;
        case 14:
            return kTargetEveryone;
        default:
            return kTargetOneEnemy;  // 7, 12 and anything else
    }
}

// An id outside the table gives null, and callers have to test for it before reading the record.
const MagicRecord* MagicOf(const GameTables& t, int id) {
    return id >= 0 && id < kMagicRecordCapacity ? &t.magic[id] : nullptr;
}
const ItemRecord* ItemOf(const GameTables& t, int id) {
    return id >= 0 && id < kItemRecordCapacity ? &t.items[id] : nullptr;
}

}  // namespace

// Turns the choosing member's party place into a character index, or -1 if either is out of range.
// Learned magic and its scroll position are kept by character, while the battlers are kept by
// party place.
int CMenuVqDXBtl::ListCharacter() const {
    const GameVariables& v = mapScene->GetVariables();
    const int m = battleScene->GetControl()->choosingMember;
    if (m < 0 || m >= kPartyCount) return -1;
    const int c = v.partyOrder[m];
    return c >= 0 && c < kCharacterCount ? c : -1;
}

// Returns a reference, so StepListCursor scrolls the stored position directly. Each character has
// a magic position of their own, items share one, and magic without a valid character falls back
// to the item position.
int& CMenuVqDXBtl::ListTop() {
    GameVariables& v = mapScene->GetVariables();
    const int c = ListCharacter();
    if (battlemenu::CommandCursor(mapScene->GetMenuState()) == kCommandMagic && c >= 0)
        return v.battleMagicListTop[c];
    return v.battleItemListTop;
}

// Judges action slot 0, not the cursor, so WriteBackListEntry must have filled it on an earlier
// frame. The target mode may already have changed when the answer is false.
bool CMenuVqDXBtl::JudgeListEntry() {
    MenuState& ms = mapScene->GetMenuState();
    const GameVariables& v = mapScene->GetVariables();
    const GameTables& t = mapScene->GetTables();
    const int m = battleScene->GetControl()->choosingMember;
    if (m < 0 || m >= kPartyCount) return false;
    const PartyBattler& member = battleScene->partyBattlers[m];
    int& mode = battlemenu::TargetMode(ms);
    const ReviveAim aim = AimRevive(v);

    if (battlemenu::CommandCursor(ms) == kCommandMagic) {
        const MagicRecord* magic = MagicOf(t, member.magicId[0]);
        if (magic == nullptr) return false;
        mode = MagicModeByTargetType(magic->targetType);
        // Both costs must be covered. With mp 10 and en 0, a spell costing mp 4 and en 1 is
        // refused.
        if (magic->mpCost > member.mp || magic->enCost > member.en) return false;
        // With fallen on both sides a revive goes on to the checks below and keeps the mode from
        // its record.
        if (magic->kind == kMagicRevive && aim != ReviveAim::Both) {
            if (aim == ReviveAim::Nobody) return false;
            mode = aim == ReviveAim::Allies ? kTargetOneAlly : kTargetOneEnemy;
            return member.magicId[0] != 0;
        }
        // Kinds 26 and 27 are also drawn grey by EmitListWindow. A change here needs the same
        // change there, or the colour no longer matches the answer.
        if (magic->kind == 0 || magic->kind == 26 || magic->kind == 27) return false;
        return member.magicId[0] != 0;
    }
    const ItemRecord* item = ItemOf(t, member.itemId[0]);
    if (item == nullptr) return false;
    // Any other side keeps the mode an earlier confirm left.
    if (item->targetSide == 1) mode = kTargetOneAlly;
    if (item->targetSide == 2) mode = kTargetAllAllies;
    // The same rule as for magic, applied after the side has set the mode so that the revive's aim
    // wins.
    if (item->useType == kItemRevive && aim != ReviveAim::Both) {
        if (aim == ReviveAim::Nobody) return false;
        mode = aim == ReviveAim::Allies ? kTargetOneAlly : kTargetOneEnemy;
        return member.itemId[0] != 0;
    }
    const int use = item->useType;
    // Use types 0, 1 and 14 to 18 cannot be chosen: 13 passes, 14 does not.
    if (use == 0 || use == 1 || (use >= 14 && use <= 18)) return false;
    return member.itemId[0] != 0;
}

// Opens and closes help with the menu button, and cancel closes it too. UpdateBattleMenu calls it
// only while the list window is active or closing, after the phase step has read the same buttons.
void CMenuVqDXBtl::StepHelpWindow() {
    MenuState& ms = mapScene->GetMenuState();
    const GameVariables& v = mapScene->GetVariables();
    const int buttons = system->input.buttons;
    const bool menu = (buttons & kMenuButton) != 0, cancel = (buttons & kCancelButton) != 0;
    const int phase = battlemenu::Phase(ms);
    const bool choosingTarget = phase == kPhaseTarget || phase == kPhaseTargetPending;
    WindowRule rule;
    rule.open = menu && !choosingTarget;
    rule.openSound = true;
    rule.openHeld = menu;
    rule.close =
        (menu || cancel) && (v.magicListOpen == 1 || v.itemListOpen == 1) && !choosingTarget;
    rule.closeSound = true;
    // Both buttons must be up, since either of them may have started the close.
    rule.releaseUp = !menu && !cancel;
    const WindowEvent event =
        StepWindow(battlemenu::HelpWindowState(ms), battlemenu::HelpOpenCounter(ms), rule, sound);
    if (event == WindowEvent::CloseStarted || event == WindowEvent::Closing ||
        event == WindowEvent::Closed) {
        MessageWriterState& w = mapScene->GetTables().messageWriter;
        // DrawHelpWindow clears the page only when the entry changes. Without this reset, help
        // opened again on the same entry would go on from the old text instead of typing it from
        // the start.
        w.glyphCount = 0;
        w.writerSpare = 0;
        w.writerLine = 0;
        w.pageComplete = 0;
    }
}

void CMenuVqDXBtl::StepListCursor() {
    MenuState& ms = mapScene->GetMenuState();
    BattleStatics& s = Battle();
    const int directions = system->input.directions;
    const bool up = (directions & kUp) != 0, down = (directions & kDown) != 0;
    const bool left = (directions & kLeft) != 0, right = (directions & kRight) != 0;
    const bool paging = (system->input.buttons & kPageButton) != 0;
    // The range depends on the kind of list and not on how many entries are held, so the cursor is
    // not confined to filled cells.
    const int positions =
        battlemenu::CommandCursor(ms) == kCommandMagic ? kMagicListPositions : kItemListPositions;
    int& top = ListTop();

    int& rowRepeat = battlemenu::ListRowRepeat(ms);
    if (rowRepeat >= kRepeatReady && (up || down)) {
        // Top and row go in together, because a step past the edge of the visible rows has to
        // scroll the list. Up wins over down.
        StepScrolledList(top, battlemenu::ListRow(ms), up ? -1 : 1, positions, kListRows);
        rowRepeat = 0;
    }
    StepBattleRepeat(rowRepeat, s.fastRowPace, up || down);

    int& pageRepeat = battlemenu::ListPageRepeat(ms);
    if (pageRepeat >= kRepeatReady && (left || right)) {
        const int delta = left ? -1 : 1;
        // The page button decides what left and right do: move the scroll position by a page or
        // the cursor among the three columns. Both share one repeat counter, so a step does only
        // one of them.
        if (paging)
            top = PageListTop(top, delta, positions, kListRows);
        else
            battlemenu::ListColumn(ms) = WrapCursor(battlemenu::ListColumn(ms), delta, 3);
        pageRepeat = 0;
    }
    StepBattleRepeat(pageRepeat, s.fastCommandPace, left || right);
}

// Puts the inventory and each character's magic in order. The cap runs after the inventory sort
// and lowers larger counts for good, so 120 becomes 99 in the table and not just on screen.
void CMenuVqDXBtl::SortBattleLists() {
    GameTables& t = mapScene->GetTables();
    SortInventoryById(t);
    for (int k = 0; k < kCappedCounts; ++k)
        if (t.itemCounts[k] > kCountCap) t.itemCounts[k] = kCountCap;
    for (int c = 0; c < kCharacterCount; ++c) SortLearnedMagic(t, c);
}

// The common test for drawing the list and for taking an entry from it, so that nothing is picked
// from a list that is not drawn. An invalid member index does not hide the list by itself.
bool CMenuVqDXBtl::ListShown() const {
    const BattleControl& bc = *battleScene->GetControl();
    const int m = bc.choosingMember;
    if (battlemenu::ListOpenCounter(mapScene->GetMenuState()) == 0 || bc.battleEndCounter != 0)
        return false;
    return !(m >= 0 && m < kPartyCount && battleScene->partyBattlers[m].confused != 0);
}

void CMenuVqDXBtl::WriteBackListEntry() {
    MenuState& ms = mapScene->GetMenuState();
    const GameTables& t = mapScene->GetTables();
    const int m = battleScene->GetControl()->choosingMember;
    // The entries are drawn only once the open counter is past 7, and the same limit holds here,
    // so an entry is not taken before it can be seen.
    if (!ListShown() || battlemenu::ListOpenCounter(ms) <= 7 || m < 0 || m >= kPartyCount) return;
    // Three entries to a row: top 6, row 1 and column 2 give 6 + 3 + 2 = 11. DrawHelpWindow builds
    // its index the same way, and the two must agree for the help to describe the entry taken.
    const int p = ListTop() + 3 * battlemenu::ListRow(ms) + battlemenu::ListColumn(ms);
    PartyBattler& member = battleScene->partyBattlers[m];
    const int command = battlemenu::CommandCursor(ms);
    const int c = ListCharacter();
    if (command == kCommandMagic && c >= 0 && p >= 0 && p < kLearnedMagicCapacity)
        member.magicId[0] = t.LearnedMagicList[c][p].magicId;
    if (command == kCommandItem && p >= 0 && p < kInventoryCapacity) {
        member.itemId[0] = t.inventory[p].itemId;
        // The place is stored along with the id, so the battler also records which inventory entry
        // the item came from.
        member.inventorySlot = p;
    }
}

// Draws the list from back to front: windows, cursor frame, counts or costs, then icons and names.
// It also advances the help text, as DrawHelpWindow types a character per call until the page is
// done, so a second call in a frame would speed up the typing.
void CMenuVqDXBtl::EmitListWindow(CSetVerTex& out) {
    MenuState& ms = mapScene->GetMenuState();
    const GameVariables& v = mapScene->GetVariables();
    GameTables& t = mapScene->GetTables();
    if (!ListShown()) return;
    const int* listOpen = &battlemenu::ListOpenCounter(ms);
    DrawWindowGrowing(kListX, kListY, kListW, kListH, listOpen);
    const int help = battlemenu::HelpWindowState(ms);
    if (HelpShown(help))
        DrawWindowGrowing(kListX, kHelpY, kListW, kHelpH, &battlemenu::HelpOpenCounter(ms));
    // Column 2 and row 5 put the frame at 456 + 544 = 1000 and 586 + 100 = 686.
    DrawCursorFrame(kCursorX + kCellStepX * battlemenu::ListColumn(ms),
                    kCursorY + kRowStep * battlemenu::ListRow(ms), kCellStepX, kRowStep, listOpen);
    // Until the window has grown this far, only the frames are drawn, so no text stands outside
    // it.
    if (*listOpen <= 7) return;

    const int command = battlemenu::CommandCursor(ms);
    const int c = ListCharacter();
    const bool magicList = command == kCommandMagic && c >= 0;
    const bool itemList = command == kCommandItem;
    const int top = ListTop();
    const int length = magicList ? t.learnedMagicCount[c] : t.inventoryCount;
    // A page holds 18 entries, six rows of three. With 20 entries and top 15 only 5 are left, and
    // a top beyond the end gives zero or less, so the loops below do not run.
    const int shown = std::min(18, length - top);
    const bool nobodyDown = AimRevive(v) == ReviveAim::Nobody;
    const CharacterRecord* character = c >= 0 ? &mapScene->GetCharacters()[c] : nullptr;

    // One colour for a spell's cost, icon and name. Grey follows the refusals in JudgeListEntry:
    // too little mp or en, a revive with nobody down, or kinds 26 and 27.
    auto colourOf = [&](const MagicRecord* magic) {
        if (magic == nullptr || character == nullptr) return kWhite;
        if (character->mp < magic->mpCost || character->en < magic->enCost) return kGrey;
        if (magic->kind == kMagicRevive && nobodyDown) return kGrey;
        if (magic->kind == 26 || magic->kind == 27) return kGrey;
        return kWhite;
    };
    // Fills row by row: k = 7 is column 1 of row 2, at x 466 + 272 = 738 and y 584 + 40 = 624.
    auto place = [&](int k, int& x, int& y) {
        x = kEntryX + kCellStepX * (k % 3);
        y = kEntryY + kRowStep * (k / 3);
    };

    for (int k = 0; k < shown && (itemList || magicList); ++k) {
        int x, y;
        place(k, x, y);
        char text[8];
        // Starts as two blanks, which remain for items from id 300 up and for spells that cost no
        // mp.
        char16_t units[2] = {u' ', u' '};
        uint32_t colour = kWhite;
        if (itemList) {
            const int p = top + k;
            if (t.inventory[p].itemId < kFirstItemWithoutCount) {
                // The width of 2 pads a single digit with a space, so 5 becomes " 5", the digits
                // line up and both characters read below are set.
                std::snprintf(text, sizeof text, "%2d", t.itemCounts[p]);
                units[0] = static_cast<unsigned char>(text[0]);
                units[1] = static_cast<unsigned char>(text[1]);
            }
        } else {
            const MagicRecord* magic = MagicOf(t, t.LearnedMagicList[c][top + k].magicId);
            colour = colourOf(magic);
            if (magic != nullptr && magic->mpCost != 0) {
                std::snprintf(text, sizeof text, "%2d", magic->mpCost);
                units[0] = static_cast<unsigned char>(text[0]);
                units[1] = static_cast<unsigned char>(text[1]);
            }
        }
        EmitAscii(out, units, 2, x + kCountOffset, y, colour);
    }
    if (itemList) {
        for (int k = 0; k < shown; ++k) {
            int x, y;
            place(k, x, y);
            const int p = top + k;
            const int id = t.inventory[p].itemId;
            const ItemRecord* item = ItemOf(t, id);
            // An id outside the item table draws neither icon nor name, and the loop goes on with
            // the next cell.
            if (item == nullptr) continue;
            const SpriteRecord icon =
                PlainSprite(x, y + 3, kItemIconSize, kItemIconSize,
                            ItemIconSourceX(item->useType, item->weaponSubType), kItemIconSourceY,
                            kItemIconSize, kItemIconSize, texslot::kSystemSheetSlot,
                            t.itemCounts[p] == 0 ? kHidden : kWhite);
            out.Submit(&icon);
            // The name table has its own row count, so an id with a valid record may still have no
            // name row.
            if (id < ItemNameTable::kRows) {
                // The stored length is held to the width of a row, so that EmitName is not told to
                // read past it.
                const int n = std::clamp(t.itemNames.lengths[id], 0, ItemNameTable::kRowUnits);
                EmitName(out, t.itemNames.Row(id), n, x + kNameOffset, y,
                         item->useType == kItemRevive && nobodyDown ? kGrey : kWhite);
            }
        }
    }
    if (battlemenu::HelpOpenCounter(ms) > 7 && (help == kWindowActive || help == kWindowClosing) &&
        (itemList || magicList)) {
        MessageWriterState& w = mapScene->GetTables().messageWriter;
        // A finished page needs no rebuilding. If the flag stayed set, DrawHelpWindow would clear
        // the page and type it all again.
        if (w.pageComplete == 1) w.wholePage = 0;
        DrawHelpWindow(magicList ? 1 : 0);
    }
    if (magicList) {
        // The magic icons and names come in a pass of their own, after the costs. Unlike the item
        // icons, these take the entry's colour, so a spell that cannot be cast is grey throughout.
        for (int k = 0; k < shown; ++k) {
            int x, y;
            place(k, x, y);
            const int id = t.LearnedMagicList[c][top + k].magicId;
            const MagicRecord* magic = MagicOf(t, id);
            if (magic == nullptr) continue;
            const uint32_t colour = colourOf(magic);
            const SpriteRecord icon =
                PlainSprite(x, y + 4, kMagicIconSize, kMagicIconSize,
                            MagicIconSourceX(magic->kind, magic->element), kMagicIconY,
                            kMagicIconSize, kMagicIconSize, texslot::kSystemSheetSlot, colour);
            out.Submit(&icon);
            if (id < MagicNameTable::kRows) {
                const int n = std::clamp(t.magicNames.lengths[id], 0, MagicNameTable::kRowUnits);
                EmitName(out, t.magicNames.Row(id), n, x + kNameOffset, y, colour);
            }
        }
    }
}
