// Placeholders until the movement rules are in.
#include "field/CObjectVqDX.h"

void CObjectVqDX::ReadPlayerMove() {}
void CObjectVqDX::MoveMapActor(int) {}
void CObjectVqDX::AnimateMapActor(int) {}
void CObjectVqDX::ScrollMapActor(int) {}
void CObjectVqDX::DrawMapActor(int) {}
