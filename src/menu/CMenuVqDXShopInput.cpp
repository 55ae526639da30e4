// The shop's windows and cursors: the main window (buy or sell) stays Busy
// while one of its three sub-windows takes the input, and each sub-window
// belongs to one phase of the deal.
#include "app/System.h"
#include "audio/CXa2.h"
#include "data/MapSceneEntity.h"
#include "menu/CMenuVqDX.h"
#include "menu/Shop.h"
#include "menu/WindowProtocol.h"

// One call advances the shop by one frame in three stages: the main window's state, the sub-window
// of the current phase, then the cursor of that phase. Confirm leads from choosing the mode
// through the quantity and the list to the confirm phase, and a released sub-window leads one
// phase back. The order matters, because a phase changed in the first stage is already the one the
// other two work on. Windows, opening counters and cursors live in MenuState, the phase and the
// list top in GameVariables.
bool shopPulseDown = false;
bool shopRepeatPhase = false;
// The list phase repeats rows and columns in the same call, so rows have their own flag. The
// sideways cursors can share shopRepeatPhase, since one phase runs per call.
bool shopRowRepeatPhase = false;

namespace {

constexpr int kListPositions = 303;
constexpr int kListRows = 22;
constexpr int kTwoAnswers = 2;

constexpr int kUp = 1;
constexpr int kDown = 2;
constexpr int kLeft = 4;
constexpr int kRight = 8;

// The unequal pair 1 and 0 makes DrawDescription see a changed entry on its next call and restart
// the text, even if the chosen entry is the same as before.
void RestartWriter(CMenuVqDX& view, MessageWriterState& w) {
    w.descIndex = 1;
    w.lastDescIndex = 0;
    view.ResetMessageWriter();
}

}  // namespace

int CMenuVqDX::HandleShopInput() {
    MenuState& m = mapScene->GetMenuState();
    GameVariables& v = mapScene->GetVariables();
    MessageWriterState& w = mapScene->GetTables().messageWriter;
    const InputWords& in = system->GetInputWords();
    const bool confirm = (in.buttons & kConfirmButton) != 0;
    const bool cancel = (in.buttons & kCancelButton) != 0;
    const bool noButton = !confirm && !cancel;
    auto play = [&] {
        if (sound) sound->PlaySe(kWindowSound);
    };

    // The main window.
    int& main = m.shopMainWindow;
    if (main == kWindowClosed && v.shopOpen == 1) {
        play();
        main = kWindowOpening;
    }
    // Not an else branch: a window set to Opening above takes its first step in the same frame.
    // Once the counter has reached kOpenSteps, one further call makes the window Opened.
    if (main == kWindowOpening) {
        m.messageWindow = kWindowLocked;
        m.commandWindow = kWindowLocked;
        if (m.topOpen < kOpenSteps) {
            ++m.topOpen;
        } else {
            m.topOpen = kOpenSteps;
            main = kWindowOpened;
        }
    } else if (main == kWindowOpened && noButton) {
        main = kWindowActive;
    } else if (main == kWindowActive && confirm && m.shopQuantityWindow == 0 &&
               v.shopPhase == ShopChooseMode) {
        play();
        v.shopPhase = ShopQuantity;
        main = kWindowBusy;
    } else if (main == kWindowBusy && noButton && m.shopQuantityWindow == 0) {
        main = kWindowActive;
    } else if (main == kWindowActive && confirm && m.shopConfirmWindow == 0 &&
               v.shopPhase == ShopList && m.targetOpen >= kOpenSteps &&
               (m.buySellCursor == kShopBuy || ShopSelectedItem(*mapScene) >= 0)) {
        play();
        // Selling gets here only if ShopSelectedItem is not negative, while buying skips that
        // test. Either way the list must be fully open.
        v.shopPhase = ShopConfirm;
        main = kWindowBusy;
    } else if (main == kWindowBusy && noButton && m.shopConfirmWindow == 0) {
        // Each return to Active tests one sub-window, so Busy ends on released buttons unless all
        // three are nonzero. With the quantity window open and this one at 0, the main window is
        // Active again and can take the confirm that leads to the list.
        main = kWindowActive;
    } else if (main == kWindowActive && confirm && m.shopListWindow == 0 &&
               v.shopPhase == ShopQuantity && m.memberOpen >= kOpenSteps) {
        play();
        v.shopPhase = ShopList;
        main = kWindowBusy;
    } else if (main == kWindowBusy && noButton && m.shopListWindow == 0) {
        main = kWindowActive;
    } else if (main == kWindowActive && cancel &&
               ((m.shopConfirmWindow == 0 && v.shopPhase == ShopConfirm) ||
                (m.shopListWindow == 0 && v.shopPhase == ShopList) ||
                v.shopPhase == ShopQuantity)) {
        play();
        // A cancel still held when the sub-window has gone finds the main window Busy, so it does
        // not close the shop as well. Active returns only after both buttons are up.
        main = kWindowBusy;
    } else if (main == kWindowBusy && noButton && m.shopQuantityWindow == 0 &&
               v.shopPhase == ShopChooseMode) {
        main = kWindowActive;
    } else if ((main == kWindowActive && cancel && v.shopPhase == ShopChooseMode &&
                m.shopQuantityWindow == 0) ||
               main == kWindowClosing) {
        main = kWindowClosing;
        // Closing goes on without cancel being held. From a topOpen of 2, two calls bring it to 0,
        // and the third releases the window and frees the message and command windows.
        if (m.topOpen > 0) {
            --m.topOpen;
        } else {
            m.topOpen = 0;
            main = kWindowReleased;
            m.messageWindow = 0;
            m.commandWindow = 0;
            m.commandCursor = 0;
            m.quantityCursor = 0;
            m.columnCursor = 0;
            m.buySellCursor = 0;
            v.itemListTop = 0;
        }
    } else if (main == kWindowReleased && !cancel) {
        main = kWindowClosed;
        RestartWriter(*this, w);
    }

    // The sub-window of the phase, while the main window is up.
    const bool mainUp = main == kWindowOpened || main == kWindowActive || main == kWindowBusy;
    WindowRule rule;
    rule.open = confirm;
    rule.openSound = true;
    rule.openHeld = confirm;
    rule.close = cancel;
    rule.closeSound = true;
    rule.releaseUp = noButton;
    if (mainUp && v.shopPhase == ShopQuantity) {
        const WindowEvent e = StepWindow(m.shopQuantityWindow, m.memberOpen, rule, sound);
        if (e == WindowEvent::Closed) m.quantityCursor = 0;
        // The phase moves back on Released and not already on Closed, since leaving it earlier
        // would end the stepping of this window.
        if (e == WindowEvent::Released) {
            v.shopPhase = ShopChooseMode;
            RestartWriter(*this, w);
        }
    } else if (mainUp && v.shopPhase == ShopConfirm) {
        const WindowEvent e = StepWindow(m.shopConfirmWindow, m.pageOpen, rule, sound);
        if (e == WindowEvent::Closed) m.columnCursor = 0;
        if (e == WindowEvent::Released) {
            v.shopPhase = ShopList;
            RestartWriter(*this, w);
        }
    } else if (mainUp && v.shopPhase == ShopList) {
        const WindowEvent e = StepWindow(m.shopListWindow, m.targetOpen, rule, sound);
        if (e == WindowEvent::Closed) {
            m.targetCursor = 0;
            m.targetColumn = 0;
        }
        if (e == WindowEvent::Released) {
            v.shopPhase = ShopQuantity;
            RestartWriter(*this, w);
        }
    }

    // The cursor of the phase moves in every state of the main window.
    const DirectionPair leftRight{(in.directions & kLeft) != 0, (in.directions & kRight) != 0};
    const DirectionPair upDown{(in.directions & kUp) != 0, (in.directions & kDown) != 0};
    switch (v.shopPhase) {
        case ShopChooseMode:
            m.buySellCursor = WrapCursor(
                m.buySellCursor, StepRepeat(m.buySellRepeat, shopRepeatPhase, leftRight, confirm),
                kTwoAnswers);
            break;
        case ShopQuantity:
            m.quantityCursor = WrapCursor(
                m.quantityCursor, StepRepeat(m.quantityRepeat, shopRepeatPhase, leftRight, confirm),
                kTwoAnswers);
            break;
        case ShopConfirm:
            m.columnCursor = WrapCursor(
                m.columnCursor, StepRepeat(m.columnRepeat, shopRepeatPhase, leftRight, confirm),
                kTwoAnswers);
            break;
        case ShopList: {
            const int rowMove = StepRepeat(m.targetRepeat, shopRowRepeatPhase, upDown, confirm);
            if (m.buySellCursor == kShopBuy) {
                // An empty shop counts as one row, so the wrap length is never below 1.
                const int goods = v.shopGoodsCount > 0 ? v.shopGoodsCount : 1;
                if (rowMove != 0) m.targetCursor = WrapCursor(m.targetCursor, rowMove, goods);
                break;
            }
            // itemListTop is a position and not a row: DrawDescription adds three per row, so top
            // 6, row 2 and column 1 give position 13.
            StepScrolledList(v.itemListTop, m.targetCursor, rowMove, kListPositions, kListRows);
            const int sideMove =
                StepRepeat(m.targetColumnRepeat, shopRepeatPhase, leftRight, confirm);
            if ((in.buttons & kPageButton) != 0) {
                v.itemListTop = PageListTop(v.itemListTop, sideMove, kListPositions, kListRows);
            } else if (sideMove != 0) {
                m.targetColumn = WrapCursor(m.targetColumn, sideMove, kListColumns);
            }
            break;
        }
        default:
            break;
    }
    return 1;
}
