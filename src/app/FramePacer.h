// Frame pacing of the main loop: frame start, the frame-skip test, the frame
// wait of the four timer modes and the advance through the frame pattern.
#pragma once
#include <cstdint>

#include "platform/Clock.h"

enum TimerMode { kTimerYield = 0, kTimerCounter = 1, kTimerSleep = 2, kTimerNoWait = 3 };
enum FramePattern { kPatternFlat = 0, kPatternThree = 1, kPatternFull = 2 };

constexpr int kFrameBaseMs = 16;
constexpr int kFrameExtraCount = 27;
// Added to the 16 ms base: 27 frames take 450 ms, 3 frames 50 ms.
constexpr int kFrameExtraMs[kFrameExtraCount] = {0, 1, 1, 1, 0, 1, 1, 1, 0, 1, 0, 1, 1, 1,
                                                 0, 0, 1, 1, 1, 1, 0, 0, 1, 1, 1, 0, 1};
constexpr int kFramesPerSecond = 60;
// The yield and counter waits sleep to a deadline this far before their end
// and yield or spin the rest, so the wait ends on the clock reading as ever.
// The margin widens at once after a late wake-up and narrows back slowly.
constexpr uint32_t kWakeMarginMinUs = 250;
constexpr uint32_t kWakeMarginMaxUs = 1500;

class FramePacer {
  public:
    explicit FramePacer(plat::Clock& clock) : clock_(clock) {}

    // qpcFramePeriod: low 32 bits of the counter frequency / 60.
    void SetCounterPeriod() {
        qpcFramePeriod = static_cast<uint32_t>(clock_.Frequency()) / kFramesPerSecond;
    }
    // Step 2: takes the frame start for this frame's timer mode.
    void BeginFrame(int timerMode);
    // Step 9: sets skipNextRender when the frame so far overran its budget.
    void CheckFrameSkip(int timerMode);
    // Step 10.
    void WaitForFrame(int timerMode, bool active);
    // Step 11.
    void AdvancePattern(int framePattern);
    // Ends the timed stretch a yield or counter wait leaves open for the next
    // frame start, when no frame follows.
    void EndWaits();
    // Step 4: true when this frame is rendered; clears a pending skip.
    bool TakeRender() {
        renderSkipped = skipNextRender != 0;
        skipNextRender = 0;
        return !renderSkipped;
    }
    int BudgetMs() const { return kFrameBaseMs + kFrameExtraMs[frameIndex]; }

    uint32_t frameStartMs = 0;
    uint32_t frameStartCounter = 0;
    int frameIndex = 0;
    int skipNextRender = 0;
    // This frame went unrendered: it does not arm a skip of the next one, so at
    // most one frame in two goes unrendered.
    bool renderSkipped = false;
    uint32_t qpcFramePeriod = 0;
    // How long before the end of a yield or counter wait its sleep ends.
    uint32_t wakeMarginUs = kWakeMarginMinUs;

  private:
    void SleepBeforeMsEnd(uint32_t budgetMs);
    void SleepBeforeCounterEnd();
    void SleepAndLearn(uint64_t deadline);
    uint32_t ElapsedMs() { return clock_.Ms() - frameStartMs; }
    uint32_t ElapsedCounter() {
        return static_cast<uint32_t>(clock_.Counter()) - frameStartCounter;
    }
    plat::Clock& clock_;
};

// Elapsed time past a budget, in wrapping 32-bit arithmetic.
inline bool Overran(uint32_t elapsed, uint32_t budget) {
    return elapsed > budget && elapsed - budget <= 0x80000000u;
}
