// The view through which the field menu, message window, shop and save-slot
// list reach the game objects; built on the stack, keeps no state.
#pragma once
#include "menu/GlyphCell.h"
#include "menu/Menu.h"

class System;
class BattleSceneEntity;
class CDx_Gr;
class CXi;
class CXa2;

constexpr int kGlyphCellPixels = 25;

class CMenuVqDX : public Menu {
  public:
    CMenuVqDX();
    ~CMenuVqDX() override;

    // Fills the cell's source and slot; any code outside the repertoire gets
    // the space's cell. Returns 1.
    int LocateGlyph(GlyphCell* cell);

    // The save-slot list's contents; the caller draws the grid.
    void DrawSaveSlotTimes();
    bool DrawSaveSlotContents();

    // Message window and typewriter.
    int WriteMessageText(int sourceKind, int x, int y, int descriptionKind);
    int DrawPageMarker(int positionKind);
    int DrawDescription(int listKind, int entry, int screenKind);
    int DrawMessageWindow();
    int ResetMessageWriter();
    int DrawMapOverlay();
    int CloseMessage();

    // Event messages and the two-way choice.
    int RunEventMessage(int firstRecord, int pages, int choiceAfter, int closeAtOnce);
    int UpdateChoice();
    int FaceTalkPartners();

    // Field menu.
    int HandleFieldMenuInput();
    int ClearClosedMenu();
    int UpdateFieldMenu();

    // Shop.
    int HandleShopInput();
    int UpdateShop();

    // Next scene once the screen is black: non-zero the ending, 0 the title.
    int ChangeSceneAfterFade(int toEnding);

    System* system;
    MapSceneEntity* mapScene;
    BattleSceneEntity* battleScene;
    CDx_Gr* graphics;
    CXi* input;
    CXa2* sound;
};
