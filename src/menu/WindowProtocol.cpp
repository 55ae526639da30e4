#include "menu/WindowProtocol.h"

#include "app/System.h"
#include "audio/CXa2.h"
#include "menu/Menu.h"

namespace {

constexpr int kRepeatFastStep = 16;
constexpr int kPulseStep = 4;

void Sound(CXa2* sound) {
    if (sound) sound->PlaySe(kWindowSound);
}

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
            if (rule.openSound) Sound(sound);
            return OpenOneStep(state, openCounter, WindowEvent::OpenStarted);
        case kWindowOpening:
            return OpenOneStep(state, openCounter, WindowEvent::Opening);
        case kWindowOpened:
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
            if (!rule.releaseUp) return WindowEvent::None;
            state = kWindowClosed;
            return WindowEvent::Released;
        default:
            return WindowEvent::None;  // locked or busy: another window has the input
    }
}

int StepRepeat(int& counter, bool& phase, DirectionPair pair, bool confirmHeld) {
    int move = 0;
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
        pulse += falling ? -kPulseStep : kPulseStep;
    }
}

bool TakeConfirm(InputWords& in) {
    if ((in.buttons & kConfirmButton) == 0 || (in.buttonLatch & kConfirmButton) != 0) return false;
    in.buttonLatch |= kConfirmButton;
    return true;
}

void ReleaseConfirmLatch(InputWords& in) {
    if ((in.buttons & kConfirmButton) == 0) in.buttonLatch &= ~kConfirmButton;
}
