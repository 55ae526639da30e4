/*
 * Borrows its pointers from theGame, which must exist first; destroying the view frees none.
 */
#include "menu/CMenuVqDX.h"

#include "app/Game.h"

CMenuVqDX::CMenuVqDX()
    : system(theGame->system),
      mapScene(theGame->mapScene),
      battleScene(theGame->battleScene),
      graphics(theGame->graphics),
      input(theGame->input),
      sound(theGame->sound) {}

CMenuVqDX::~CMenuVqDX() = default;
