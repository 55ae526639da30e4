// Leaving play at full black: the world, the battle and the menus reset, the
// music stopped, the next scene fading in. Every return to the title goes this
// way (the field menu's quit, a warp whose area could not be loaded, the event
// script's request, the ending's end and a game over), and so does the way to
// the ending, so a new game or a continue inherits nothing of the last one.
#pragma once

#include "app/SceneTable.h"

// `nextScene` is kSceneTitle or kSceneEnding.
void ReturnToTitle(int nextScene = kSceneTitle);
