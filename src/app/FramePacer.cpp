/*
 * Times each frame and holds the loop back until its budget has passed. BeginFrame stores the
 * start readings that CheckFrameSkip, WaitForFrame and the sleep helpers measure from, so it comes
 * first in a frame. The overrun test has to run before the wait, which would otherwise count as
 * frame time. AdvancePattern comes last, since frameIndex sets the millisecond budget.
 */
#include "app/FramePacer.h"

#include <algorithm>

void FramePacer::BeginFrame(int timerMode) {
    if (timerMode == kTimerCounter) frameStartCounter = static_cast<uint32_t>(clock_.Counter());
    frameStartMs = clock_.Ms();
    // The previous wait's timed stretch lasts until the frame start is read,
    // so that ending it cannot hand the core to a neighbour before that.
    clock_.EndTimedWait();
}

void FramePacer::CheckFrameSkip(int timerMode) {
    if (renderSkipped) return;
    switch (timerMode) {
        case kTimerCounter:
            if (Overran(ElapsedCounter(), qpcFramePeriod)) skipNextRender = 1;
            break;
        case kTimerYield:
        case kTimerSleep:
            // Only a frame strictly over budget arms the skip: at frameIndex 1 the budget is 17
            // ms, so 17 passes and 18 skips.
            if (Overran(ElapsedMs(), static_cast<uint32_t>(BudgetMs()))) skipNextRender = 1;
            break;
        default:
            break;
    }
}

void FramePacer::WaitForFrame(int timerMode, bool active) {
    if (!active) {
        do clock_.SleepMs(1);
        while (ElapsedMs() < static_cast<uint32_t>(kFrameBaseMs));
        return;
    }
    switch (timerMode) {
        case kTimerYield: {
            const uint32_t budget = static_cast<uint32_t>(BudgetMs());
            clock_.BeginTimedWait();
            SleepBeforeMsEnd(budget);
            do clock_.SleepMs(0);
            while (ElapsedMs() < budget);
            break;
        }
        case kTimerCounter:
            // One yield is given before the timed stretch, since the loop that ends this wait
            // spins without yielding.
            clock_.SleepMs(0);
            clock_.BeginTimedWait();
            SleepBeforeCounterEnd();
            while (ElapsedCounter() < qpcFramePeriod) {
            }
            break;
        case kTimerSleep:
            do clock_.SleepMs(1);
            while (ElapsedMs() < static_cast<uint32_t>(kFrameBaseMs));
            break;
        default:
            break;
    }
}

// This mode sees whole milliseconds, so its sleep ends on a millisecond too,
// the margin rounded up: the yields then end the wait as they always did.
void FramePacer::SleepBeforeMsEnd(uint32_t budgetMs) {
    const uint64_t ticksPerMs = clock_.Frequency() / 1000;
    const uint64_t now = clock_.Counter();
    const uint64_t nowMs = now / ticksPerMs;
    const uint32_t elapsed = static_cast<uint32_t>(nowMs) - frameStartMs;
    const uint32_t marginMs = (wakeMarginUs + 999) / 1000;
    if (elapsed >= budgetMs || budgetMs - elapsed <= marginMs) return;
    // With budget 17, elapsed 5 and a 250 us margin rounded up to 1 ms, the deadline is nowMs +
    // 11, 16 ms into the frame.
    SleepAndLearn((nowMs + (budgetMs - elapsed - marginMs)) * ticksPerMs);
}

void FramePacer::SleepBeforeCounterEnd() {
    const uint64_t now = clock_.Counter();
    const uint32_t elapsed = static_cast<uint32_t>(now) - frameStartCounter;
    if (elapsed >= qpcFramePeriod) return;
    const uint64_t margin = uint64_t{wakeMarginUs} * clock_.Frequency() / 1'000'000;
    const uint64_t left = qpcFramePeriod - elapsed;
    if (left > margin) SleepAndLearn(now + left - margin);
}

void FramePacer::SleepAndLearn(uint64_t deadline) {
    clock_.SleepUntil(deadline);
    const uint64_t now = clock_.Counter();
    const uint64_t lateUs = now > deadline ? (now - deadline) * 1'000'000 / clock_.Frequency() : 0;
    // A quarter more than the last lateness: late wake-ups come in bursts.
    const uint32_t want = static_cast<uint32_t>(
        std::min<uint64_t>(kWakeMarginMinUs + lateUs + lateUs / 4, kWakeMarginMaxUs));
    // Waking 400 us late wants 250 + 400 + 100 = 750 us, taken at once. A punctual wake then wants
    // 250 and takes off (500 + 63) / 64 = 8, giving 742. Rounding up lets the margin reach the
    // wanted value.
    if (want > wakeMarginUs)
        wakeMarginUs = want;
    else
        wakeMarginUs -= (wakeMarginUs - want + 63) / 64;
}

void FramePacer::EndWaits() {
    clock_.EndTimedWait();
}

void FramePacer::AdvancePattern(int framePattern) {
    switch (framePattern) {
        case kPatternThree:
            // Indices 0, 1, 2 add 0, 1 and 1 ms, so three frames take 16 + 17 + 17 = 50 ms.
            frameIndex = (frameIndex + 1) % 3;
            break;
        case kPatternFull:
            frameIndex = (frameIndex + 1) % kFrameExtraCount;
            break;
        default:
            frameIndex = 0;
            break;
    }
}
