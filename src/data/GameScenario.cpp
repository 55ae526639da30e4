#include "app/Game.h"

int Game::LoadScenario() {
    return 1;
}
int Game::LoadScenarioData() {
    return 1;
}
