// The frame function of the field scene.
#pragma once

// One field frame: the player's turn on a cell, the event script, every map
// actor's step, the fades, the draw order, a battle start, the map and the
// actors, then the choice, message window, field menu and shop. Returns 0 when
// the leader's map sheet could not be loaded (nothing is queued then), else 1.
// A warp whose area fails to load returns to the title and ends the frame
// there, before anything is queued.
int RunFieldFrame();
