#include "battle/CObjectVqDXBtl20.h"

#include "app/Game.h"

CObjectVqDXBtl20::CObjectVqDXBtl20()
    : sound(theGame->sound),
      system(theGame->system),
      mapScene(theGame->mapScene),
      battleScene(theGame->battleScene) {}

// Attacks, magic and items resolve nothing yet: every turn runs its clock
// without numbers.
void CObjectVqDXBtl20::ResolveBattleAction() {}
