#include "app/FramePacer.h"

void FramePacer::BeginFrame(int timerMode) {
    if (timerMode == kTimerCounter) frameStartCounter = static_cast<uint32_t>(clock_.Counter());
    frameStartMs = clock_.Ms();
}

void FramePacer::CheckFrameSkip(int timerMode) {
    if (renderSkipped) return;
    switch (timerMode) {
        case kTimerCounter:
            if (Overran(ElapsedCounter(), qpcFramePeriod)) skipNextRender = 1;
            break;
        case kTimerYield:
        case kTimerSleep:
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
            // Short sleeps leave the core free; the yields end the wait where
            // they always did.
            uint32_t budget = static_cast<uint32_t>(BudgetMs());
            for (uint32_t e = ElapsedMs(); e < budget && budget - e > kSleepUntilLeftMs;
                 e = ElapsedMs())
                clock_.SleepMs(1);
            do clock_.SleepMs(0);
            while (ElapsedMs() < budget);
            break;
        }
        case kTimerCounter: {
            clock_.SleepMs(0);
            const uint32_t leftForSpin =
                static_cast<uint32_t>(clock_.Frequency() / 1000 * kSleepUntilLeftMs);
            for (uint32_t e = ElapsedCounter();
                 e < qpcFramePeriod && qpcFramePeriod - e > leftForSpin; e = ElapsedCounter())
                clock_.SleepMs(1);
            while (ElapsedCounter() < qpcFramePeriod) {
            }
            break;
        }
        case kTimerSleep:
            do clock_.SleepMs(1);
            while (ElapsedMs() < static_cast<uint32_t>(kFrameBaseMs));
            break;
        default:
            break;
    }
}

void FramePacer::AdvancePattern(int framePattern) {
    switch (framePattern) {
        case kPatternThree:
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
