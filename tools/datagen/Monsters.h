// The sample world's monsters and bosses as battle cells, each facing the party (right).
#pragma once
#include "Image.h"

namespace datagen {

// Monster id 0..3, 16..19, 32..35, 48..51 or 64..67 in a 64 x 80 cell at (x, y); attacking
// shows its strike. Any other id draws nothing.
void DrawMonster(Image& img, int x, int y, int id, bool attacking);
// Boss 80 or 81 in a 128 x 160 cell.
void DrawBoss(Image& img, int x, int y, int id, bool attacking);

}  // namespace datagen
