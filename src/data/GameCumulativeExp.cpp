#include "app/Game.h"

int Game::CumulativeExp(int) {
    return 0;
}
