// Asks the kernel to wake the calling thread close to its timer deadlines:
// the least timer slack, and a short scheduler slice so that a waking thread
// takes the core from a busy neighbour instead of waiting for its turn.
// Best effort: a kernel that refuses either request keeps its defaults.
#pragma once

namespace plat {

void RequestPreciseWakeups();

}  // namespace plat
