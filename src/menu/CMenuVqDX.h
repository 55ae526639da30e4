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

    System* system;
    MapSceneEntity* mapScene;
    BattleSceneEntity* battleScene;
    CDx_Gr* graphics;
    CXi* input;
    CXa2* sound;
};
