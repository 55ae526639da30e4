#include "app/Game.h"

int Game::LoadGameData() {
    return 1;
}
