// Every test binary ends at SIGINT and SIGTERM as a program does by default, SDL
// or not. SDL, which many tests bring up, turns those signals into a quit event
// that no test reads, so Ctrl+C or a timeout's signal would let the suite run on;
// its hint against that does not last, as SDL_Quit clears every hint. SDL only
// takes a signal it finds at its default, so a handler of ours keeps it off: it
// puts the default back and lets the signal end the process. A program a test
// starts gets the default again at exec.
#include <signal.h>

#include <initializer_list>

namespace {

void EndAsByDefault(int sig) {
    // SA_RESETHAND has put the default back: raised again, the signal ends the
    // process as soon as this handler returns.
    ::raise(sig);
}

struct DefaultSignals {
    DefaultSignals() {
        struct sigaction action {};
        action.sa_handler = EndAsByDefault;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;
        for (int sig : {SIGINT, SIGTERM}) ::sigaction(sig, &action, nullptr);
    }
} const kDefaultSignals;

}  // namespace
