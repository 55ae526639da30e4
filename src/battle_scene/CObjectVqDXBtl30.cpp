/*
 * Copies three pointers from theGame, which must be set by then.
 */
#include "battle_scene/CObjectVqDXBtl30.h"

#include "app/Game.h"

CObjectVqDXBtl30::CObjectVqDXBtl30()
    : system(theGame->system), mapScene(theGame->mapScene), battleScene(theGame->battleScene) {}
