/*
 * Passes each sprite record straight to the renderer's AddSprite; Submit returns 1 every time.
 */
#include "render/CSetVerTex.h"

#include "app/Game.h"
#include "render/CDx_Gr.h"

CSetVerTex::CSetVerTex()
    : graphics(theGame->graphics), system(theGame->system), mapScene(theGame->mapScene) {}

int CSetVerTex::Submit(const SpriteRecord* sprite) {
    graphics->AddSprite(sprite);
    return 1;
}
