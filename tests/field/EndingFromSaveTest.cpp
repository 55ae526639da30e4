// From a saved game with the first boss beaten to the ending and back to the
// title: the save written and loaded, the town loaded from the generated data
// folder, the farewell talk, the ending picture.
#include <gtest/gtest.h>

#include "app/SceneTable.h"
#include "data/CLoadFile.h"
#include "field/EventTestSupport.h"
#include "menu/CMenuVqDX.h"
#include "menu/RunEndingFrame.h"
#include "platform/WStr.h"
#include "support/TempDir.h"

namespace {

class EndingFromSave : public eventtest::EventFixture {};

TEST_F(EndingFromSave, ASaveWithTheFirstBossBeatenReachesTheEndingAndTheTitle) {
    std::u16string folder = wstr::FromUtf8(TAVO_BUILD_DIR "/data/");
    for (char16_t& c : folder)
        if (c == u'/') c = u'\\';
    wstr::Copy(sys().dataFolder, kPathUnits, folder);
    CLoadFile files(game->system, game->mapScene);
    ASSERT_TRUE(files.ReadGraphicsList(folder + u"grp\\grp_0003.txt"));

    world().ResetForNewGame();
    vars().EventFlagTable[19] = 1;
    vars().scenarioNumber = 901;
    world().actors[0].mapX = 2208;
    world().actors[0].mapY = 2736;
    TempDir saves;
    const std::u16string path = saves.ProgramPath("save0001.dat");
    ASSERT_TRUE(files.WriteSaveFile(path, 0));

    world().ResetForTitle();
    ASSERT_EQ(vars().EventFlagTable[19], 0);
    ASSERT_TRUE(files.ReadSaveFile(path, 0));
    ASSERT_TRUE(files.ApplySaveSlot(0));
    ASSERT_EQ(vars().EventFlagTable[19], 1);
    ASSERT_EQ(vars().scenarioNumber, 901);
    ASSERT_TRUE(game->LoadScenario(vars().scenarioNumber));
    EXPECT_TRUE(boxes.empty());
    vars().SceneId = kSceneField;
    world().actors[0].stepProgress = 48;

    // The farewell: the fix-ups show its speaker now that the boss is beaten.
    Face(901, 9);
    Run();
    EXPECT_EQ(Page(9).eventFlag, 1);
    EXPECT_EQ(Page(9).sheet, 15);
    PressAgainst();
    ASSERT_EQ(menu().messageWindow, kWindowOpening);
    menu().messageWindow = kWindowClosing;  // its page confirmed: closed at once
    menu().topOpen = 8;
    Run();
    ASSERT_EQ(vars().sceneRequest, 1);

    // The field's scene request once the fade-out is done.
    int frames = 0;
    while (vars().fadeLevel < 255 && frames++ < 100) {
        game->UpdateScreenFade();
        game->UpdateScreenFade();
    }
    CMenuVqDX().ChangeSceneAfterFade(vars().sceneRequest == 1);
    ASSERT_EQ(vars().SceneId, kSceneEnding);
    EndingCounter() = 0;
    frames = 0;
    while (vars().SceneId == kSceneEnding && frames < 1000) {
        SceneFrameFor(vars().SceneId)();
        ++frames;
    }
    EXPECT_EQ(frames, 364);
    EXPECT_EQ(vars().SceneId, kSceneTitle);
    EXPECT_EQ(vars().EventFlagTable[19], 0) << "the world is reset for the title";
}

}  // namespace
