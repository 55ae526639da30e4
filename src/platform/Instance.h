// Single-instance check. The first instance holds a lock file in the user's
// runtime folder for its whole run and records when its window is up; a second
// instance reads that record in place of searching for the window.
#pragma once

namespace plat {

enum class Instance { First, SecondFoundWindow, SecondNoWindow };

Instance AcquireInstance(const char* name);
// Called by the first instance once its window exists.
void MarkWindowUp();
// Drops the lock (tests only; the program keeps it until it ends).
void ReleaseInstanceForTest();

}  // namespace plat
