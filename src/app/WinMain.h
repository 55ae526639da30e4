#pragma once

// The program entry: start-up, main loop, normal or failure exit. Returns the
// exit code: 0 for the normal exit and for a second instance that leaves at
// once, 1 for every failure exit.
int wWinMain();
