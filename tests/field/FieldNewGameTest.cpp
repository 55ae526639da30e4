// A new game started from the title on the generated data folder, then the
// field frame with a direction held.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/SceneTable.h"
#include "data/CLoadFile.h"
#include "field/RunFieldFrame.h"
#include "input/CXi.h"
#include "menu/CTitleVqDX.h"
#include "menu/MenuTestSupport.h"
#include "menu/WindowProtocol.h"
#include "platform/WStr.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

class FieldNewGameTest : public menutest::MenuFixture {
  protected:
    void SetUp() override {
        MenuFixture::SetUp();
        wstr::Copy(sys().programFolder, kPathUnits, dir.ProgramPath() + u"\\");
        UseDataFolder(fs::path(TAVO_BUILD_DIR) / "data");
        vars().loadPending = 0;
    }
    void TitleFrame(int buttons = 0) {
        sys().input.buttons = buttons;
        sys().input.directions = 0;
        ClearSprites();
        CTitleVqDX title;
        title.TitleDraw();
        title.TitleMenu();
    }
    // New game on the title: the entries open, confirm, its release, then the
    // fade taken to black by hand.
    void StartNewGame() {
        for (int i = 0; i < 10; ++i) TitleFrame();
        for (int i = 0; i < 9; ++i) TitleFrame(kConfirmButton);
        TitleFrame();
        vars().fadeLevel = 255;
        TitleFrame();
        ASSERT_EQ(vars().SceneId, kSceneField);
    }

    TempDir dir;
};

TEST_F(FieldNewGameTest, ThePlayersFirstTurnComesInThe49thFieldFrame) {
    StartNewGame();
    const MapActor& p = world().actors[0];
    ASSERT_EQ(p.mapX, kNewGameMapX);
    sys().input.directions = kDirLeft;
    for (int frame = 1; frame <= 48; ++frame) {
        ASSERT_EQ(RunFieldFrame(), 1) << frame;
        ASSERT_EQ(p.mapX, kNewGameMapX) << frame;
        ASSERT_EQ(p.dirX, 0) << frame;
        ASSERT_EQ(StandsOnCell(p), frame == 48) << frame;
    }
    ASSERT_EQ(RunFieldFrame(), 1);
    EXPECT_EQ(p.dirX, -1);
    EXPECT_EQ(p.facing, 20);
    EXPECT_EQ(p.mapX, kNewGameMapX - 3);
    EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : wstr::ToUtf8(boxes[0].text));
    // The leader's sheet came from its own file and the map was drawn.
    EXPECT_EQ(wstr::View(world().sceneTables.loadedGraphics.rows[184], kFileListRowUnits),
              wstr::View(world().sceneTables.graphicsList.rows[24 + vars().partyOrder[0]],
                         kFileListRowUnits));
    int tiles = 0;
    for (const menutest::Drawn& d : Sprites())
        if (d.slot >= 160 && d.slot < 168) ++tiles;
    EXPECT_GT(tiles, 28 * 17);
}

}  // namespace
