/*
 * Creates the long-lived objects behind theGame and deletes them in reverse order of creation.
 */
#include "app/Game.h"

#include "app/System.h"
#include "audio/CXa2.h"
#include "data/BattleSceneEntity.h"
#include "data/MapSceneEntity.h"
#include "input/CXi.h"
#include "render/CDx_Gr.h"

Game* theGame = nullptr;

Game::Game() {
    system = new System();
    mapScene = new MapSceneEntity();  // its constructor sets up the world data
    battleScene = new BattleSceneEntity();
    graphics = new CDx_Gr();
    input = new CXi();
    sound = new CXa2();
}

// The destructor deletes none of these, so this must run before the Game is deleted. Each pointer
// is nulled, which makes a second call harmless.
int Game::ReleaseMembers() {
    delete sound;
    sound = nullptr;
    delete input;
    input = nullptr;
    delete graphics;
    graphics = nullptr;
    delete battleScene;
    battleScene = nullptr;
    delete mapScene;
    mapScene = nullptr;
    delete system;
    system = nullptr;
    return 1;
}

int Game::RenderGameFrame() {
    graphics->RenderFrame();
    return 1;
}
