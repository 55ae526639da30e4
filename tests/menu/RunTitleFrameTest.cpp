/*
 * Runs the title screen's frame function through its loading phase, once with the complete data
 * folder and once with a picture left out. While loading is pending each successful call does one
 * step and draws the loading picture; a failed step returns 0 and reports through a message box.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/CLoadFile.h"
#include "menu/CTitleVqDX.h"
#include "menu/MenuTestSupport.h"
#include "menu/RunTitleFrame.h"
#include "menu/WindowProtocol.h"
#include "platform/WStr.h"
#include "render/CReSur.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using menutest::Drawn;

using RunTitleFrameTest = menutest::MenuFixture;

TEST_F(RunTitleFrameTest, TheEntriesComeOnlyAfterTheNinetySixLoadSteps) {
    UseDataFolder(fs::path(TAVO_BUILD_DIR) / "data");
    for (int frame = 0; frame < kLoadStepTotal; ++frame) {
        ASSERT_EQ(RunTitleFrame(), 1) << frame;
        ASSERT_EQ(vars().loadPending, 1) << frame;
        ASSERT_EQ(menu().memberWindow, kWindowClosed) << frame;
        const std::vector<Drawn> s = Sprites();
        ASSERT_GE(s.size(), 2u);
        ASSERT_EQ(s[0].srcY, 256) << frame;  // the loading picture
    }
    EXPECT_EQ(loadStepCount, kLoadStepTotal);
    // The last load step still leaves loadPending set. It takes one more call to clear it and
    // start opening the entries' window.
    EXPECT_EQ(RunTitleFrame(), 1);
    EXPECT_EQ(vars().loadPending, 0);
    EXPECT_EQ(menu().memberWindow, kWindowOpening);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(RunTitleFrameTest, AFailedLoadStepShowsItsBoxAndDrawsNothing) {
    TempDir data;
    const fs::path generated = fs::path(TAVO_BUILD_DIR) / "data";
    for (const auto& e : fs::directory_iterator(generated))
        if (e.path().filename() != "grp")
            fs::create_directory_symlink(e.path(), data / e.path().filename().string());
    // The folder grp is made for real and its files are linked one by one, so that title_bg.png
    // can be left out without touching the generated data. The other entries are linked whole.
    fs::create_directory(data / "grp");
    for (const auto& e : fs::directory_iterator(generated / "grp"))
        if (e.path().filename() != "title_bg.png")
            fs::create_symlink(e.path(), data / "grp" / e.path().filename().string());
    UseDataFolder(data.path());
    ClearSprites();
    EXPECT_EQ(RunTitleFrame(), 0);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(), (testsupport::Box{u"失敗しました。4", u"Error"}));
    EXPECT_TRUE(Sprites().empty());
}

}  // namespace
