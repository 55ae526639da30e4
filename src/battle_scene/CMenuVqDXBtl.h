// The battle menu's view: command input (every phase of the command window,
// the magic and item list window, key repeat) and the battle's text windows.
// Built on the stack each frame; its state is in MenuState, GameVariables,
// the battle state and BattleStatics.
#pragma once
#include "menu/Menu.h"

class CDx_Gr;
class CXa2;
class System;
class BattleSceneEntity;
class CSetVerTex;

// BattleMenuPhase.
enum BattleMenuPhase {
    kPhaseClosed = 0,
    kPhaseOpening = 1,
    kPhaseOpened = 2,
    kPhaseTarget = 4,
    kPhaseCommand = 5,
    kPhaseTargetPending = 6,
    kPhaseBack = 7,
    kPhaseClosing = 8,
    kPhaseListPending = 9,
    kPhaseList = 10,
    kPhaseListCancel = 11,
    kPhaseListChosen = 15,
    kPhaseDone = 16,
};

constexpr int kRepeatReady = 56;

class CMenuVqDXBtl : public Menu {
  public:
    CMenuVqDXBtl();  // pointers from theGame
    ~CMenuVqDXBtl() override = default;

    void UpdateBattleMenu();
    int DrawBattleMenu();

    CDx_Gr* graphics;
    CXa2* sound;
    System* system;
    MapSceneEntity* mapScene;
    BattleSceneEntity* battleScene;

  private:
    void OpenCommandWindow();
    void SkipMembersWhoCannotChoose();
    void StartRoundFromMenu();
    void StepCommandPhase();
    void StepBack();
    void SettleCommand();
    void MoveOn();
    void StepListWindow();
    void StepHelpWindow();
    void TurnResultPages();
    int DecideResultPage();
    void EmitResultPage(CSetVerTex& out, int page);
    void EmitLine(CSetVerTex& out, int line, int x, int y);
    void StepTargetChoice();
    void StepCommandCursor();
    void StepListCursor();
    bool JudgeListEntry();

    void StepMenuPulse();
    void EmitBattleWindows();
    void EmitName(CSetVerTex& out, const char16_t* row, int length, int x, int y);
    void EmitAscii(CSetVerTex& out, const char16_t* text, int count, int x, int y);
};

// One step of a battle key-repeat counter after its own step of the frame:
// reset to ready while none of its directions is held, else climbing by 1
// (or `fast` while the pace flag is set) to ready, where the flag is set.
void StepBattleRepeat(int& counter, bool& fastPace, bool held, int slow = 1, int fast = 16);
