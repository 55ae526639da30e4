// Placeholders until the shop is in.
#include "menu/CMenuVqDX.h"

int CMenuVqDX::HandleShopInput() {
    return 1;
}
int CMenuVqDX::UpdateShop() {
    return 1;
}
