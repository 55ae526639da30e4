// The change of scene that the field and the ending make at full black: the
// ending, or back to the title.
#include "app/SceneTable.h"
#include "data/MapSceneEntity.h"
#include "field/ReturnToTitle.h"
#include "menu/CMenuVqDX.h"

int CMenuVqDX::ChangeSceneAfterFade(int toEnding) {
    if (mapScene->GetVariables().fadeLevel != 255) return 1;
    ReturnToTitle(toEnding != 0 ? kSceneEnding : kSceneTitle);
    return 1;
}
