// The application object: owns the six long-lived objects of the run. Every
// other part reaches them through theGame.
#pragma once

class System;
class MapSceneEntity;
class BattleSceneEntity;
class CDx_Gr;
class CXi;
class CXa2;

class Game {
  public:
    Game();
    virtual ~Game() = default;
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    int ReleaseMembers();
    int RenderGameFrame();
    int CumulativeExp(int count);

    // Screen and music fades (render/fades).
    int UpdateScreenFade();
    int UpdateBgmFade();
    // Start-up data load (data/).
    int LoadGameData();
    // Scenario and map loading (data/).
    int LoadScenario();
    int LoadScenarioData();
    // Character statistics (data/).
    int RecalcCharacters();
    int LoadBaseStats();

    System* system = nullptr;
    MapSceneEntity* mapScene = nullptr;
    BattleSceneEntity* battleScene = nullptr;
    CDx_Gr* graphics = nullptr;
    CXi* input = nullptr;
    CXa2* sound = nullptr;
};

extern Game* theGame;
