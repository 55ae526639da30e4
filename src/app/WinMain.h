#pragma once

// The program entry: start-up, main loop, normal or failure exit. Returns the
// exit code (0 on every path).
int wWinMain();
