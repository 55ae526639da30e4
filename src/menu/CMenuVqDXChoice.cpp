// The two-line choice below the last page of a message: it opens once the page
// is typed, its cursor toggles between the lines, and confirm or cancel
// answers with the line under the cursor.
#include "app/System.h"
#include "audio/CXa2.h"
#include "data/MapSceneEntity.h"
#include "menu/CMenuVqDX.h"
#include "menu/MessageWindow.h"
#include "menu/WindowProtocol.h"
#include "render/CDx_Gr.h"
#include "render/SpriteRecord.h"

namespace {

constexpr int kChoiceLines = 2;
constexpr int kQuitCommand = 7;  // the field menu's quit window shares the choice's window
constexpr int kWindowX = 851;
constexpr int kWindowW = 200;
constexpr int kWindowRise = 224;  // full window: 50 high, its top 224 above the view's bottom
constexpr int kTextX = 855;
constexpr int kTextRise = 220;
constexpr int kLineHeight = 20;
constexpr int kCursorW = 190;
constexpr int kCharAdvance = 20;
constexpr int kFirstLineText = 15;  // system text of the two lines
constexpr int kSecondLineText = 16;

}  // namespace

// Call once per frame. memberWindow carries the progress from opening through opened, active,
// closing and released to closed, and at most one branch of the chain below runs in a call. The
// opening state must already be set when this is called; nothing here sets it.
int CMenuVqDX::UpdateChoice() {
    MenuState& m = mapScene->GetMenuState();
    GameVariables& v = mapScene->GetVariables();
    MessageWriterState& w = mapScene->GetTables().messageWriter;
    const InputWords& in = system->GetInputWords();
    const bool held = (in.buttons & (kConfirmButton | kCancelButton)) != 0;
    const bool confirmHeld = (in.buttons & kConfirmButton) != 0;
    const bool done = w.pageComplete == 1;

    StepPulse(v.menuPulse, choicePulseDown);

    // Runs on the answering press and again each frame while the state is closing. Each call takes
    // one step off memberOpen; the call that finds it at 0 releases the window and resets the
    // message writer for the next text.
    auto close = [&] {
        m.memberWindow = kWindowClosing;
        if (m.memberOpen > 0) {
            --m.memberOpen;
            return;
        }
        m.memberOpen = 0;
        m.memberWindow = kWindowReleased;
        m.commandWindow = 0;
        m.memberCursor = 0;
        m.quantityCursor = 0;
        w.descIndex = 1;
        w.lastDescIndex = 0;
        ResetMessageWriter();
    };

    if (IsWindowShown(m.messageWindow)) {
        // Waits for the page to be typed out. The sound belongs to the first step alone, when
        // memberOpen is still 0.
        if (m.memberWindow == kWindowOpening && done) {
            if (m.memberOpen == 0 && sound) sound->PlaySe(kWindowSound);
            if (m.memberOpen < kOpenSteps) {
                ++m.memberOpen;
            } else {
                m.memberOpen = kOpenSteps;
                m.memberWindow = kWindowOpened;
            }
        } else if (!confirmHeld && m.memberWindow == kWindowOpened && done) {
            // A confirm still held from before must be let go first, or it would answer the choice
            // at once.
            m.memberWindow = kWindowActive;
        } else if (held && m.memberWindow == kWindowActive) {
            // Confirm and cancel both answer with the line under the cursor.
            if (sound) sound->PlaySe(kWindowSound);
            close();
        } else if (m.memberWindow == kWindowClosing) {
            close();
        } else if (!held && m.memberWindow == kWindowReleased) {
            // Both buttons must be up before the state becomes closed, so the answering press has
            // ended by then.
            m.memberWindow = kWindowClosed;
        }
    }

    // The quit window uses the same memberWindow and memberCursor, so the choice leaves the cursor
    // alone on that row.
    if (m.memberWindow == kWindowActive && m.commandCursor != kQuitCommand) {
        const DirectionPair upDown{(in.directions & 1) != 0, (in.directions & 2) != 0};
        const int move = StepRepeat(m.memberRepeat, choiceRepeatPhase, upDown, confirmHeld);
        if (move != 0) m.memberCursor = WrapCursor(m.memberCursor, move, kChoiceLines);
    }

    const int viewHeight = system->GetScreenMetrics().viewHeight;
    const int c = m.memberOpen;
    if (c > 0) {
        // Grows from the centre, reaching the full 200 by 50 at step 8. At c = 4 the left edge is
        // 851 + 4 * 200 / 16 = 901 and the width 100, while the top sits 12 lower and the height
        // is 25.
        DrawWindow(kWindowX + (kOpenSteps - c) * kWindowW / 16,
                   viewHeight - kWindowRise + (400 - 50 * c) / 16, 25 * c, 50 * c / kOpenSteps);
    }
    DrawCursorFrame(kTextX, viewHeight - kTextRise + kLineHeight * m.memberCursor, kCursorW,
                    kLineHeight, &m.memberOpen);

    // Copied each frame, so it follows the cursor even before an answer. It is back at 0 in the
    // frame that releases the window, because close() clears the cursor first.
    v.choiceAnswer = m.memberCursor;

    const bool shown = m.memberWindow == kWindowOpened || m.memberWindow == kWindowActive;
    // The lines need a fully open window, so they vanish as soon as closing starts.
    if (IsWindowShown(m.messageWindow) && shown && done) {
        const SystemTextTable& text = mapScene->GetTables().systemText;
        const int lines[] = {kFirstLineText, kSecondLineText};
        for (int k = 0; k < kChoiceLines; ++k) {
            const char16_t* row = text.Row(lines[k]);
            const int y = viewHeight - kTextRise + kLineHeight * k;
            // The second bound keeps a stored length above the row size from reading past the row.
            for (int i = 0; i < text.lengths[lines[k]] && i < SystemTextTable::kRowUnits; ++i) {
                GlyphCell cell{row[i], 0, 0, 0};
                // Must come before the sprite is built, which takes its source position and slot
                // from the cell.
                LocateGlyph(&cell);
                SpriteRecord s = PlainSprite(kTextX + kCharAdvance * i, y, kGlyphCellPixels,
                                             kGlyphCellPixels, cell.srcX, cell.srcY,
                                             kGlyphCellPixels, kGlyphCellPixels, cell.slot);
                graphics->AddSprite(&s);
            }
        }
    }
    return 1;
}
