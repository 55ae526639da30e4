// The application object: owns the six long-lived objects of the run. Every
// other part reaches them through theGame.
#pragma once
#include <memory>
#include <string_view>

#include "app/RollSource.h"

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
    bool LoadScenario(int scenarioNumber);
    bool LoadScenarioData(std::u16string_view fileList, std::u16string_view graphicsList,
                          std::u16string_view sharedList);
    // Character statistics (data/).
    bool RecalcCharacters();
    bool LoadBaseStats();
    // A fresh dice source for one rolling call (see RollSource.h).
    std::unique_ptr<RollSource> NewRolls() { return rolls->Make(); }

    System* system = nullptr;
    MapSceneEntity* mapScene = nullptr;
    BattleSceneEntity* battleScene = nullptr;
    CDx_Gr* graphics = nullptr;
    CXi* input = nullptr;
    CXa2* sound = nullptr;
    // Not owned; tests swap it for a fixed seed or a script.
    RollFactory* rolls = &ClockSeededRolls();
};

extern Game* theGame;
