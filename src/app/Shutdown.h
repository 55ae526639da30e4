#pragma once

// Releases everything in the reverse order of start-up; safe at any point after
// the Game exists. Returns true.
bool Shutdown();

// The data folder's font file, added at start-up and removed at shutdown.
void AddGameFont();
void RemoveGameFont();
