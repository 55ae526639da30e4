// One lock per music track: the stream thread's fill and the main thread's
// rewind of the same track never overlap.
#pragma once
#include <mutex>

std::mutex& TrackLock(int t);
