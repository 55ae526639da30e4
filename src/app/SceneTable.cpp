#include "app/SceneTable.h"

#include "battle_scene/RunBattleFrame.h"

SceneFrameFn SceneFrameFor(int sceneId) {
    switch (sceneId) {
        case kSceneBattle:
            return RunBattleFrame;
        default:
            return nullptr;  // nothing is queued; the last batch is drawn again
    }
}
