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
            uint32_t budget = static_cast<uint32_t>(BudgetMs());
            do clock_.SleepMs(0);
            while (ElapsedMs() < budget);
            break;
        }
        case kTimerCounter:
            clock_.SleepMs(0);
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
