#include "app/WinMain.h"

#include "app/Game.h"
#include "app/System.h"

int wWinMain() {
    theGame = new Game();
    theGame->ReleaseMembers();
    delete theGame;
    theGame = nullptr;
    return 0;
}
