/*
 * Fills the view's pointers from theGame, which must already exist.
 */
#include "battle/CObjectVqDXBtl.h"

#include "app/Game.h"

CObjectVqDXBtl::CObjectVqDXBtl()
    : system(theGame->system), mapScene(theGame->mapScene), battleScene(theGame->battleScene) {}
