// The title's entries and load grid, loading a slot and starting a game.
#include "app/Game.h"
#include "app/SceneTable.h"
#include "app/System.h"
#include "data/CLoadFile.h"
#include "data/MapSceneEntity.h"
#include "input/CXi.h"
#include "menu/CMenuVqDX.h"
#include "menu/CTitleVqDX.h"
#include "menu/SaveSlotFiles.h"
#include "menu/WindowProtocol.h"

namespace {

constexpr int kFadeFull = 255;
constexpr int kEntryCount = 2;
constexpr int kGridRows = 8;
constexpr int kGridColumns = 2;

constexpr int kEntryCursorX = 468;
constexpr int kEntryCursorY = 518;
constexpr int kEntryCursorStride = 96;
constexpr int kEntryCursorW = 384;
constexpr int kEntryCursorH = 6;

constexpr int kGridX = 304;
constexpr int kGridCellW = 440;
constexpr int kGridCellH = 90;
constexpr int kGridCellWPerStep = 55;  // 440 / 8
constexpr int kGridCursorX = 308;
constexpr int kGridCursorY = 5;
constexpr int kGridCursorW = 430;
constexpr int kGridCursorH = 80;

// Relies on the window states being numbered in order from kWindowActive to kWindowReleased.
bool InGridActiveRange(int state) {
    return state >= kWindowActive && state <= kWindowReleased;
}

// Clears the opposite request too, so that a fade-in still asked for cannot stand beside the
// fade-out.
void RequestFadeOut(GameVariables& vars) {
    vars.fadeOutRequest = 1;
    vars.fadeInRequest = 0;
}

// Both starts end at full black with a fade-in asked for.
void EnterFieldFromBlack(GameVariables& vars, RuntimeState& rt) {
    vars.fadeLevel = kFadeFull;
    vars.fadeOutRequest = 0;
    vars.fadeInRequest = 1;
    vars.titleCursor = 0;
    rt.bgmFadeOut = 0;
    rt.bgmFadeIn = 1;
}

}  // namespace

// One frame of title input. Confirm on New game closes the entries window; confirm on Continue
// opens the grid, and a confirm there applies a slot and lets both windows close. Once the entries
// window is released and the screen is at full black, the start for the chosen entry runs. False
// comes only from a start that failed.
bool CTitleVqDX::TitleMenu() {
    TitleStatics& t = Title();
    GameVariables& vars = mapScene->vars;
    MenuState& m = mapScene->menuState;
    InputWords& in = system->input;
    const bool confirm = (in.buttons & kConfirmButton) != 0;
    const bool cancel = (in.buttons & kCancelButton) != 0;

    // The entries window opens by itself and closes on its choice.
    const bool continueReady = m.memberCursor == kEntryContinue &&
                               InGridActiveRange(m.pageWindow) && vars.selectedSlotExists == 1;
    WindowRule entries;
    entries.open = true;
    entries.openHeld = confirm;
    // Confirm on Continue leaves the entries open until a slot has been applied; before that, the
    // press serves to open the grid further down.
    entries.close = confirm && (m.memberCursor == kEntryNewGame || continueReady);
    entries.closeSound = true;
    // The grid is made to close together with the entries window, since its own rule closes it
    // only on cancel.
    if (m.memberWindow == kWindowClosing && continueReady) m.pageWindow = kWindowClosing;
    const int entriesBefore = m.memberWindow;
    const WindowEvent ev = StepWindow(m.memberWindow, m.memberOpen, entries, sound);
    if (ev == WindowEvent::CloseStarted && continueReady) m.pageWindow = kWindowClosing;
    if (ev == WindowEvent::Closed) m.commandWindow = 0;
    // The state from before StepWindow is tested, so the fade is not requested in the frame in
    // which the window reaches kWindowReleased, and it also waits until confirm is up.
    if (entriesBefore == kWindowReleased && !confirm) {
        if (m.memberCursor == kEntryNewGame) {
            RequestFadeOut(vars);
        } else if (continueReady) {
            t.loadChosen = true;
            RequestFadeOut(vars);
        }
    }

    if (m.memberCursor == kEntryNewGame && vars.fadeLevel == kFadeFull &&
        m.memberWindow == kWindowReleased)
        if (!StartNewGame()) return false;

    if (m.memberCursor == kEntryContinue) {
        if (IsWindowShown(m.pageWindow)) {
            // continueReady was worked out before this load, so a slot applied here can close the
            // entries window from the next call at the earliest.
            if (m.pageWindow == kWindowActive && TakeConfirm(in)) LoadChosenSlot();
            ReleaseConfirmLatch(in);
        }
        WindowRule grid;
        // loadChosen keeps further confirms from opening the grid again while the screen fades
        // out.
        grid.open = confirm && !t.loadChosen;
        grid.openSound = true;
        grid.openHeld = confirm;
        grid.close = cancel;
        grid.closeSound = true;
        grid.releaseUp = !confirm && !cancel;
        StepWindow(m.pageWindow, m.pageOpen, grid, sound);
    }

    if (m.memberCursor == kEntryContinue && vars.fadeLevel == kFadeFull &&
        m.memberWindow == kWindowReleased)
        if (!StartContinue()) return false;

    MoveCursors();
    StepPulse(vars.menuPulse, t.pulseFalling);
    DrawCursorFrame(kEntryCursorX, kEntryCursorY + kEntryCursorStride * m.memberCursor,
                    kEntryCursorW, kEntryCursorH, &m.memberOpen);
    // TitleDraw picks the bouncing entry from this copy of the cursor.
    vars.titleCursor = m.memberCursor;

    if (IsWindowShown(m.pageWindow)) DrawLoadGrid();
    return true;
}

void CTitleVqDX::LoadChosenSlot() {
    GameVariables& vars = mapScene->vars;
    const MenuState& m = mapScene->menuState;
    // Two slots to a row, giving 0 to 15: row 3, column 1 is slot 7.
    const int slot = kGridColumns * m.rowCursor + m.columnCursor;
    if (!SaveSlotFileExists(*system, slot)) {
        // Also clears the mark left by a slot applied earlier, so that Continue cannot start while
        // the cursor is on a missing file.
        vars.selectedSlotExists = 0;
        return;
    }
    // An image that failed validation is empty and cannot be applied.
    CLoadFile files(system, mapScene);
    vars.selectedSlotExists = files.ApplySaveSlot(slot) ? 1 : 0;
}

bool CTitleVqDX::StartNewGame() {
    MapSceneEntity& world = *mapScene;
    GameVariables& vars = world.vars;
    RuntimeState& rt = system->runtime;
    // The reset comes first so that the start position and scenario written below stand, whatever
    // it clears.
    world.ResetForNewGame();
    vars.actorsResetPending = 1;
    vars.scenarioChanged = 1;
    CLoadFile(system, mapScene).FreeMap();
    rt.playFramesLow = 0;
    rt.playFramesHigh = 0;
    // Map units, 48 to a cell: 46 * 48 = 2208 and 57 * 48 = 2736.
    world.actors[0].mapX = kNewGameMapX;
    world.actors[0].mapY = kNewGameMapY;
    rt.bgmRestart = 0;
    vars.loadPending = 0;
    vars.scenarioNumber = kNewGameScenario;
    vars.previousScenario = kNewGameScenario;
    // The field scene is entered only after both loads succeed; either failure goes through
    // ReturnToEntries and makes TitleMenu return false.
    if (!theGame->LoadScenario(kNewGameScenario)) {
        ReturnToEntries();
        return false;
    }
    world.ClearMenuState();
    // Without the base statistics the party would start as reset: stay on the title.
    if (!theGame->LoadBaseStats()) {
        ReturnToEntries();
        return false;
    }
    vars.SceneId = kSceneField;
    EnterFieldFromBlack(vars, rt);
    return true;
}

// Unlike StartNewGame, this neither resets the world nor chooses a scenario: it uses
// scenarioNumber as it stands, so LoadChosenSlot must have applied a slot before.
bool CTitleVqDX::StartContinue() {
    MapSceneEntity& world = *mapScene;
    GameVariables& vars = world.vars;
    RuntimeState& rt = system->runtime;
    vars.actorsResetPending = 1;
    vars.scenarioChanged = 1;
    CLoadFile(system, mapScene).FreeMap();
    rt.bgmRestart = 0;
    // The flag outlives this view; left set, it would keep the grid shut on the next visit to the
    // title.
    Title().loadChosen = false;
    vars.loadPending = 0;
    vars.previousScenario = vars.scenarioNumber;
    if (!theGame->LoadScenario(vars.scenarioNumber)) {
        ReturnToEntries();
        return false;
    }
    world.ClearMenuState();
    vars.SceneId = kSceneField;
    theGame->RecalcCharacters();
    EnterFieldFromBlack(vars, rt);
    return true;
}

// A start that failed: the loader has shown its message; the title fades back
// in and its entries open again, so the start is not retried every frame. The
// slot it applied is forgotten: a later confirm on another slot must not start it.
void CTitleVqDX::ReturnToEntries() {
    GameVariables& vars = mapScene->vars;
    MenuState& m = mapScene->menuState;
    vars.SceneId = kSceneTitle;
    vars.selectedSlotExists = 0;
    vars.fadeOutRequest = 0;
    vars.fadeInRequest = 1;
    // The fade level is not changed here, so it is leaving kWindowReleased that stops TitleMenu
    // from calling the start again; its standing open rule then brings the entries back.
    m.memberWindow = kWindowClosed;
    m.memberOpen = 0;
    m.pageWindow = kWindowClosed;
    m.pageOpen = 0;
    Title().loadChosen = false;
}

// The entry cursor moves only while the grid is closed and the grid cursor only while the grid is
// shown, which is why both can use entryRowPhase.
void CTitleVqDX::MoveCursors() {
    TitleStatics& t = Title();
    MenuState& m = mapScene->menuState;
    const InputWords& in = system->input;
    const bool confirm = (in.buttons & kConfirmButton) != 0;
    const DirectionPair upDown{(in.directions & kDirUp) != 0, (in.directions & kDirDown) != 0};
    const DirectionPair leftRight{(in.directions & kDirLeft) != 0,
                                  (in.directions & kDirRight) != 0};
    if (m.memberWindow == kWindowActive && m.pageWindow == kWindowClosed) {
        const int d = StepRepeat(m.memberRepeat, t.entryRowPhase, upDown, confirm);
        m.memberCursor = WrapCursor(m.memberCursor, d, kEntryCount);
    }
    if (IsWindowShown(m.pageWindow)) {
        const int dRow = StepRepeat(m.rowRepeat, t.entryRowPhase, upDown, confirm);
        m.rowCursor = WrapCursor(m.rowCursor, dRow, kGridRows);
        const int dColumn = StepRepeat(m.columnRepeat, t.columnPhase, leftRight, confirm);
        m.columnCursor = WrapCursor(m.columnCursor, dColumn, kGridColumns);
    }
}

void CTitleVqDX::DrawLoadGrid() {
    MenuState& m = mapScene->menuState;
    // The cells grow with the opening step: at step 4 a cell is 4 * 55 = 220 wide, half its full
    // width. The height multiplies before it divides, to keep the integer rounding small.
    const int c = m.pageOpen;
    if (c > 0) {
        for (int row = 0; row < kGridRows; ++row) {
            const int y = kGridCellH * row;
            for (int column = 0; column < kGridColumns; ++column)
                DrawWindow(kGridX + kGridCellW * column, y, kGridCellWPerStep * c,
                           kGridCellH * c / kOpenSteps);
        }
    }
    DrawCursorFrame(kGridCursorX + kGridCellW * m.columnCursor,
                    kGridCursorY + kGridCellH * m.rowCursor, kGridCursorW, kGridCursorH,
                    &m.pageOpen);
    // The slot texts are left out until the windows have reached their full size.
    if (m.pageOpen == kOpenSteps) {
        CMenuVqDX list;
        list.DrawSaveSlotTimes();
        list.DrawSaveSlotContents();
    }
}
