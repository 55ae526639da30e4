// The heroes' battle sheets and the weapon sheet's cells. A hero's attack poses hold the
// weapon's grip where the program draws the weapon in each phase of the swing.
#pragma once
#include "Figures.h"
#include "Image.h"

namespace datagen {

// The 512 x 512 battle sheet of character id (heroes 40..44).
void DrawHeroSheet(Image& img, int characterId);
// The 32 x 80 cell of weapon kind k (bows 48..51 are the four frames of a draw).
void DrawWeaponCell(Image& img, int x, int y, int kind);

}  // namespace datagen
