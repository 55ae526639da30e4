#include <algorithm>

#include "app/Game.h"
#include "data/MapSceneEntity.h"

// Sum of the first count raw experience steps; the table has 100 of them.
int Game::CumulativeExp(int count) {
    const ExpTable& t = mapScene->GetTables().expTable;
    const int n = std::min(count, kExpTableSize);
    int sum = 0;
    for (int i = 0; i < n; ++i) sum += t.steps[i];
    return sum;
}
