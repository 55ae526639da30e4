// Placeholder until the ending and the scene change after a fade are in.
#include "menu/CMenuVqDX.h"

int CMenuVqDX::ChangeSceneAfterFade(int) {
    return 1;
}
