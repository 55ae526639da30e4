/*
 * Holds the stepping rules that menu windows share: opening and closing, key repeat, cursor
 * movement, the pulse and the confirm button. The functions keep no state of their own; callers
 * pass in their counters and flags and call once per step. StepWindow drives a window round its
 * cycle of states and reports each change as an event. The party cursor functions skip absent
 * members through Present.
 */
#include "menu/WindowProtocol.h"

#include "app/System.h"
#include "audio/CXa2.h"
#include "data/GameTables.h"
#include "data/GameVariables.h"
#include "menu/Menu.h"

namespace {

constexpr int kRepeatFastStep = 16;
constexpr int kPulseStep = 4;

// A null sound leaves the window silent.
void Sound(CXa2* sound) {
    if (sound) sound->PlaySe(kWindowSound);
}

// From counter 0, eight calls grow the window to kOpenSteps and the ninth reports Opened, so the
// full size lasts a step before the state changes.
WindowEvent OpenOneStep(int& state, int& counter, WindowEvent growing) {
    state = kWindowOpening;
    if (counter < kOpenSteps) {
        ++counter;
        return growing;
    }
    counter = kOpenSteps;
    state = kWindowOpened;
    return WindowEvent::Opened;
}

// Mirrors the opening: eight shrinking calls from 8 to 0, then a ninth that reports Closed.
WindowEvent CloseOneStep(int& state, int& counter, WindowEvent shrinking) {
    state = kWindowClosing;
    if (counter > 0) {
        --counter;
        return shrinking;
    }
    counter = 0;
    state = kWindowReleased;
    return WindowEvent::Closed;
}

}  // namespace

WindowEvent StepWindow(int& state, int& openCounter, const WindowRule& rule, CXa2* sound) {
    switch (state) {
        case kWindowClosed:
            if (!rule.open) return WindowEvent::None;
            // The sound plays once, because the first step already moves the state on to opening.
            if (rule.openSound) Sound(sound);
            return OpenOneStep(state, openCounter, WindowEvent::OpenStarted);
        case kWindowOpening:
            return OpenOneStep(state, openCounter, WindowEvent::Opening);
        case kWindowOpened:
            // While openHeld is set the window stays fully open without becoming active, and close
            // is not looked at.
            if (rule.openHeld) return WindowEvent::None;
            state = kWindowActive;
            return WindowEvent::Activated;
        case kWindowActive:
            if (!rule.close) return WindowEvent::None;
            if (rule.closeSound) Sound(sound);
            return CloseOneStep(state, openCounter, WindowEvent::CloseStarted);
        case kWindowClosing:
            return CloseOneStep(state, openCounter, WindowEvent::Closing);
        case kWindowReleased:
            // A closed window cannot open again until releaseUp lets it return to kWindowClosed.
            if (!rule.releaseUp) return WindowEvent::None;
            state = kWindowClosed;
            return WindowEvent::Released;
        default:
            return WindowEvent::None;  // locked or busy: another window has the input
    }
}

// A new direction moves at once. While it is held, the next move comes kRepeatIdle calls later,
// and further ones after kRepeatIdle / 16 calls, rounded up. With both directions down, the first
// wins.
int StepRepeat(int& counter, bool& phase, DirectionPair pair, bool confirmHeld) {
    int move = 0;
    // Holding confirm blocks the move but leaves the counter idle, so the move comes as soon as
    // confirm is let go.
    if (counter == kRepeatIdle && !confirmHeld && (pair.first || pair.second)) {
        move = pair.first ? -1 : 1;
        counter = 0;
    }
    if (!pair.first && !pair.second) {
        counter = kRepeatIdle;
        phase = false;
    } else if (counter < kRepeatIdle) {
        // The move above counts as the first frame of the delay.
        counter += phase ? kRepeatFastStep : 1;
        if (counter >= kRepeatIdle) {
            counter = kRepeatIdle;
            phase = true;
        }
    }
    return move;
}

// Overshoot goes to the opposite end and is not carried over: with n = 4, cursor 3 plus 2 gives 0.
// n must be at least 1.
int WrapCursor(int cursor, int delta, int n) {
    const int next = cursor + delta;
    if (next < 0) return n - 1;
    if (next >= n) return 0;
    return next;
}

void StepPulse(int& pulse, bool& falling) {
    if (pulse >= kPulseTop || pulse < 0) {
        falling = true;
        pulse -= kPulseStep;
    } else if (pulse == 0) {
        falling = false;
        pulse = kPulseStep;
    } else {
        // The turn at the bottom needs exactly 0, so the pulse has to stay a multiple of 4: 8, 4,
        // 0, 4.
        pulse += falling ? -kPulseStep : kPulseStep;
    }
}

// The latch makes one press count once, and for the first caller only; ReleaseConfirmLatch must
// run with the button up before another press is taken.
bool TakeConfirm(InputWords& in) {
    if ((in.buttons & kConfirmButton) == 0 || (in.buttonLatch & kConfirmButton) != 0) return false;
    in.buttonLatch |= kConfirmButton;
    return true;
}

void ReleaseConfirmLatch(InputWords& in) {
    if ((in.buttons & kConfirmButton) == 0) in.buttonLatch &= ~kConfirmButton;
}

namespace {

bool Present(const GameVariables& vars, int position) {
    const int id = vars.partyOrder[position];
    // The range test comes first because id indexes the absent array.
    return id >= 0 && id < kCharacterCount && vars.absent[id] == 0;
}

int PartyPositions(const GameVariables& vars) {
    return vars.partyCount < 0
               ? 0
               : (vars.partyCount > kPartySlotCount ? kPartySlotCount : vars.partyCount);
}

int LastPresentMember(const GameVariables& vars) {
    for (int p = PartyPositions(vars) - 1; p >= 0; --p)
        if (Present(vars, p)) return p;
    return 0;
}

}  // namespace

int FirstPresentMember(const GameVariables& vars, int none) {
    const int n = PartyPositions(vars);
    for (int p = 0; p < n; ++p)
        if (Present(vars, p)) return p;
    return none;
}

// Only the sign of delta matters. The search wraps round the ends, so a sole present member gets
// its own position back.
int StepPartyCursor(int cursor, int delta, const GameVariables& vars) {
    const int n = PartyPositions(vars);
    if (delta > 0) {
        for (int p = cursor + 1; p < n; ++p)
            if (Present(vars, p)) return p;
        return FirstPresentMember(vars);
    }
    if (delta < 0) {
        for (int p = cursor - 1; p >= 0 && p < n; --p)
            if (Present(vars, p)) return p;
        return LastPresentMember(vars);
    }
    return cursor;
}

void StepScrolledList(int& top, int& row, int delta, int positions, int rows) {
    // The top that shows the last full page; positions must be at least kListColumns * rows or
    // this turns negative.
    const int lastTop = positions - kListColumns * rows;
    if (delta < 0) {
        if (row > 0) {
            --row;
        } else if (top > 0) {
            // Moving top by a whole row of columns keeps the cursor's column.
            top -= kListColumns;
        } else {
            top = lastTop;
            row = rows - 1;
        }
    } else if (delta > 0) {
        if (row < rows - 1) {
            ++row;
        } else if (top < lastTop) {
            top += kListColumns;
        } else {
            top = 0;
            row = 0;
        }
    }
}

// Unlike the row step, paging stops at the ends: with 100 positions and pages of 20, top 70 moves
// to 80, not 90.
int PageListTop(int top, int delta, int positions, int rows) {
    const int page = kListColumns * rows;
    const int lastTop = positions - page;
    const int next = top + delta * page;
    if (next < 0) return 0;
    if (next > lastTop) return lastTop;
    return next;
}

// Resets the counters only; emptying the glyph texture is left to ReleaseMessageGlyphs.
void RestartMessageWriter(MessageWriterState& writer) {
    writer.descIndex = 1;
    writer.lastDescIndex = 0;
    writer.writerSpare = 0;
    writer.glyphCount = 0;
    writer.writerLine = 0;
    writer.pageComplete = 0;
}
