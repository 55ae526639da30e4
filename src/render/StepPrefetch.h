// The work of the coming start-up load steps, done on a worker thread while
// the title's frames run: the images of each step's rows decoded into the
// program's image cache, and the step's atlas page painted. Each step still
// makes every one of its textures on the main thread at its own frame; what
// the worker has not done, or could not do (a file missing or damaged), the
// step does itself as before, with its message.
#pragma once
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "render/CFontDX.h"
#include "render/Dib.h"

class StepPrefetch {
  public:
    struct Step {
        std::vector<std::u16string> files;  // full paths of the images the step loads
        CFontDX::AtlasPageInput page;
        bool operator==(const Step&) const = default;
    };
    // Steps the worker works ahead of the main thread at most, which bounds the
    // memory its pages and images hold.
    static constexpr int kAhead = 2;

    StepPrefetch() = default;
    ~StepPrefetch();
    StepPrefetch(const StepPrefetch&) = delete;
    StepPrefetch& operator=(const StepPrefetch&) = delete;

    // Forgets any earlier work and starts on steps first, first + 1, ...
    void Start(int first, std::vector<Step> steps);
    // The main thread has come to `step`: waits while the worker is on it, keeps
    // the worker off it when it has not begun it, and hands over the page
    // painted for it when painted from exactly `page`.
    std::optional<Dib> Reach(int step, const CFontDX::AtlasPageInput& page);
    // Whether the schedule running is that of `steps` from `first` on: one
    // started earlier from the same files and pages.
    bool Runs(int first, const std::vector<Step>& steps);
    // The first step of the schedule held (one carried on by Runs keeps its
    // first step), or -1 when none is held.
    int FirstStep();
    // Stops the worker after the image or page it is on and forgets its work.
    void Stop();
    // Waits until the worker is done with `step`, or will not work on it.
    void WaitPast(int step);

  private:
    void Work();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::thread worker_;
    int first_ = 0;
    std::vector<Step> steps_;                // fixed while the worker runs
    std::vector<std::optional<Dib>> pages_;  // by step - first_
    int next_ = 0;                           // the worker's next step, from first_
    int working_ = -1;                       // the step it is on
    int reached_ = -1;                       // the main thread's step
    bool stop_ = false;
    bool running_ = false;  // the worker has steps left
};

// The program's one prefetch of the start-up schedule.
StepPrefetch& TheStepPrefetch();
