#include "platform/PreciseWakeups.h"

#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>

namespace plat {

namespace {

// The kernel's sched_attr (sched_setattr(2)); glibc has no wrapper for it.
struct SchedAttr {
    uint32_t size;
    uint32_t policy;
    uint64_t flags;
    int32_t nice;
    uint32_t priority;
    uint64_t runtime;  // for SCHED_OTHER: the requested slice, in ns
    uint64_t deadline;
    uint64_t period;
};

// Longer than the stretch a frame wait stays awake at its end, so that stretch
// runs on one slice; far shorter than the kernel's default of a few ms.
constexpr uint64_t kSliceNs = 1'000'000;
// Above every ordinary thread, below anything else that asked for real time.
constexpr int kTimedWaitPriority = 1;

std::atomic<bool> g_realTimeRefused{false};
thread_local bool t_raised = false;
thread_local int t_nice = 0;

bool SetOrdinaryPolicy(int nice) {
    SchedAttr attr{};
    attr.size = sizeof attr;
    attr.policy = SCHED_OTHER;
    attr.nice = nice;
    attr.runtime = kSliceNs;
    return syscall(SYS_sched_setattr, 0, &attr, 0u) == 0;
}

}  // namespace

void RequestPreciseWakeups() {
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    SetOrdinaryPolicy(getpriority(PRIO_PROCESS, 0));
}

void EnterTimedWait() {
    if (t_raised || g_realTimeRefused.load(std::memory_order_relaxed)) return;
    const int nice = getpriority(PRIO_PROCESS, 0);
    sched_param p{};
    p.sched_priority = kTimedWaitPriority;
    // Threads or processes started meanwhile must not inherit real time.
    if (sched_setscheduler(0, SCHED_RR | SCHED_RESET_ON_FORK, &p) != 0) {
        g_realTimeRefused.store(true, std::memory_order_relaxed);
        return;
    }
    t_nice = nice;
    t_raised = true;
}

void LeaveTimedWait() {
    if (!t_raised) return;
    t_raised = false;
    if (SetOrdinaryPolicy(t_nice)) return;
    // A kernel without sched_setattr: the plain call, then the nice value.
    sched_param p{};
    sched_setscheduler(0, SCHED_OTHER, &p);
    setpriority(PRIO_PROCESS, 0, t_nice);
}

bool TimedWaitRaised() {
    return t_raised;
}

}  // namespace plat
