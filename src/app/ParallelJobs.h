// A few threads sharing one list of independent jobs, for the start-up work
// that would otherwise keep the main thread waiting on files and decoders.
#pragma once
#include <functional>

// Threads RunJobs uses for start-up work: the processor's cores, at most 8.
int StartupThreads();

// Runs job(0) .. job(count - 1), each once, on up to `threads` threads, the
// calling thread among them, taking the indices in rising order; returns when
// every job has returned. Where no thread can be started, the calling thread
// runs them all.
void RunJobs(int count, int threads, const std::function<void(int)>& job);
