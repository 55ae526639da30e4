// Back to the title at full black: the world, the battle and the menus reset,
// the music stopped, the title fading in. The field menu's quit and a warp
// whose area could not be loaded leave the field this way.
#pragma once

void ReturnToTitle();
