/*
 * Copies the menu's pointers from theGame, which must already be set, and steps key-repeat
 * counters.
 */
#include "battle_scene/CMenuVqDXBtl.h"

#include "app/Game.h"

CMenuVqDXBtl::CMenuVqDXBtl()
    : graphics(theGame->graphics),
      sound(theGame->sound),
      system(theGame->system),
      mapScene(theGame->mapScene),
      battleScene(theGame->battleScene) {}

void StepBattleRepeat(int& counter, bool& fastPace, bool held, int slow, int fast) {
    if (!held) {
        counter = kRepeatReady;
        fastPace = false;
        return;
    }
    if (counter < kRepeatReady) {
        // From 50 the fast step gives 66, cut to 56; the slow step needs six calls.
        counter += fastPace ? fast : slow;
        if (counter >= kRepeatReady) {
            counter = kRepeatReady;
            fastPace = true;
        }
    }
}
