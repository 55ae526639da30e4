/*
 * Saves the game from the menu's save page into a temporary folder and compares the files on disk,
 * the message boxes and the sprites drawn for the slot. The fixture points the program folder at
 * that folder, sets known gold and play time, and leaves the cursor on one slot, so a single
 * confirm starts a save. The tests then cover a normal save, a held button, a read-only file and a
 * slot that cannot be written at all.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "data/CLoadFile.h"
#include "data/SaveFileLayout.h"
#include "menu/FieldMenuTestSupport.h"
#include "menu/SaveSlotFiles.h"
#include "platform/WStr.h"
#include "support/MessageLog.h"
#include "support/TempDir.h"

namespace {

using menutest::Drawn;
using testsupport::Box;

// Slots run two to a row, so 3 * 2 + 1 = 7. File names count from one, which makes this slot
// save0008.dat.
constexpr int kSlot = 7;  // row 3, column 1
// Play time is counted in frames, 60 to the second: 7500 seconds are 450000 frames, drawn as 2: 5:
// 0.
constexpr uint32_t kTwoHoursFiveMinutes = (2 * 3600 + 5 * 60) * 60;

class FieldMenuSavePage : public menutest::FieldMenuFixture {
  protected:
    void SetUp() override {
        FieldMenuFixture::SetUp();
        // This has to come before the page is opened and anything is saved, so that the slot files
        // are looked for in the temporary folder.
        wstr::Copy(sys().programFolder, kPathUnits, dir.ProgramPath() + u"\\");
        vars().gold = 321;
        sys().runtime.playFramesLow = kTwoHoursFiveMinutes;
        OpenCommand(kCommandSave);
        Tap(kConfirmButton);
        ASSERT_EQ(menu().pageWindow, kWindowActive);
        for (int k = 0; k < 3; ++k) Tap(0, kDirDown);
        Tap(0, kDirRight);
        ASSERT_EQ(menu().rowCursor, 3);
        ASSERT_EQ(menu().columnCursor, 1);
    }
    std::filesystem::path SlotFile() { return dir.path() / "save0008.dat"; }
    // The play-time characters drawn at the slot's time position.
    std::string TimeText(const std::vector<Drawn>& sprites, int slot) {
        const int x = 314 + 440 * (slot % 2), y = 60 + 90 * (slot / 2);
        std::string text;
        // Here d.slot belongs to the sprite and is not the save slot. Glyphs are 16 by 32 pixels,
        // sixteen to a row, in character code order: srcX 32 and srcY 96 give 3 * 16 + 2 = 50, the
        // digit 2.
        for (const Drawn& d : sprites)
            if (d.slot == 6 && d.y == y && d.x >= x && d.x < x + 100)
                text += static_cast<char>(d.srcY / 32 * 16 + d.srcX / 16);
        return text;
    }
    int FacesOf(const std::vector<Drawn>& sprites, int slot) {
        const int y = 4 + 90 * (slot / 2), x0 = 440 * (slot % 2);
        int n = 0;
        for (const Drawn& d : sprites)
            if (d.slot == 131 && d.y == y && d.x >= x0 && d.x < x0 + 440 + 304) ++n;
        return n;
    }
    // The order of a directory listing is unspecified, so compare the result only with a list of
    // one name, as the tests do. A leftover temporary file would show up as a second name.
    std::vector<std::string> FolderEntries() {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            names.push_back(e.path().filename().string());
        return names;
    }

    TempDir dir;
};

TEST_F(FieldMenuSavePage, ConfirmWritesTheSlotUnderTheCursorWithoutAsking) {
    Frame();
    EXPECT_EQ(TimeText(Sprites(), kSlot), "");
    const int soundsBefore = sounds;
    EXPECT_EQ(Frame(kConfirmButton), 1);
    EXPECT_EQ(sounds, soundsBefore + 1);
    ASSERT_TRUE(std::filesystem::is_regular_file(SlotFile()));
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"save0008.dat"});

    // The list re-reads the file: the new time and faces from the next frame.
    Frame(kConfirmButton);
    const std::vector<Drawn> next = Sprites();
    EXPECT_EQ(TimeText(next, kSlot), "   2: 5: 0");
    EXPECT_EQ(FacesOf(next, kSlot), 5);
    EXPECT_EQ(menu().pageWindow, kWindowActive);
    EXPECT_EQ(menu().rowCursor, 3);
    EXPECT_EQ(menu().columnCursor, 1);

    // The written file restores what was saved.
    world().saveSlots[kSlot] = SaveSlotImage{};
    // With the slot image and the gold both wiped, 321 can only come back from the file.
    vars().gold = 0;
    CLoadFile files(&sys(), &world());
    const SaveSlotPath path = MakeSaveSlotPath(sys(), kSlot);
    ASSERT_TRUE(files.ReadSaveFile(wstr::View(path.units, kPathUnits), kSlot));
    ASSERT_TRUE(files.ApplySaveSlot(kSlot));
    EXPECT_EQ(vars().gold, 321);
}

TEST_F(FieldMenuSavePage, HeldConfirmSavesOncePerPressAndOverwritesWithoutAsking) {
    std::vector<Box> boxes;
    testsupport::RecordBoxes record(boxes);
    Frame(kConfirmButton);
    // 3600 frames are one minute. If the held button saved again, the slot would show 0: 1: 0
    // instead of the first time.
    sys().runtime.playFramesLow = 60 * 60;
    for (int f = 0; f < 3; ++f) Frame(kConfirmButton);
    Frame();
    EXPECT_EQ(TimeText(Sprites(), kSlot), "   2: 5: 0");
    Frame(kConfirmButton);
    Frame();
    EXPECT_EQ(TimeText(Sprites(), kSlot), "   0: 1: 0");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(FieldMenuSavePage, AReadOnlySaveIsKeptAndBothMessagesAreShown) {
    ASSERT_EQ(Frame(kConfirmButton), 1);
    Frame();
    const std::vector<unsigned char> saved = dir.Read("save0008.dat");
    ASSERT_EQ(saved.size(), 65536u);
    namespace fs = std::filesystem;
    fs::permissions(SlotFile(),
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    // The changed gold would alter the file's bytes if a write got through, so the comparison with
    // the saved copy can detect it.
    vars().gold = 999;
    std::vector<Box> boxes;
    testsupport::RecordBoxes record(boxes);

    EXPECT_EQ(Frame(kConfirmButton), 0);
    ASSERT_EQ(boxes.size(), 2u);
    const std::string named = wstr::ToUtf8(boxes[0].text);
    EXPECT_NE(named.find("save0008.dat"), std::string::npos) << named;
    EXPECT_TRUE(boxes[0].text.ends_with(u"書き込めません。")) << named;
    EXPECT_EQ(boxes[0].caption, u"Message");
    EXPECT_EQ(boxes[1], (Box{u"書き込みに失敗しました。", u"Error"}));
    EXPECT_EQ(dir.Read("save0008.dat"), saved);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"save0008.dat"});
    // A failed save must also leave the protection in place and not clear it to force the write.
    EXPECT_EQ((fs::status(SlotFile()).permissions() & fs::perms::owner_write), fs::perms::none);

    // The slot still shows what the file holds, and the menu goes on.
    Frame();
    EXPECT_EQ(TimeText(Sprites(), kSlot), "   2: 5: 0");
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_EQ(menu().pageWindow, kWindowActive);
}

TEST_F(FieldMenuSavePage, AnUnwritableSlotShowsTheBoxOncePerPressAndChangesNothing) {
    // A directory under the save's own name blocks the write without relying on file permissions.
    std::filesystem::create_directory(SlotFile());
    std::vector<Box> boxes;
    testsupport::RecordBoxes record(boxes);
    const MenuState before = menu();

    EXPECT_EQ(Frame(kConfirmButton), 0);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(), (Box{u"書き込みに失敗しました。", u"Error"}));
    // The number of boxes before the final one is left open, but each must name the save itself
    // and not a temporary file.
    for (size_t k = 0; k + 1 < boxes.size(); ++k) {
        const std::string text = wstr::ToUtf8(boxes[k].text);
        EXPECT_NE(text.find("save0008.dat"), std::string::npos) << text;
        EXPECT_EQ(text.find(".tmp"), std::string::npos) << text;
    }
    const size_t onePress = boxes.size();
    EXPECT_EQ(std::count(boxes.begin(), boxes.end(), Box{u"書き込みに失敗しました。", u"Error"}),
              1);

    // Released: no more attempts; the page stays open on the slot.
    for (int f = 0; f < 3; ++f) EXPECT_EQ(Frame(), 1);
    EXPECT_EQ(boxes.size(), onePress);
    EXPECT_EQ(menu().pageWindow, kWindowActive);
    EXPECT_EQ(menu().rowCursor, before.rowCursor);
    EXPECT_EQ(menu().columnCursor, before.columnCursor);
    EXPECT_EQ(menu().commandCursor, before.commandCursor);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"save0008.dat"});
    EXPECT_TRUE(std::filesystem::is_directory(SlotFile()));

    // The list shows the slot empty, without a box of its own.
    const std::vector<Drawn> sprites = Sprites();
    EXPECT_EQ(TimeText(sprites, kSlot), "");
    EXPECT_EQ(FacesOf(sprites, kSlot), 0);
    EXPECT_EQ(boxes.size(), onePress);

    // A confirm held through the box tries again in the next frame.
    EXPECT_EQ(Frame(kConfirmButton), 0);
    // After a failure the held button counts as a new attempt in each frame, unlike after a
    // successful save. The first press and these two frames make three sets of boxes.
    EXPECT_EQ(Frame(kConfirmButton), 0);
    EXPECT_EQ(boxes.size(), 3 * onePress);
}

}  // namespace
