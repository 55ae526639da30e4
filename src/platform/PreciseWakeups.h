// Asks the kernel to wake the calling thread close to its timer deadlines:
// the least timer slack, and a short scheduler slice so that a waking thread
// takes the core from a busy neighbour instead of waiting for its turn.
// Best effort: a kernel that refuses either request keeps its defaults.
#pragma once

namespace plat {

void RequestPreciseWakeups();

// The end of a frame wait, which must not be held back by other programs:
// the calling thread runs it under the lowest real-time priority when the
// system allows that (a privileged process, or a real-time limit granted to
// the user) and under its own policy otherwise. Leave restores the thread's
// ordinary policy, its nice value and slice. A refusal is remembered, so a
// process without the right tries once.
void EnterTimedWait();
void LeaveTimedWait();
// True while the calling thread is inside a timed wait that was raised.
bool TimedWaitRaised();

}  // namespace plat
