#include "battle_scene/RunBattleFrame.h"

// The battle is not built yet: the frame queues nothing, so the last batch is
// drawn again.
int RunBattleFrame() { return 1; }
