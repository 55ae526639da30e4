// The battle's text windows: the menu pulse, the two bottom windows with the
// enemies' names on the left and the party's names and HUD lines on the
// right, and the command window with its cursor and labels.
#include "battle/BattleTerms.h"
#include "battle_scene/BattleStatics.h"
#include "battle_scene/CMenuVqDXBtl.h"
#include "data/BattleMenuWords.h"
#include "data/BattleSceneEntity.h"
#include "data/MapSceneEntity.h"
#include "menu/CMenuVqDX.h"
#include "menu/WindowProtocol.h"
#include "render/CSetVerTex.h"
#include "render/SpriteRecord.h"
#include "render/TextureSlots.h"

namespace {

constexpr int kWindowTop = 576;  // screen height 720 - 144
constexpr int kWindowHeight = 144;
constexpr int kEnemyWindowWidth = 448;
constexpr int kPartyWindowX = 448;
constexpr int kPartyWindowWidth = 832;
constexpr int kTextTop = 584;  // 720 - 136
constexpr int kEnemyRowStep = 20;
constexpr int kEnemyNameX = 10;
constexpr int kPartyRowStep = 25;
constexpr int kPartyNameX = 472;
constexpr int kCommandWindowX = 304;
constexpr int kCommandWindowSize = 144;
constexpr int kCommandCursorX = 312;
constexpr int kCommandCursorY = 586;
constexpr int kCommandCursorW = 128;
constexpr int kCommandRowStep = 20;
constexpr int kCommandLabelX = 328;
constexpr int kFirstCommandLine = 29;  // attack .. escape: lines 29..34
constexpr int kLabelsShownFrom = 8;    // the counter's last step
constexpr int kHudColumns[3] = {642, 796, 950};
constexpr int kHudUnitsShown = 14;

constexpr int kGlyphAdvance = 20;
constexpr int kAsciiAdvance = 10;
constexpr int kAsciiW = 16;
constexpr int kAsciiH = 32;

// Keeps a stored length within 0 and the row size, so EmitName cannot read outside its row.
int ClampedLength(int length, int rowUnits) {
    return length < 0 ? 0 : (length > rowUnits ? rowUnits : length);
}

}  // namespace

// Steps the pulse before drawing, so each call advances it once. The result is 1 in every case.
int CMenuVqDXBtl::DrawBattleMenu() {
    StepMenuPulse();
    EmitBattleWindows();
    return 1;
}

void CMenuVqDXBtl::StepMenuPulse() {
    // The direction flag sits in BattleStatics because this menu object is rebuilt each frame and
    // could not remember it.
    StepPulse(mapScene->GetVariables().menuPulse, Battle().pulseFalling);
}

void CMenuVqDXBtl::EmitBattleWindows() {
    const GameVariables& v = mapScene->GetVariables();
    GameTables& t = mapScene->GetTables();
    MenuState& ms = mapScene->GetMenuState();
    const BattleControl& bc = *battleScene->GetControl();
    CSetVerTex out(graphics, system, mapScene);

    DrawWindow(0, kWindowTop, kEnemyWindowWidth, kWindowHeight);
    DrawWindow(kPartyWindowX, kWindowTop, kPartyWindowWidth, kWindowHeight);

    const int formation = v.battleFormation;
    if (bc.battleEndCounter == 0 && formation >= 0 && formation < kFormationCount) {
        // Counts shown enemies, not slots: with enemy 1 gone, enemies 0 and 2 stand at y 584 and
        // 604. An enemy whose name index is invalid still takes a row.
        int row = 0;
        for (int e = 0; e < kEnemyCount; ++e) {
            const EnemyBattler& b = battleScene->enemyBattlers[e];
            // Gone enemies leave no gap; a stoned one keeps its name.
            if (b.knockedOut != 0 || b.escaped != 0 || b.absent != 0) continue;
            const int name = v.EncounterFormation[formation][e];
            if (name >= 0 && name < MonsterNameTable::kRows)
                EmitName(out, t.monsterNames.Row(name),
                         ClampedLength(t.monsterNames.lengths[name], MonsterNameTable::kRowUnits),
                         kEnemyNameX, kTextTop + kEnemyRowStep * row);
            ++row;
        }
    }

    const int phase = battlemenu::Phase(ms);
    // Worked out once and used for both the names and the HUD lines, so the two appear and vanish
    // together.
    const bool partyShown = phase != kPhaseListPending && phase != kPhaseList &&
                            v.magicListOpen != 1 && v.itemListOpen != 1 && bc.battleEndCounter == 0;
    if (partyShown) {
        for (int k = 0; k < kPartyCount; ++k) {
            const int c = v.partyOrder[k];
            // Skipping a place leaves its row empty, unlike the enemy list: place 2 stays at 584 +
            // 50 = 634 whoever is missing.
            if (c < 0 || c >= kCharacterCount || v.absent[c] != 0) continue;
            EmitName(out, t.characterNames.Row(c),
                     ClampedLength(t.characterNames.lengths[c], CharacterNameTable::kRowUnits),
                     kPartyNameX, kTextTop + kPartyRowStep * k);
        }
    }

    // A pointer, because the growing window and the cursor frame both take the counter itself.
    // Zero means no command window.
    const int* opened = &battlemenu::CommandOpenCounter(ms);
    if (*opened != 0) {
        DrawWindowGrowing(kCommandWindowX, kWindowTop, kCommandWindowSize, kCommandWindowSize,
                          opened);
        DrawCursorFrame(kCommandCursorX,
                        kCommandCursorY + kCommandRowStep * battlemenu::CommandCursor(ms),
                        kCommandCursorW, kCommandRowStep, opened);
    }
    // The lists' sorting and count cap come with the battle lists.
    if (*opened >= kLabelsShownFrom) {
        for (int k = 0; k < kCommandCount; ++k) {
            const int line = kFirstCommandLine + k;
            EmitName(out, t.systemText.Row(line),
                     ClampedLength(t.systemText.lengths[line], SystemTextTable::kRowUnits),
                     kCommandLabelX, kTextTop + kCommandRowStep * k);
        }
    }
    if (partyShown) {
        for (int k = 0; k < kPartyCount; ++k) {
            for (int line = 0; line < 3; ++line)
                EmitAscii(out, v.HudLines[3 * k + 1 + line], kHudUnitsShown, kHudColumns[line],
                          kTextTop + kPartyRowStep * k);
        }
    }
    // The list window comes with the battle lists.
    EmitResultPage(out, DecideResultPage());
}

// The length alone ends the text; a zero unit does not stop it. LocateGlyph receives the character
// code in the cell, and the sprite then uses the cell's texture slot and source position.
void CMenuVqDXBtl::EmitName(CSetVerTex& out, const char16_t* row, int length, int x, int y) {
    CMenuVqDX lookup;
    for (int i = 0; i < length; ++i) {
        GlyphCell cell{};
        cell.code = row[i];
        lookup.LocateGlyph(&cell);
        const SpriteRecord s =
            PlainSprite(x + kGlyphAdvance * i, y, kGlyphCellPixels, kGlyphCellPixels, cell.srcX,
                        cell.srcY, kGlyphCellPixels, kGlyphCellPixels, cell.slot);
        out.Submit(&s);
    }
}

// Draws exactly count units, zeros included, so the text must hold that many. Cells are 16 wide
// and 10 apart, overlapping by 6.
void CMenuVqDXBtl::EmitAscii(CSetVerTex& out, const char16_t* text, int count, int x, int y) {
    for (int i = 0; i < count; ++i) {
        // The mask keeps the row below 16: 'A', 65, reads column 1 of row 4, at (16, 128).
        const int c = text[i] & 0xFF;  // one page of 16 x 16 cells
        const SpriteRecord s =
            PlainSprite(x + kAsciiAdvance * i, y, kAsciiW, kAsciiH, kAsciiW * (c % 16),
                        kAsciiH * (c / 16), kAsciiW, kAsciiH, texslot::kAsciiPlainSlot);
        out.Submit(&s);
    }
}
