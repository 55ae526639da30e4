// Warps between areas, loaded from a copy of the generated data folder in
// which every destination area but 906 is the sample town under another
// number.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/SceneTable.h"
#include "data/CLoadFile.h"
#include "field/CDungeon.h"
#include "field/EventTestSupport.h"
#include "field/RunFieldFrame.h"
#include "platform/WStr.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

class Warps : public eventtest::EventFixture {
  protected:
    void SetUp() override {
        EventFixture::SetUp();
        const fs::path data = fs::path(TAVO_BUILD_DIR) / "data";
        for (const char* sub : {"grp", "scn"})
            fs::copy(data / sub, dir / sub, fs::copy_options::recursive);
        for (int area : {900, 902, 903, 904, 905, 907, 910, 911, 912, 913, 914, 915, 916, 917})
            for (const char* part : {"_0.txt", "_1.txt"})
                fs::copy_file(data / "scn" / ("scn901" + std::string(part)),
                              dir / "scn" / ("scn" + std::to_string(area) + part),
                              fs::copy_options::overwrite_existing);
        // Area 906 stays missing: a warp there fails to load.
        fs::remove(dir / "scn" / "scn906_0.txt");
        UseDataFolder(dir.ProgramPath() + u"\\");
    }
    void UseDataFolder(const std::u16string& folder) {
        wstr::Copy(sys().dataFolder, kPathUnits, folder);
        ASSERT_TRUE(CLoadFile(game->system, game->mapScene)
                        .ReadGraphicsList(folder + u"grp\\grp_0003.txt"));
    }
    // Touches the warp actor, then runs the script at full black.
    bool TouchAndLoad(int area, int actor) {
        Face(area, actor);
        vars().fadeLevel = 0;
        EXPECT_TRUE(Run());
        vars().fadeLevel = 255;
        return Run();
    }

    TempDir dir;
};

TEST_F(Warps, AWalkOnWarpFadesOutTakesControlAndLoadsItsAreaAtFullBlack) {
    Face(900, 42);  // one of the trigger set 38..42
    vars().playerControl = 1;
    world().actors[0].facing = kFacingLeft;
    EXPECT_TRUE(Run());
    EXPECT_EQ(vars().fadeOutRequest, 1);
    EXPECT_EQ(vars().fadeInRequest, 0);
    EXPECT_EQ(vars().playerControl, 0);
    vars().fadeLevel = 254;
    EXPECT_TRUE(Run());
    EXPECT_EQ(vars().scenarioNumber, 900);

    vars().fadeLevel = 255;
    EXPECT_TRUE(Run());
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(vars().scenarioNumber, 901);
    EXPECT_EQ(world().actors[0].mapX, 2208);
    EXPECT_EQ(world().actors[0].mapY, 2928);
    EXPECT_EQ(world().actors[0].facing, kFacingLeft);
    EXPECT_EQ(vars().scenarioChanged, 1);
    EXPECT_EQ(vars().actorsResetPending, 1);
    EXPECT_NE(vars().mapPlanes.planes, nullptr);
    EXPECT_EQ(writer().talkActor, 0);

    // The arrival: the area settings give control back and fade in.
    CDungeon().ApplyAreaSettings(vars().scenarioNumber);
    EXPECT_EQ(vars().playerControl, 1);
    EXPECT_EQ(vars().fadeInRequest, 1);
}

TEST_F(Warps, OnlyTheWarpsBetween914And917FaceThePlayerDown) {
    struct Row {
        int area, actor, destination, x, y;
        bool facesDown;
    };
    const Row rows[] = {
        {914, 32, 917, 1104, 624, true},   {917, 34, 914, 96, 384, true},
        {914, 33, 915, 2880, 2448, false}, {917, 33, 900, 96, 960, false},
        {902, 38, 903, 1728, 720, false},  {913, 32, 912, 912, 1344, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.area * 1000 + r.actor);
        world().actors[0].facing = kFacingRight;
        EXPECT_TRUE(TouchAndLoad(r.area, r.actor));
        EXPECT_EQ(vars().scenarioNumber, r.destination);
        EXPECT_EQ(world().actors[0].mapX, r.x);
        EXPECT_EQ(world().actors[0].mapY, r.y);
        EXPECT_EQ(world().actors[0].facing, r.facesDown ? kFacingDown : kFacingRight);
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Warps, ADoorShowsItsPoseThenFadesOutAfter29FramesAndLoads) {
    Face(901, 38);  // to 905
    menu().commandWindow = 4;
    for (int frame = 1; frame <= 29; ++frame) {
        menu().messageWindow = 2;
        EXPECT_TRUE(Run());
        EXPECT_EQ(vars().eventTimer, frame);
        EXPECT_EQ(Page(38).animMode, frame <= 13 ? 2 : 0) << frame;
        EXPECT_EQ(menu().messageWindow, 0);
        EXPECT_EQ(menu().commandWindow, 0);
        EXPECT_EQ(vars().fadeOutRequest, frame == 29 ? 1 : 0) << frame;
    }
    EXPECT_EQ(vars().playerControl, 0);
    vars().fadeLevel = 200;
    EXPECT_TRUE(Run());
    EXPECT_EQ(vars().eventTimer, 30);
    EXPECT_EQ(vars().scenarioNumber, 901);
    vars().fadeLevel = 255;
    EXPECT_TRUE(Run());
    EXPECT_EQ(vars().eventTimer, 0);
    EXPECT_EQ(vars().scenarioNumber, 905);
    EXPECT_EQ(world().actors[0].mapX, 1632);
    EXPECT_EQ(world().actors[0].mapY, 1248);
}

TEST_F(Warps, AWarpWhoseTouchDropsStillLoadsAndNoTalkStartsMeanwhile) {
    Face(901, 41);  // a step-on exit to 900
    Page(1).eventFlag = 1;
    EXPECT_TRUE(Run());
    ASSERT_EQ(vars().fadeOutRequest, 1);
    // Walked over it: the person in front now, confirm pressed during the fade.
    vars().fadeLevel = 120;
    writer().talkActor = 1;
    PressAgainst();
    EXPECT_EQ(menu().messageWindow, kWindowClosed);
    writer().talkActor = 0;
    Hold(0);
    EXPECT_TRUE(Run());
    EXPECT_EQ(vars().fadeOutRequest, 1);
    EXPECT_EQ(vars().scenarioNumber, 901);

    vars().fadeLevel = 255;
    EXPECT_TRUE(Run());
    EXPECT_EQ(vars().scenarioNumber, 900);
    EXPECT_EQ(world().actors[0].mapY, 96);
    CDungeon().ApplyAreaSettings(vars().scenarioNumber);
    EXPECT_EQ(vars().playerControl, 1);
    // The warp is over: the next call is an ordinary one.
    vars().fadeLevel = 0;
    vars().fadeOutRequest = 0;
    EXPECT_TRUE(Run());
    EXPECT_EQ(vars().fadeOutRequest, 0);
    EXPECT_EQ(vars().scenarioNumber, 900);
}

TEST_F(Warps, AFailedLoadShowsItsMessageThenGoesBackToTheTitle) {
    sys().runtime.currentBgm = 5;
    vars().gold = 500;
    EXPECT_FALSE(TouchAndLoad(900, 33));  // to 906, whose files are missing
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find(u"ファイルが見つかりません"), std::u16string::npos);
    EXPECT_EQ(vars().SceneId, kSceneTitle);
    EXPECT_EQ(vars().fadeLevel, 255);
    EXPECT_EQ(vars().fadeInRequest, 1);
    EXPECT_EQ(vars().fadeOutRequest, 0);
    EXPECT_EQ(vars().scenarioNumber, 0);
    EXPECT_EQ(vars().gold, 0);
    EXPECT_EQ(vars().mapPlanes.planes, nullptr);
    EXPECT_EQ(sys().runtime.currentBgm, 0);
    EXPECT_EQ(EventOneShotFlags().warp.active, 0);
}

// The field frame in which the load fails goes no further: the title starts
// from black, with nothing of the field queued under it.
TEST_F(Warps, AFailedLoadEndsTheFieldFrameWithTheTitleBlack) {
    vars().partyOrder[0] = 40;
    vars().SceneId = kSceneField;
    vars().scenarioNumber = 900;
    world().actors[0].stepProgress = 12;      // between cells: no turn for the player
    EventOneShotFlags().warp = {1, 900, 33};  // the fade-out to 906 is done
    vars().fadeLevel = 255;
    vars().fadeOutRequest = 1;
    EXPECT_EQ(RunFieldFrame(), 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(vars().SceneId, kSceneTitle);
    EXPECT_EQ(vars().fadeLevel, 255);
    EXPECT_EQ(vars().fadeInRequest, 1);
    EXPECT_TRUE(Sprites().empty());
}

}  // namespace
