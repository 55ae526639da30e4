// The title screen: the loading picture while the start-up load runs, then
// the scrolling background, the logo, New game and Continue with its load
// grid. A view built on the stack for one frame.
#pragma once
#include "menu/Menu.h"

class CXa2;
class System;

constexpr int kNewGameScenario = 901;
constexpr int kNewGameMapX = 2208;  // cell 46, 57
constexpr int kNewGameMapY = 2736;

// Entry cursor values.
constexpr int kEntryNewGame = 0;
constexpr int kEntryContinue = 1;

// What the title keeps between its frames: program-wide, not saved, not reset.
struct TitleStatics {
    int scrollOffset = 0;  // 0..767
    int bounce = 0;        // 0..16
    bool bounceFalling = false;
    bool pulseFalling = false;
    bool entryRowPhase = false;  // repeat phase of the entry cursor and the grid row
    bool columnPhase = false;    // repeat phase of the grid column
    bool loadChosen = false;     // a loaded slot was confirmed: the grid stays shut
};
TitleStatics& Title();

class CTitleVqDX : public Menu {
  public:
    CTitleVqDX();
    ~CTitleVqDX() override;

    void TitleDraw();
    // False when the scenario or the base statistics could not be loaded.
    bool TitleMenu();

    CXa2* sound;
    System* system;
    MapSceneEntity* mapScene;

  private:
    bool StartNewGame();
    bool StartContinue();
    void LoadChosenSlot();
    void ReturnToEntries();
    void MoveCursors();
    void DrawLoadGrid();
};
