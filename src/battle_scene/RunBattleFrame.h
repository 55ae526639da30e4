#pragma once

// Frame function of the battle scene; returns 1.
int RunBattleFrame();
