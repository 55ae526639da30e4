#include "app/Game.h"

int Game::RecalcCharacters() {
    return 1;
}
int Game::LoadBaseStats() {
    return 1;
}
