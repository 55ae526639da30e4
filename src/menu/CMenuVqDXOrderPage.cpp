// Party order, rows and quitting to the title.
#include <utility>

#include "app/System.h"
#include "audio/CXa2.h"
#include "data/MapSceneEntity.h"
#include "field/ReturnToTitle.h"
#include "menu/CMenuVqDX.h"
#include "menu/FieldMenu.h"
#include "menu/WindowProtocol.h"
#include "render/CReSur.h"

namespace {

// Handles three field menu actions: swapping two members of the party order, moving a member
// between front and back row, and quitting to the title. Each function draws its own frame and
// then reads the confirm button, using the window states in the shared MenuState to decide whether
// the press counts. Quitting runs over several frames, with quitPending holding the decision until
// the screen has faded out.
constexpr int kBoxX = 28;
constexpr int kBoxY = 218;
constexpr int kBoxW = 158;
constexpr int kBoxH = 88;
constexpr int kBarX = 24;
constexpr int kBarY = 214;
constexpr int kBarW = 158;
constexpr int kBarH = 88;
constexpr int kMemberPitch = 96;

constexpr int kQuitX = 851;
constexpr int kQuitAboveBottom = 224;
constexpr int kQuitW = 200;
constexpr int kQuitH = 50;
constexpr int kQuitBarX = 855;
constexpr int kQuitRowsAboveBottom = 220;
constexpr int kQuitBarW = 190;
constexpr int kRowPitch = 20;
// In cursor order: entry k is drawn on row k, so the second line belongs to kQuitAnswer.
constexpr int kAnswerLines[] = {15, 16};
constexpr int kQuitAnswer = 1;
constexpr int kFadeFull = 255;

}  // namespace

// Returns false only when the leader's sheet could not be reloaded. The windows then stay open.
bool SwapPartyOrder(CMenuVqDX& view) {
    MenuState& m = view.mapScene->menuState;
    GameVariables& v = view.mapScene->vars;
    InputWords& in = view.system->input;
    view.DrawLargeCursorFrame(kBoxX, kBoxY + kMemberPitch * m.rowCursor, kBoxW, kBoxH, &m.pageOpen);
    // The press is only looked at here. Its latch is set further down, after the reload has
    // succeeded.
    const bool press = (in.buttons & kConfirmButton) != 0 && (in.buttonLatch & kConfirmButton) == 0;
    // Choosing the same member twice does nothing, and both cursors must be valid slots because
    // they index partyOrder.
    if (press && m.pageWindow == kWindowActive && m.rowCursor != m.memberCursor &&
        WindowInRange(m.rowCursor, 0, kPartySlotCount - 1) &&
        WindowInRange(m.memberCursor, 0, kPartySlotCount - 1)) {
        std::swap(v.partyOrder[m.rowCursor], v.partyOrder[m.memberCursor]);
        // A failed load leaves the press unused: held, it swaps back next frame.
        if (!CReSur(view.graphics, view.system, view.mapScene).ReloadLeaderSheet()) return false;
        in.buttonLatch |= kConfirmButton;
        m.memberWindow = kWindowClosing;
        m.pageWindow = kWindowClosing;
    }
    ReleaseConfirmLatch(in);
    return true;
}

void ToggleRow(CMenuVqDX& view) {
    MenuState& m = view.mapScene->menuState;
    GameVariables& v = view.mapScene->vars;
    InputWords& in = view.system->input;
    view.DrawCursorFrame(kBarX, kBarY + kMemberPitch * m.memberCursor, kBarW, kBarH, &m.memberOpen);
    // The presence and window tests come before TakeConfirm, so it is not called while the toggle
    // is not allowed.
    if (IsPresentAt(v, m.memberCursor) && m.memberWindow == kWindowActive && TakeConfirm(in)) {
        view.sound->PlaySe(kWindowSound);
        int& row = view.mapScene->characters[MemberAt(v, m.memberCursor)].backRow;
        // Any value other than 0 counts as the back row and goes to 0.
        row = row == 0 ? 1 : 0;
    }
    ReleaseConfirmLatch(in);
}

void DrawQuitWindow(CMenuVqDX& view) {
    MenuState& m = view.mapScene->menuState;
    const int bottom = view.system->metrics.viewHeight;
    view.DrawWindowGrowingCentred(kQuitX, bottom - kQuitAboveBottom, kQuitW, kQuitH, &m.memberOpen);
    view.DrawCursorFrame(kQuitBarX, bottom - kQuitRowsAboveBottom + kRowPitch * m.memberCursor,
                         kQuitBarW, kRowPitch, &m.memberOpen);
}

void RunQuitStep(CMenuVqDX& view) {
    MenuState& m = view.mapScene->menuState;
    GameVariables& v = view.mapScene->vars;
    FieldMenuStatics& s = FieldMenu();
    // While the window is active the answer follows the cursor, before any confirm.
    if (m.memberWindow == kWindowActive) v.choiceAnswer = m.memberCursor;
    if ((view.system->input.buttons & kConfirmButton) != 0 && m.memberCursor == kQuitAnswer) {
        v.choiceAnswer = kQuitAnswer;
        // Remembers the decision while the fade runs over the following frames.
        s.quitPending = 1;
        v.fadeOutRequest = 1;
        v.fadeInRequest = 0;
    }
    if (m.memberWindow == kWindowOpened || m.memberWindow == kWindowActive) {
        // With a view height of 720 the answers stand at y = 500 and 520, the same rows the cursor
        // bar in DrawQuitWindow uses.
        const int y = view.system->metrics.viewHeight - kQuitRowsAboveBottom;
        for (int k = 0; k < 2; ++k)
            DrawSystemLine(view, kAnswerLines[k], kQuitBarX, y + kRowPitch * k);
    }
    // Both conditions are needed: a screen that is black for another reason must not leave the
    // game.
    if (v.fadeLevel == kFadeFull && s.quitPending == 1) ReturnToTitle();
}
