#include "battle/CObjectVqDXBtl21.h"

#include "app/Game.h"

CObjectVqDXBtl21::CObjectVqDXBtl21()
    : system(theGame->system), mapScene(theGame->mapScene), battleScene(theGame->battleScene) {}

// Nothing is resolved yet, so there is nothing to apply.
void CObjectVqDXBtl21::ApplyActionResult() {}
