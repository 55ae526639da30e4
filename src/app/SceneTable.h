// The frame function of each scene the main loop runs.
#pragma once

enum SceneIdValue { kSceneTitle = 1, kSceneBattle = 3, kSceneField = 4, kSceneEnding = 5 };

using SceneFrameFn = int (*)();

// The frame function for a scene id, or nullptr for a scene without one.
SceneFrameFn SceneFrameFor(int sceneId);
