#include "platform/PreciseWakeups.h"

#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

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

}  // namespace

void RequestPreciseWakeups() {
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    SchedAttr attr{};
    attr.size = sizeof attr;
    attr.policy = SCHED_OTHER;
    attr.nice = static_cast<int32_t>(getpriority(PRIO_PROCESS, 0));
    attr.runtime = kSliceNs;
    syscall(SYS_sched_setattr, 0, &attr, 0u);
}

}  // namespace plat
