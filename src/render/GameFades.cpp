#include "app/Game.h"

int Game::UpdateScreenFade() { return 1; }
int Game::UpdateBgmFade() { return 1; }
