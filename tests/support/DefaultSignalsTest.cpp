// The test binary ends at SIGINT and SIGTERM while SDL is up, as the play harness
// brings it up.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "support/PlayHarness.h"
#include "support/Process.h"

namespace {

TEST(DefaultSignals, SigintAndSigtermEndATestWithSdlUp) {
    for (int sig : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(strsignal(sig));
        // The child's exit status: 2 when SDL did not come up, 0 when it lived on
        // past the signal.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            testsupport::SdlEventsUp sdl;
            if ((SDL_WasInit(SDL_INIT_EVENTS) & SDL_INIT_EVENTS) == 0) ::_exit(2);
            ::raise(sig);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_TRUE(WaitForForked(child, status)) << "the child did not end";
        ASSERT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << "SDL did not come up";
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig)
            << (WIFEXITED(status) ? "it lived on past the signal" : "another signal ended it");
    }
}

}  // namespace
