#include "platform/PreciseWakeups.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/resource.h>

#include <thread>

namespace {

int Policy() {
    return sched_getscheduler(0) & ~SCHED_RESET_ON_FORK;
}

}  // namespace

// Whether the system grants real time or not, the thread comes back to its
// own policy and nice value, and nothing it starts meanwhile runs in real time.
TEST(PreciseWakeups, TimedWaitComesBackToTheOrdinaryPolicy) {
    std::thread([] {
        setpriority(PRIO_PROCESS, 0, 3);
        const int nice = getpriority(PRIO_PROCESS, 0);
        ASSERT_EQ(Policy(), SCHED_OTHER);

        plat::EnterTimedWait();
        if (plat::TimedWaitRaised()) {
            EXPECT_EQ(Policy(), SCHED_RR);
            int childPolicy = -1;
            std::thread([&] { childPolicy = Policy(); }).join();
            EXPECT_EQ(childPolicy, SCHED_OTHER);
        } else {
            EXPECT_EQ(Policy(), SCHED_OTHER) << "refused: the policy stays";
        }
        plat::LeaveTimedWait();
        EXPECT_FALSE(plat::TimedWaitRaised());
        EXPECT_EQ(Policy(), SCHED_OTHER);
        EXPECT_EQ(getpriority(PRIO_PROCESS, 0), nice);

        // A second stretch behaves as the first.
        plat::EnterTimedWait();
        plat::LeaveTimedWait();
        EXPECT_EQ(Policy(), SCHED_OTHER);
        EXPECT_EQ(getpriority(PRIO_PROCESS, 0), nice);
    }).join();
}
