// Which save files count as there, and the start-up read of every slot.
#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/System.h"
#include "data/CLoadFile.h"
#include "data/MapSceneEntity.h"
#include "data/SaveFileLayout.h"
#include "menu/SaveSlotFiles.h"
#include "platform/MessageBox.h"
#include "platform/WStr.h"
#include "support/BadSave.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Root opens a file whatever its mode: while this lives, the files are opened
// with the rights of an ordinary user (this thread only).
class OrdinaryFileRights {
  public:
    OrdinaryFileRights() : root_(::geteuid() == 0) {
        if (root_) ::setfsuid(kNobody);
    }
    ~OrdinaryFileRights() {
        if (root_) ::setfsuid(0);
    }
    OrdinaryFileRights(const OrdinaryFileRights&) = delete;
    OrdinaryFileRights& operator=(const OrdinaryFileRights&) = delete;

  private:
    static constexpr uid_t kNobody = 65534;
    bool root_;
};

class SaveSlotFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        game = std::make_unique<Game>();
        theGame = game.get();
        plat::SetMessageSink(
            [this](std::u16string_view text, std::u16string_view) { boxes.emplace_back(text); });
        // Open to everyone, so that the files can also be read with ordinary rights.
        fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read |
                                        fs::perms::group_exec | fs::perms::others_read |
                                        fs::perms::others_exec);
        wstr::Copy(sys().programFolder, kPathUnits, dir.ProgramPath() + u"\\");
    }
    void TearDown() override {
        plat::SetMessageSink({});
        theGame = nullptr;
        game->ReleaseMembers();
    }
    System& sys() { return *game->system; }
    MapSceneEntity& world() { return *game->mapScene; }
    std::u16string SlotPath(int slot) {
        return std::u16string(wstr::View(MakeSaveSlotPath(sys(), slot).units));
    }
    fs::path HostPath(int slot) { return plat::NativePath(SlotPath(slot)); }

    // A whole save of the live state, told apart by its gold.
    void Save(int slot) {
        world().GetVariables().gold = 100 + slot;
        ASSERT_TRUE(CLoadFile(&sys(), &world()).WriteSaveFile(SlotPath(slot), slot));
    }
    void MakeUnreadable(int slot) {
        Save(slot);
        fs::permissions(HostPath(slot), fs::perms::none);
    }
    void ClearSlotImages() {
        for (SaveSlotImage& image : world().saveSlots) image = SaveSlotImage{};
    }

    TempDir dir;
    std::unique_ptr<Game> game;
    std::vector<std::u16string> boxes;
};

TEST_F(SaveSlotFilesTest, ASaveIsThereWhenItCanBeOpenedForReading) {
    struct Case {
        const char* what;
        bool there;
    };
    const Case cases[] = {
        {"missing", false},    {"a folder of that name", false},
        {"unreadable", false}, {"empty", true},
        {"whole", true},
    };
    fs::create_directory(HostPath(1));
    MakeUnreadable(2);
    dir.Write("save0004.dat", {});
    Save(4);
    OrdinaryFileRights rights;
    CLoadFile files(&sys(), &world());
    for (int slot = 0; slot < 5; ++slot) {
        EXPECT_EQ(SaveSlotFileExists(sys(), slot), cases[slot].there) << cases[slot].what;
        EXPECT_EQ(files.FileExists(SlotPath(slot)), cases[slot].there) << cases[slot].what;
    }
}

TEST_F(SaveSlotFilesTest, StartUpReadsEverySaveSkippingTheBadOnes) {
    for (int slot : {0, 3, 15}) Save(slot);
    Save(1);
    PutWeaponPastTheItemTable(SlotPath(1));  // fails validation
    fs::create_directory(HostPath(2));
    MakeUnreadable(4);
    ClearSlotImages();
    world().saveSlots[1].gold = 5;

    OrdinaryFileRights rights;
    CLoadFile files(&sys(), &world());
    EXPECT_EQ(ReadSaveSlotFiles(files), 3);
    for (int slot = 0; slot < kSaveSlots; ++slot) {
        const bool read = slot == 0 || slot == 3 || slot == 15;
        EXPECT_EQ(world().saveSlots[slot].gold, read ? 100 + slot : 0) << slot;
        if (!read) {
            EXPECT_TRUE(savefile::IsEmpty(world().saveSlots[slot])) << slot;
        }
    }
    EXPECT_TRUE(boxes.empty());  // none of them is worth a message
}

}  // namespace
