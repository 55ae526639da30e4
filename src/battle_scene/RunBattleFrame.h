#pragma once

// Frame function of the battle scene; returns 1.
int RunBattleFrame();

// The backdrop sprite of backdrop n (0..15; any other number draws 0).
int DrawBattleBackdrop(int backdrop);
