/*
 * Plays the title scene one frame at a time with hand-set buttons and directions, then checks
 * window states, cursors, sounds, sprites and the world a started game leaves behind. Each
 * simulated frame draws first and runs the menu second, so sprites show the state from before that
 * frame's input. The fixture's helpers build on each other: the entries must be active before the
 * grid can open, and the grid before a slot can be chosen. A start is requested as a fade-out, and
 * the tests set the black level themselves before the frame that enters the field.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/SceneTable.h"
#include "data/CLoadFile.h"
#include "input/CXi.h"
#include "menu/CTitleVqDX.h"
#include "menu/MenuTestSupport.h"
#include "menu/SaveSlotFiles.h"
#include "menu/WindowProtocol.h"
#include "platform/WStr.h"
#include "support/BadSave.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using menutest::Drawn;

class TitleTest : public menutest::MenuFixture {
  protected:
    // The program folder is a temporary one belonging to the test, while game data comes from the
    // build's generated folder. Clearing loadPending lets the menu run from the first frame; the
    // loading test sets it back to 1.
    void SetUp() override {
        MenuFixture::SetUp();
        wstr::Copy(sys().programFolder, kPathUnits, dir.ProgramPath() + u"\\");
        UseDataFolder(fs::path(TAVO_BUILD_DIR) / "data");
        vars().loadPending = 0;
    }
    // One title frame with these buttons and directions held.
    void Frame(int buttons = 0, int directions = 0) {
        sys().input.buttons = buttons;
        sys().input.directions = directions;
        ClearSprites();
        // The title object is new in each frame, so whatever lasts between frames has to live in
        // the menu state, the variables or the Title() statics.
        CTitleVqDX title;
        title.TitleDraw();
        if (vars().loadPending == 0) title.TitleMenu();
    }
    void Frames(int n, int buttons = 0, int directions = 0) {
        for (int i = 0; i < n; ++i) Frame(buttons, directions);
    }
    // The fades are not the title's: the screen is taken to black by hand.
    void Black() { vars().fadeLevel = 255; }

    // Ten frames without buttons suffice: eight opening, the ninth opened, and the tenth turns the
    // window active because confirm is not held.
    void OpenEntries() {
        Frames(10);
        ASSERT_EQ(menu().memberWindow, kWindowActive);
    }
    // Confirm stays held while the grid opens, so the last empty frame is what makes it active.
    // Leaves one sound counted, from the confirm on Continue.
    void OpenGrid() {
        OpenEntries();
        Frame(0, kDirDown);
        Frame();
        ASSERT_EQ(menu().memberCursor, kEntryContinue);
        Frame(kConfirmButton);
        Frames(9, kConfirmButton);
        Frame();
        ASSERT_EQ(menu().pageWindow, kWindowActive);
        ASSERT_EQ(menu().pageOpen, kOpenSteps);
    }
    // Steps are relative, so the cursor must be at row 0, column 0, or already on the way to the
    // target. The grid has two columns: row 1, column 1 is slot 2 * 1 + 1 = 3.
    void MoveGridTo(int row, int column) {
        for (int r = 0; r < row; ++r) {
            Frame(0, kDirDown);
            Frame();
        }
        for (int c = 0; c < column; ++c) {
            Frame(0, kDirRight);
            Frame();
        }
        ASSERT_EQ(2 * menu().rowCursor + menu().columnCursor, 2 * row + column);
    }
    // Writes the world as it is at the call, so callers set the values they want saved first and
    // reset or change them afterwards.
    void SaveLiveState(int slot) {
        const SaveSlotPath path = MakeSaveSlotPath(sys(), slot);
        ASSERT_TRUE(CLoadFile(&sys(), &world()).WriteSaveFile(wstr::View(path.units), slot));
    }

    TempDir dir;
};

TEST_F(TitleTest, WhileLoadingOnlyThePictureAndTheBouncingSignShow) {
    // With a load pending, Frame skips the menu, so the held confirm cannot open the entries.
    vars().loadPending = 1;
    Frames(3, kConfirmButton);
    const std::vector<Drawn> s = Sprites();
    const std::vector<Drawn> expected = {
        {2, 0, 0, 1536, 768, 0, 256, 512, 256, 0xFFFFFFFF},
        {2, 400, 244, 768, 132, 256, 0, 256, 44, 0xFFFFFFFF},
    };
    EXPECT_EQ(s, expected);
    EXPECT_EQ(menu().memberWindow, kWindowClosed);
}

TEST_F(TitleTest, BackgroundRollsLogoAndTheChosenEntryBounces) {
    Title().scrollOffset = 765;
    Title().bounce = 5;
    vars().titleCursor = kEntryContinue;
    Frame();
    const std::vector<Drawn> s = Sprites();
    ASSERT_GE(s.size(), 5u);
    // Compared in drawing order: two background copies stacked 768 pixels apart, the logo, then
    // both entries. Each is drawn at three times its source size, as 160 x 48 becomes 480 x 144.
    const std::vector<Drawn> expected = {
        {0, 16, 0, 1536, 768, 0, 0, 512, 256, 0xFFFFFFFF},
        {0, 16, -768, 1536, 768, 0, 0, 512, 256, 0xFFFFFFFF},
        {2, 413, 144, 480, 144, 0, 0, 160, 48, 0xFFFFFFFF},
        {2, 512, 465, 288, 96, 160, 0, 96, 32, 0xFFFFFFFF},
        {2, 512, 559, 288, 96, 160, 32, 96, 32, 0xFFFFFFFF},
    };
    EXPECT_EQ(std::vector<Drawn>(s.begin(), s.begin() + 5), expected);
}

TEST_F(TitleTest, EntriesOpenByThemselvesAndWaitForConfirmToBeLetGo) {
    Frames(8, kConfirmButton);
    EXPECT_EQ(menu().memberWindow, kWindowOpening);
    Frame(kConfirmButton);
    EXPECT_EQ(menu().memberWindow, kWindowOpened);
    Frames(5, kConfirmButton);
    EXPECT_EQ(menu().memberWindow, kWindowOpened);
    Frame();
    EXPECT_EQ(menu().memberWindow, kWindowActive);
    EXPECT_EQ(sounds, 0);
}

// There are two entries, so up from New game lands on Continue. The drawing reads titleCursor, not
// memberCursor, hence the check of both.
TEST_F(TitleTest, EntryCursorWrapsAndIsCopiedForTheDrawing) {
    OpenEntries();
    Frame(0, kDirUp);
    EXPECT_EQ(menu().memberCursor, kEntryContinue);
    EXPECT_EQ(vars().titleCursor, kEntryContinue);
    Frame();
    Frame(0, kDirDown);
    EXPECT_EQ(menu().memberCursor, kEntryNewGame);
}

TEST_F(TitleTest, NewGameStartsInArea901AtItsStartCell) {
    // Stale values that the new game has to replace: the play time returns to 0 and the scenario
    // becomes 901.
    sys().runtime.playFramesLow = 12345;
    vars().scenarioNumber = 3;
    OpenEntries();
    Frame(kConfirmButton);
    EXPECT_EQ(sounds, 1);
    EXPECT_EQ(menu().memberWindow, kWindowClosing);
    Frames(8, kConfirmButton);
    EXPECT_EQ(menu().memberWindow, kWindowReleased);
    EXPECT_EQ(vars().fadeOutRequest, 0);  // waits for confirm to be let go
    Frame();
    EXPECT_EQ(vars().fadeOutRequest, 1);
    EXPECT_EQ(vars().fadeInRequest, 0);
    EXPECT_EQ(vars().SceneId, kSceneTitle);
    Black();
    Frame();

    EXPECT_TRUE(boxes.empty()) << testing::PrintToString(boxes);
    EXPECT_EQ(vars().SceneId, kSceneField);
    EXPECT_EQ(vars().scenarioNumber, 901);
    EXPECT_EQ(vars().previousScenario, 901);
    // With cells of 48 pixels this is column 46, row 57: 48 * 46 = 2208 and 48 * 57 = 2736.
    EXPECT_EQ(world().actors[0].mapX, 2208);
    EXPECT_EQ(world().actors[0].mapY, 2736);
    EXPECT_EQ(sys().runtime.playFramesLow, 0u);
    EXPECT_EQ(vars().actorsResetPending, 1);
    EXPECT_EQ(vars().scenarioChanged, 1);
    EXPECT_EQ(vars().loadPending, 0);
    EXPECT_EQ(vars().fadeLevel, 255);
    EXPECT_EQ(vars().fadeOutRequest, 0);
    EXPECT_EQ(vars().fadeInRequest, 1);
    EXPECT_EQ(sys().runtime.bgmFadeOut, 0);
    EXPECT_EQ(sys().runtime.bgmFadeIn, 1);
    EXPECT_NE(vars().mapPlanes.planes, nullptr);
    for (int i = 0; i < kMenuStateInts; ++i) EXPECT_EQ(menu().Ints()[i], 0) << i;
    const CharacterRecord& leader = world().characters[vars().partyOrder[0]];
    EXPECT_GT(leader.maxHp, 0);
    EXPECT_EQ(leader.hp, leader.maxHp);
}

TEST_F(TitleTest, ContinueLoadsTheChosenSlotAndStartsWhereItWasSaved) {
    vars().scenarioNumber = 901;
    vars().gold = 4321;
    world().actors[0].mapX = 48 * 10;
    world().actors[0].mapY = 48 * 12;
    sys().runtime.playFramesLow = 999;
    SaveLiveState(3);
    // Wipes the live state, so the gold, position and play time checked below can come only from
    // the slot's file.
    world().ResetForTitle();
    vars().loadPending = 0;
    sys().runtime.playFramesLow = 0;

    OpenGrid();
    EXPECT_EQ(sounds, 1);
    MoveGridTo(1, 1);
    // Continuing takes two frames of confirm: the first applies the slot and sets
    // selectedSlotExists, the second sounds and closes both windows.
    Frame(kConfirmButton);
    EXPECT_EQ(vars().selectedSlotExists, 1);
    EXPECT_EQ(vars().gold, 4321);
    EXPECT_EQ(menu().memberWindow, kWindowActive);  // the same press does not close yet
    Frame(kConfirmButton);
    EXPECT_EQ(sounds, 2);
    EXPECT_EQ(menu().memberWindow, kWindowClosing);
    EXPECT_EQ(menu().pageWindow, kWindowClosing);
    Frames(8);
    EXPECT_EQ(menu().memberWindow, kWindowReleased);
    Frame();
    EXPECT_EQ(vars().fadeOutRequest, 1);
    EXPECT_TRUE(Title().loadChosen);
    // The cursor still stands on Continue, so confirm during the fade would reopen the grid if
    // loadChosen did not hold it back.
    Frames(3, kConfirmButton);
    EXPECT_EQ(menu().pageWindow, kWindowClosed);  // the grid stays shut
    Black();
    Frame();

    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(vars().SceneId, kSceneField);
    EXPECT_EQ(vars().scenarioNumber, 901);
    EXPECT_EQ(vars().previousScenario, 901);
    EXPECT_EQ(vars().gold, 4321);
    EXPECT_EQ(world().actors[0].mapX, 480);
    EXPECT_EQ(world().actors[0].mapY, 576);
    EXPECT_EQ(sys().runtime.playFramesLow, 999u);
    EXPECT_FALSE(Title().loadChosen);
    EXPECT_EQ(vars().fadeInRequest, 1);
    for (int i = 0; i < kMenuStateInts; ++i) EXPECT_EQ(menu().Ints()[i], 0) << i;
}

TEST_F(TitleTest, EmptyAndInvalidSlotsDoNothing) {
    // Slot 0 is never written and slot 1 is written, then spoiled. The gold is set to 77 after the
    // save to mark the live state, which neither slot may alter.
    SaveLiveState(1);
    PutWeaponPastTheItemTable(wstr::View(MakeSaveSlotPath(sys(), 1).units));  // fails validation
    vars().gold = 77;
    OpenGrid();
    for (int column : {0, 1}) {
        MoveGridTo(0, column);
        const int soundsBefore = sounds;
        Frame(kConfirmButton);
        Frames(12, kConfirmButton);
        Frame();
        EXPECT_EQ(vars().selectedSlotExists, 0) << column;
        EXPECT_EQ(sounds, soundsBefore) << column;
        EXPECT_EQ(menu().pageWindow, kWindowActive) << column;
        EXPECT_EQ(menu().memberWindow, kWindowActive) << column;
        EXPECT_EQ(vars().gold, 77) << column;
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(TitleTest, CancelClosesTheGridBackToTheEntries) {
    OpenGrid();
    Frame(kCancelButton);
    // One sound from opening the grid and one from cancel. The entries window stayed active
    // underneath, so it takes input again as soon as the grid is closed.
    EXPECT_EQ(sounds, 2);
    EXPECT_EQ(menu().pageWindow, kWindowClosing);
    Frames(9, kCancelButton);
    EXPECT_EQ(menu().pageWindow, kWindowReleased);
    Frame();
    EXPECT_EQ(menu().pageWindow, kWindowClosed);
    EXPECT_EQ(menu().memberWindow, kWindowActive);
    Frame(0, kDirUp);
    EXPECT_EQ(menu().memberCursor, kEntryNewGame);
}

TEST_F(TitleTest, TheOpenGridShowsSixteenWindowsCursorAndSlots) {
    OpenGrid();
    // The drawing precedes the menu in a frame, so one more frame shows the grid in its active
    // state. Each window is counted by its one 432 x 82 sprite.
    Frame();
    int windows = 0;
    for (const Drawn& d : Sprites())
        if (d.slot == 5 && d.w == 440 - 8 && d.h == 90 - 8) ++windows;
    EXPECT_EQ(windows, 16);
}

TEST_F(TitleTest, AFailedStartReturnsToTheEntriesOnce) {
    TempDir noStats;
    for (const auto& e : fs::directory_iterator(fs::path(TAVO_BUILD_DIR) / "data"))
        if (e.path().filename() != "sys")
            fs::create_directory_symlink(e.path(), noStats / e.path().filename().string());
    // The sys folder is rebuilt file by file, since a link to the whole folder would bring
    // stat0002.dat along.
    fs::create_directory(noStats / "sys");
    for (const auto& e : fs::directory_iterator(fs::path(TAVO_BUILD_DIR) / "data" / "sys"))
        if (e.path().filename() != "stat0002.dat")
            fs::create_symlink(e.path(), noStats / "sys" / e.path().filename().string());
    TempDir empty;

    for (const fs::path* data : {&empty.path(), &noStats.path()}) {
        SCOPED_TRACE(data->string());
        boxes.clear();
        // Both passes share one fixture, so the statics, world and message list are put back
        // before the second data folder is tried.
        Title() = TitleStatics{};
        world().ResetForTitle();
        vars().loadPending = 0;
        UseDataFolder(*data);
        OpenEntries();
        Frame(kConfirmButton);
        Frames(10);
        Black();
        Frame();
        EXPECT_EQ(boxes.size(), 1u);
        EXPECT_EQ(vars().SceneId, kSceneTitle);
        EXPECT_EQ(vars().fadeOutRequest, 0);
        EXPECT_EQ(vars().fadeInRequest, 1);
        EXPECT_EQ(menu().memberWindow, kWindowClosed);
        // Long enough for the entries to open again by themselves; a start that retried would add
        // a second box.
        Frames(60);
        EXPECT_EQ(boxes.size(), 1u);
        EXPECT_EQ(menu().memberWindow, kWindowActive);
        EXPECT_EQ(vars().SceneId, kSceneTitle);
    }
}

TEST_F(TitleTest, AFailedContinueForgetsTheSlotItApplied) {
    // The save itself is valid and gets applied; the start fails later, when area 999 is loaded.
    // That leaves a slot marked as existing, which the failure must clear.
    vars().scenarioNumber = 999;  // no such area: the scenario load fails
    SaveLiveState(3);
    world().ResetForTitle();
    vars().loadPending = 0;
    OpenGrid();
    MoveGridTo(1, 1);
    // The first frame applies the slot, the second closes the windows; the nine empty frames then
    // finish the closing and request the fade.
    Frames(2, kConfirmButton);
    Frames(9);
    Black();
    Frame();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(vars().SceneId, kSceneTitle);
    EXPECT_EQ(vars().selectedSlotExists, 0);

    // Back at the entries, Continue again and an empty slot: nothing may start.
    Frames(60);
    ASSERT_EQ(menu().memberWindow, kWindowActive);
    ASSERT_EQ(menu().memberCursor, kEntryContinue);
    Frame(kConfirmButton);
    Frames(9, kConfirmButton);
    Frame();
    ASSERT_EQ(menu().pageWindow, kWindowActive);
    // Slot 0 was never saved here. If selectedSlotExists were still 1 from the failed start,
    // confirming on it could start a game from an empty slot.
    menu().rowCursor = 0;
    menu().columnCursor = 0;
    Frames(2, kConfirmButton);
    Frame();
    EXPECT_EQ(vars().selectedSlotExists, 0);
    EXPECT_EQ(menu().memberWindow, kWindowActive);
    EXPECT_EQ(vars().fadeOutRequest, 0);
}

}  // namespace
