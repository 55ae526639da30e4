/*
 * Maps a scene id to the function that runs one frame of it; ids outside the four cases, such as
 * 2, give nullptr, which callers must test.
 */
#include "app/SceneTable.h"

#include "battle_scene/RunBattleFrame.h"
#include "field/RunFieldFrame.h"
#include "menu/RunEndingFrame.h"
#include "menu/RunTitleFrame.h"

SceneFrameFn SceneFrameFor(int sceneId) {
    switch (sceneId) {
        case kSceneTitle:
            return RunTitleFrame;
        case kSceneBattle:
            return RunBattleFrame;
        case kSceneField:
            return RunFieldFrame;
        case kSceneEnding:
            return RunEndingFrame;
        default:
            return nullptr;  // nothing is queued; the last batch is drawn again
    }
}
