/*
 * Runs a schedule of load steps on one worker thread, ahead of the main thread that consumes them.
 * Start hands over the steps, Work decodes their images and paints their pages, and Reach collects
 * a page and lets the worker move on. One mutex guards the indexes and pages, and one condition
 * variable wakes both sides; decoding and painting run unlocked.
 */
#include "render/StepPrefetch.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "render/CLoadTex.h"
#include "render/DecodedImages.h"

StepPrefetch::~StepPrefetch() {
    Stop();
}

void StepPrefetch::Start(int first, std::vector<Step> steps) {
    Stop();
    std::lock_guard lock(mutex_);
    first_ = first;
    steps_ = std::move(steps);
    pages_.assign(steps_.size(), std::nullopt);
    next_ = 0;
    working_ = -1;
    reached_ = -1;
    stop_ = false;
    running_ = true;
    try {
        worker_ = std::thread(&StepPrefetch::Work, this);
    } catch (const std::system_error&) {
        // No worker: every step does its own work, as without a prefetch.
        running_ = false;
        steps_.clear();
        pages_.clear();
    }
}

std::optional<Dib> StepPrefetch::Reach(int step, const CFontDX::AtlasPageInput& page) {
    std::unique_lock lock(mutex_);
    const int i = step - first_;
    if (i < 0 || i >= static_cast<int>(steps_.size())) return std::nullopt;
    reached_ = i;
    changed_.wait(lock, [&] { return working_ != i; });
    // Earlier steps not yet begun are given up too: reaching index 4 with next_ at 2 sets it to 5.
    if (next_ <= i) next_ = i + 1;
    changed_.notify_all();
    std::optional<Dib> painted = std::move(pages_[i]);
    pages_[i].reset();
    if (painted && !(steps_[i].page == page)) painted.reset();
    return painted;
}

bool StepPrefetch::Runs(int first, const std::vector<Step>& steps) {
    std::lock_guard lock(mutex_);
    const int skip = first - first_;
    // With first_ 10 and reached_ 2, first may be at most 13; 14 would leave out a step not yet
    // reached. The equal lengths keep std::equal inside steps_.
    if (!running_ || skip < 0 || skip > reached_ + 1 ||
        static_cast<int>(steps_.size()) - skip != static_cast<int>(steps.size()))
        return false;
    return std::equal(steps.begin(), steps.end(), steps_.begin() + skip);
}

int StepPrefetch::FirstStep() {
    std::lock_guard lock(mutex_);
    return steps_.empty() ? -1 : first_;
}

void StepPrefetch::Stop() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    // Joined without the lock, because the worker needs the mutex to see stop_ and leave.
    if (worker_.joinable()) worker_.join();
    std::lock_guard lock(mutex_);
    steps_.clear();
    pages_.clear();
}

void StepPrefetch::Work() {
    // Every image of the step is decoded before its page is painted, and the
    // main thread waits for a step the worker is on: a step never decodes a
    // file the worker is decoding.
    DecodedImages& images = TheDecodedImages();
    CLoadTex loader(nullptr);
    std::unique_lock lock(mutex_);
    const int count = static_cast<int>(steps_.size());
    for (;;) {
        // At the start reached_ is -1, so indexes 0 and 1 may run; index 2 waits until Reach is
        // called for index 0.
        changed_.wait(lock, [&] { return stop_ || next_ >= count || next_ <= reached_ + kAhead; });
        if (stop_ || next_ >= count) break;
        const int i = next_++;
        working_ = i;
        // This reference is used unlocked; it stays valid because Stop joins the worker before it
        // clears steps_.
        const Step& step = steps_[i];
        lock.unlock();
        bool stopped = false;
        for (const std::u16string& file : step.files) {
            images.Prefetch(file, loader);
            lock.lock();
            stopped = stop_;
            lock.unlock();
            if (stopped) break;
        }
        std::optional<Dib> painted;
        if (!stopped) painted = CFontDX::PaintAtlasPage(step.page);
        lock.lock();
        pages_[i] = std::move(painted);
        working_ = -1;
        changed_.notify_all();
    }
    working_ = -1;
    running_ = false;
    changed_.notify_all();
}

void StepPrefetch::WaitPast(int step) {
    std::unique_lock lock(mutex_);
    const int i = step - first_;
    // next_ moves on before the work begins, so working_ must be checked as well. A worker that
    // has ended advances nothing more, hence running_.
    changed_.wait(lock, [&] { return !running_ || (working_ != i && next_ > i); });
}

StepPrefetch& TheStepPrefetch() {
    // The image cache is made first so that it outlives the worker at exit.
    TheDecodedImages();
    static StepPrefetch prefetch;
    return prefetch;
}
