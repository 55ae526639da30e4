// Placeholders until the field menu is in.
#include "menu/CMenuVqDX.h"

int CMenuVqDX::HandleFieldMenuInput() {
    return 1;
}
int CMenuVqDX::ClearClosedMenu() {
    return 1;
}
int CMenuVqDX::UpdateFieldMenu() {
    return 1;
}
