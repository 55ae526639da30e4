#include "menu/Menu.h"

#include "app/Game.h"
#include "data/MapSceneEntity.h"
#include "render/CDx_Gr.h"
#include "render/SpriteRecord.h"
#include "render/TextureSlots.h"

uint32_t cursorBarColour = kCursorColourAtStart;
uint32_t largeCursorColour = kCursorColourAtStart;

namespace {

constexpr int kPiece = 4;       // corners and edges are 4 x 4 cells
constexpr int kFillCell = 16;   // the centre cell is 16 x 16
constexpr int kFrameTop = 16;   // row of the top corners and edge
constexpr int kFrameSide = 20;  // row of the side edges
constexpr int kFrameBottom = 28;
constexpr int kFarPiece = 12;  // offset of the right-hand corners and edge
constexpr int kSkinStride = 16;
constexpr uint32_t kFillColour = 0x7FFFFFFF;
constexpr uint32_t kFrameColour = 0xBFFFFFFF;
constexpr uint32_t kWhiteRgb = 0x00FFFFFF;
constexpr int kPulseAlphaBase = 64;

constexpr int kCursorBarCell = 160;
constexpr int kLargeCursorCell = 176;
constexpr int kLargeCursorX = 28;
constexpr int kLargeCursorW = 158;
constexpr int kLargeCursorH = 88;

void Put(int x, int y, int w, int h, int srcX, int srcY, int srcW, int srcH, uint32_t colour) {
    SpriteRecord s =
        PlainSprite(x, y, w, h, srcX, srcY, srcW, srcH, texslot::kWindowSkinSlot, colour);
    theGame->graphics->AddSprite(&s);
}

// The nine pieces of a frame whose cells start at column c of the sheet: the
// centre, four corners, then the top, left, bottom and right edges.
void NinePieces(int x, int y, int w, int h, int c, uint32_t fill, uint32_t frame) {
    const int right = x + w - kPiece, bottom = y + h - kPiece;
    const int innerW = w - 2 * kPiece, innerH = h - 2 * kPiece;
    Put(x + kPiece, y + kPiece, innerW, innerH, c, 0, kFillCell, kFillCell, fill);
    Put(x, y, kPiece, kPiece, c, kFrameTop, kPiece, kPiece, frame);
    Put(right, y, kPiece, kPiece, c + kFarPiece, kFrameTop, kPiece, kPiece, frame);
    Put(x, bottom, kPiece, kPiece, c, kFrameBottom, kPiece, kPiece, frame);
    Put(right, bottom, kPiece, kPiece, c + kFarPiece, kFrameBottom, kPiece, kPiece, frame);
    Put(x + kPiece, y, innerW, kPiece, c + kPiece, kFrameTop, kPiece, kPiece, frame);
    Put(x, y + kPiece, kPiece, innerH, c, kFrameSide, kPiece, kPiece, frame);
    Put(x + kPiece, bottom, innerW, kPiece, c + kPiece, kFrameBottom, kPiece, kPiece, frame);
    Put(right, y + kPiece, kPiece, innerH, c + kFarPiece, kFrameSide, kPiece, kPiece, frame);
}

// White whose alpha follows the pulse: what the next cursor border uses.
uint32_t PulseColour(const MapSceneEntity* world) {
    const int pulse = world->vars.menuPulse;
    return (static_cast<uint32_t>(pulse + kPulseAlphaBase) << 24) | kWhiteRgb;
}

// A cursor frame at step e: full width, its height grown about its centre.
void CursorAtStep(int x, int y, int w, int h, int e, int cell, uint32_t& colour,
                  const MapSceneEntity* world) {
    const int top = y + (kOpenSteps - e) * h / 16;
    const int height = h * e / kOpenSteps;
    NinePieces(x, top, w, height, cell, kFillColour, colour);
    colour = PulseColour(world);
}

}  // namespace

Menu::Menu() : mapScene(theGame->mapScene) {}

Menu::~Menu() = default;

void Menu::DrawWindow(int x, int y, int w, int h) {
    NinePieces(x, y, w, h, kSkinStride * mapScene->vars.windowSkin, kFillColour, kFrameColour);
}

void Menu::DrawWindowGrowing(int x, int y, int w, int h, const int* step) {
    const int e = *step;
    if (e <= 0) return;
    DrawWindow(x, y, w * e / kOpenSteps, h * e / kOpenSteps);
}

void Menu::DrawWindowGrowingCentred(int x, int y, int w, int h, const int* step) {
    const int e = *step;
    if (e <= 0) return;
    DrawWindow(x + (kOpenSteps - e) * w / 16, y + (kOpenSteps - e) * h / 16, w * e / kOpenSteps,
               h * e / kOpenSteps);
}

void Menu::DrawCursorFrame(int x, int y, int w, int h, const int* step) {
    if (*step <= 0) return;
    CursorAtStep(x, y, w, h, *step, kCursorBarCell, cursorBarColour, mapScene);
}

void Menu::DrawLargeCursorFrame(int, int y, int, int, const int* step) {
    if (*step <= 0) return;
    CursorAtStep(kLargeCursorX, y, kLargeCursorW, kLargeCursorH, *step, kLargeCursorCell,
                 largeCursorColour, mapScene);
}

void Menu::DrawCursorBox(int x, int y, int w, int h) {
    CursorAtStep(x, y, w, h, kOpenSteps, kCursorBarCell, cursorBarColour, mapScene);
}

void Menu::DrawLargeCursorBox(int, int y, int, int h) {
    CursorAtStep(kLargeCursorX, y, kLargeCursorW, h, kOpenSteps, kLargeCursorCell,
                 largeCursorColour, mapScene);
}
