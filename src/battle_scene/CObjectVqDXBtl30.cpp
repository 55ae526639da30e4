#include "battle_scene/CObjectVqDXBtl30.h"

#include "app/Game.h"

CObjectVqDXBtl30::CObjectVqDXBtl30()
    : system(theGame->system), mapScene(theGame->mapScene), battleScene(theGame->battleScene) {}

// The battlers' sprites, their upkeep and the effects come with the battle
// animations; the critical flash lives in CObjectVqDXBtl30Flash.cpp.
void CObjectVqDXBtl30::DrawBattleScene() {}
