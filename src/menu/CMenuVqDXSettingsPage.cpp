// The settings page: every row's value carried into the engine in the frame it
// changes, pad buttons assigned by pressing them, and the page drawn from what
// is in force.
#include <cstdint>

#include "app/System.h"
#include "audio/CXa2.h"
#include "data/MapSceneEntity.h"
#include "input/CXi.h"
#include "menu/CMenuVqDX.h"
#include "menu/FieldMenu.h"
#include "platform/Pad.h"

namespace {

// Carries the settings rows into the engine and draws the page. The row numbers double as indexes
// into optionValues, which holds what the player has chosen, while shownSettings holds what the
// engine is using. ApplySettingsPage refreshes the shown values first, then applies the options,
// then draws the bars from the shown values. The labels, volume cells and value strings are drawn
// by separate functions over those bars.
enum SettingsRow {
    kRowScreen = 0,
    kRowVsync = 1,
    kRowTimer = 2,
    kRowFrameSkip = 3,
    kRowMusic = 4,
    kRowEffects = 5,
    kRowFirstPad = 6,
    kRowLastPad = 9,
    kRowSkin = 10,
};
// Indexes into shownSettings, numbered apart from the rows because the two volumes have no entry
// there. The four pad buttons take entries 4 to 7.
enum ShownSetting {
    kShownScreen = 0,
    kShownVsync = 1,
    kShownTimer = 2,
    kShownFrameSkip = 3,
    kShownFirstPad = 4,
};
constexpr int kPadRows = 4;
constexpr int kTimerNoWait = 3;
constexpr int kTimerModes = 4;
constexpr int kVolumeStep = 500;
constexpr int kVolumeMax = 10000;
// Twenty cells of kVolumeStep make up kVolumeMax: 20 * 500 = 10000.
constexpr int kVolumeCells = 20;

constexpr int kPageX = 304;
constexpr int kPageW = 879;
constexpr int kPageH = 720;
constexpr int kRowBarX = 356;
constexpr int kRowBarW = 188;
constexpr int kBarH = 20;
constexpr int kRowPitch = 52;
constexpr int kRowBarY = 54;
constexpr int kPadRowBarY = 78;
constexpr int kChoiceX = 394;
constexpr int kChoiceW = 188;
constexpr int kChoiceY[] = {78, 130, 182, 234};
constexpr int kDigitX = 576;
constexpr int kDigitW = 30;
constexpr int kPadBarY = 390;
constexpr int kSkinBarY = 598;

constexpr int kFirstLabelLine = 61;
constexpr int kLastLabelLine = 67;
constexpr int kLabelX = 358;
constexpr int kLabelY0 = -3118;
constexpr int kFirstPadLabelLine = 70;
constexpr int kLastPadLabelLine = 73;
constexpr int kPadLabelX = 398;
constexpr int kPadLabelY0 = -3252;
constexpr int kSkinLabelLine = 74;
constexpr int kSkinLabelY = 574;
constexpr int kFilledCellLine = 68;
constexpr int kEmptyCellLine = 69;
constexpr int kCellX = 398;
constexpr int kCellAdvance = 20;
constexpr int kMusicCellY = 284;
constexpr int kEffectCellY = 336;

constexpr int kValueUnits = 29;
struct ValueString {
    const char* text;
    int x, y;
};
// Each text is padded to 29 characters, the count passed when drawing, so kValueUnits must change
// with their length. The digits stand three characters apart to fall within the kDigitW bars.
constexpr ValueString kValueStrings[] = {
    {"      Window                 ", 398, 76},  {"    FullScreen               ", 586, 76},
    {"       OFF                   ", 398, 128}, {"       ON                    ", 586, 128},
    {"    timeGetTime              ", 398, 180}, {"PerformanceCounter           ", 586, 180},
    {"      Sleep                  ", 774, 180}, {"     No Wait                 ", 962, 180},
    {"       OFF                   ", 398, 232}, {"       ON                    ", 586, 232},
    {"0  1  2  3  4  5  6  7  8  9 ", 586, 388}, {"0  1  2  3  4  5  6  7  8  9 ", 586, 440},
    {"0  1  2  3  4  5  6  7  8  9 ", 586, 492}, {"0  1  2  3  4  5  6  7  8  9 ", 586, 544},
    {"0  1  2  3  4  5  6  7  8  9 ", 586, 596},
};

// Pad 0's face buttons in the order they are tested: a later one held wins.
constexpr uint16_t kFaceButtons[] = {plat::kPadA, plat::kPadB, plat::kPadX, plat::kPadY};

// The pad rows sit 24 pixels lower than the rest: row 5 is at 314, row 6 at 390, and row 10 is
// back on the common scale at 574.
int RowBarY(int row) {
    const bool padRow = row >= kRowFirstPad && row <= kRowLastPad;
    return (padRow ? kPadRowBarY : kRowBarY) + kRowPitch * row;
}

bool IsVolume(int value) {
    return value >= 0 && value <= kVolumeMax;
}

// Takes the values from the engine and not from the options, so the page does not show a setting
// before it is in force. A timer mode out of range leaves the last shown one standing.
void RefreshShownSettings(const System& sys, int* shown) {
    const ScreenMetrics& m = sys.metrics;
    shown[kShownScreen] = m.fullScreen != 0 ? 1 : 0;
    shown[kShownVsync] = m.vsyncOn != 0 ? 1 : 0;
    if (m.timerMode >= 0 && m.timerMode < kTimerModes) shown[kShownTimer] = m.timerMode;
    shown[kShownFrameSkip] = sys.runtime.frameSkip != 0 ? 1 : 0;
    for (int k = 0; k < kPadRows; ++k) shown[kShownFirstPad + k] = sys.input.padButtonMap[k];
}

// The button can be chosen with left and right or by pressing it on the pad. The pad is read
// second, so it wins when both happen in one frame.
void AssignPadButton(CMenuVqDX& view, int k, bool leftRight, int* shown) {
    InputWords& in = view.system->input;
    int* option = view.system->metrics.optionValues;
    if (leftRight) in.padButtonMap[k] = static_cast<uint8_t>(option[kRowFirstPad + k]);
    // Left and right have already been handled, so they work without a pad too.
    if (in.inputDevice != kInputKeyboardAndPad || view.input == nullptr) return;
    view.input->PollPads();
    const uint16_t held = view.input->pads[0].state.gamepad.buttons;
    // The loop runs on after a match: with A and Y both held, b = 3 is stored last and stays.
    for (int b = 0; b < kPadRows; ++b) {
        if ((held & kFaceButtons[b]) == 0) continue;
        in.padButtonMap[k] = static_cast<uint8_t>(b);
        option[kRowFirstPad + k] = b;
        // The shown values were refreshed before this call, so the new button has to be entered
        // here to be marked in the same frame.
        shown[kShownFirstPad + k] = b;
    }
}

void DrawVolumeCells(CMenuVqDX& view, int volume, int y) {
    const SystemTextTable& text = view.mapScene->tables.systemText;
    // Rounds down to whole cells: 7250 fills 14, and anything under 500 fills none.
    const int filled = volume / kVolumeStep;
    for (int d = 0; d < kVolumeCells; ++d) {
        const int line = d < filled ? kFilledCellLine : kEmptyCellLine;
        const char16_t* units = text.Row(line);
        for (int i = 0; i < text.lengths[line]; ++i)
            DrawGlyphText(view, units + i, 1, kCellX + kCellAdvance * d, y);
    }
}

}  // namespace

void ApplySettingsPage(CMenuVqDX& view) {
    MenuState& m = view.mapScene->menuState;
    System& sys = *view.system;
    ScreenMetrics& metrics = sys.metrics;
    RuntimeState& rt = sys.runtime;
    int* option = metrics.optionValues;
    int* shown = FieldMenu().shownSettings;
    const int row = m.rowCursor;
    const bool leftRight = (sys.input.directions & (kDirLeft | kDirRight)) != 0;

    // Filled before the options are applied, so most changes made below are marked on the next
    // call.
    RefreshShownSettings(sys, shown);
    view.DrawWindowGrowing(kPageX, 0, kPageW, kPageH, &m.pageOpen);
    view.DrawCursorFrame(kRowBarX, RowBarY(row), kRowBarW, kBarH, &m.pageOpen);

    // This only asks for the switch. The bar keeps its place until metrics.fullScreen itself has
    // changed.
    if (row == kRowScreen && option[kRowScreen] != metrics.fullScreen)
        metrics.screenToggleRequest = 1;
    // Applied whichever row is selected. Values other than 0 and 1 are ignored.
    if (option[kRowVsync] == 0 || option[kRowVsync] == 1) metrics.vsyncOn = option[kRowVsync];
    if (option[kRowTimer] >= 0 && option[kRowTimer] < kTimerModes) {
        // No Wait without VSync would run the game unpaced: choosing it turns
        // the VSync row on, until the player turns it off again.
        if (option[kRowTimer] == kTimerNoWait && metrics.timerMode != kTimerNoWait) {
            option[kRowVsync] = 1;
            // vsyncOn was already copied from the option above, so it has to be set here as well
            // to take effect in this frame.
            metrics.vsyncOn = 1;
        }
        // Must follow the test above, which recognises a new choice by comparing with the old
        // mode.
        metrics.timerMode = option[kRowTimer];
    }
    if (option[kRowFrameSkip] == 0 || option[kRowFrameSkip] == 1)
        rt.frameSkip = option[kRowFrameSkip];
    if (row == kRowMusic) {
        // The option counts steps, so 13 becomes 6500. Only left or right takes it over, so merely
        // selecting the row leaves the volume as it is.
        if (leftRight && IsVolume(rt.bgmVolume)) rt.bgmVolume = option[kRowMusic] * kVolumeStep;
        view.sound->ApplyBgmVolume();
    }
    if (row == kRowEffects) {
        view.sound->RetriggerSe0();
        if (leftRight && IsVolume(rt.seVolume)) rt.seVolume = option[kRowEffects] * kVolumeStep;
        view.sound->ApplySeVolume();
    }
    if (row >= kRowFirstPad && row <= kRowLastPad)
        AssignPadButton(view, row - kRowFirstPad, leftRight, shown);
    if (row == kRowSkin && leftRight) view.mapScene->vars.windowSkin = option[kRowSkin];

    // The four choice rows share one column pitch: shown timer mode 2 puts its bar at 394 + 2 *
    // 188 = 770.
    for (int k = 0; k < 4; ++k)
        view.DrawCursorFrame(kChoiceX + kChoiceW * shown[k], kChoiceY[k], kChoiceW, kBarH,
                             &m.pageOpen);
    for (int k = 0; k < kPadRows; ++k)
        view.DrawCursorFrame(kDigitX + kDigitW * shown[kShownFirstPad + k],
                             kPadBarY + kRowPitch * k, kDigitW, kBarH, &m.pageOpen);
    view.DrawCursorFrame(kDigitX + kDigitW * view.mapScene->vars.windowSkin, kSkinBarY, kDigitW,
                         kBarH, &m.pageOpen);
}

void DrawSettingsPageTexts(CMenuVqDX& view) {
    for (int line = kFirstLabelLine; line <= kLastLabelLine; ++line)
        DrawSystemLine(view, line, kLabelX, kRowPitch * line + kLabelY0);
    for (int line = kFirstPadLabelLine; line <= kLastPadLabelLine; ++line)
        DrawSystemLine(view, line, kPadLabelX, kRowPitch * line + kPadLabelY0);
    DrawSystemLine(view, kSkinLabelLine, kLabelX, kSkinLabelY);
    const RuntimeState& rt = view.system->runtime;
    // Drawn from the volumes in force and not from the option steps.
    DrawVolumeCells(view, rt.bgmVolume, kMusicCellY);
    DrawVolumeCells(view, rt.seVolume, kEffectCellY);
}

void DrawSettingsPageValues(CMenuVqDX& view) {
    for (const ValueString& s : kValueStrings) DrawNumberText(view, s.text, kValueUnits, s.x, s.y);
}
