// People drawn as small pixel figures: map poses and face portraits.
#pragma once
#include <cstdint>

#include "Image.h"

namespace datagen {

struct Look {
    uint8_t hair, skin, tunic, trim, legs;
    enum Hat : uint8_t { kNone, kHood, kHelmet, kCap, kLongHair } hat;
};

enum class View { kBack, kFront, kLeft, kRight };

// One 32 x 80 pose cell with its top-left at (x, y); the feet stand near the bottom.
// step -2..2 moves the legs and arms for the walk cycle.
void DrawFigure(Image& img, int x, int y, const Look& look, View view, int step);
// All forty poses of one figure into a sheet half (left when half is 0).
void DrawFigureSheetHalf(Image& img, int half, const Look& look);
// A 32 x 80 portrait (head and shoulders) with its top-left at (x, y).
void DrawPortrait(Image& img, int x, int y, const Look& look);
// Outlines the opaque shapes of the rectangle in black, for clear edges on any ground.
void Outline(Image& img, int x, int y, int w, int h);

// The look of character id 0..47 (heroes 40..44 have their own).
Look CharacterLook(int id);
// Looks of the townspeople sheets.
Look PeopleLook(int k);
constexpr int kPeopleLooks = 24;

}  // namespace datagen
