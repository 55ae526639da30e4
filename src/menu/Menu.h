// Base of every window-drawing view: the window and cursor painters over the
// window skin sheet. Animated painters draw at step / 8 of the full size.
#pragma once
#include <cstdint>

class MapSceneEntity;

constexpr int kOpenSteps = 8;  // an open counter runs 0..8
constexpr uint32_t kCursorColourAtStart = 0xBFFFFFFF;

// The border colours the cursor painters leave for their next call; they live
// for the run and are not saved.
extern uint32_t cursorBarColour;
extern uint32_t largeCursorColour;

class Menu {
  public:
    Menu();
    virtual ~Menu();

    void DrawWindow(int x, int y, int w, int h);
    void DrawWindowGrowing(int x, int y, int w, int h, const int* step);
    void DrawWindowGrowingCentred(int x, int y, int w, int h, const int* step);
    void DrawCursorFrame(int x, int y, int w, int h, const int* step);
    // Only y and step are read: the box is always at x 28, 158 x 88.
    void DrawLargeCursorFrame(int x, int y, int w, int h, const int* step);
    void DrawCursorBox(int x, int y, int w, int h);
    // Only y and h are read.
    void DrawLargeCursorBox(int x, int y, int w, int h);

    MapSceneEntity* mapScene;
};
