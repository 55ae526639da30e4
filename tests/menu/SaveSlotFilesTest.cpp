// Which save files count as there, and the start-up read of every slot.
#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/System.h"
#include "data/CLoadFile.h"
#include "data/MapSceneEntity.h"
#include "data/SaveFileLayout.h"
#include "menu/SaveSlotFiles.h"
#include "platform/WStr.h"
#include "support/BadSave.h"
#include "support/GameFixture.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Root opens a file whatever its mode: while this lives, the files are opened
// with the rights of an ordinary user (this thread only).
class OrdinaryFileRights {
  public:
    OrdinaryFileRights() : root_(::geteuid() == 0) {
        if (!root_) return;
        ::setfsuid(kNobody);
        // An invalid id changes nothing and returns the one in force.
        ordinary_ = ::setfsuid(static_cast<uid_t>(-1)) == kNobody;
    }
    ~OrdinaryFileRights() {
        if (root_) ::setfsuid(0);
    }
    OrdinaryFileRights(const OrdinaryFileRights&) = delete;
    OrdinaryFileRights& operator=(const OrdinaryFileRights&) = delete;

    // False where root may not give up its rights (no CAP_SETUID): a file's
    // mode then keeps nothing from being read.
    bool Ordinary() const { return ordinary_; }

  private:
    static constexpr uid_t kNobody = 65534;
    bool root_;
    bool ordinary_ = true;
};

class SaveSlotFilesTest : public ::testing::Test, public testsupport::GameFixture {
  protected:
    void SetUp() override {
        // Open to everyone, so that the files can also be read with ordinary rights.
        fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read |
                                        fs::perms::group_exec | fs::perms::others_read |
                                        fs::perms::others_exec);
        wstr::Copy(sys().programFolder, kPathUnits, dir.ProgramPath() + u"\\");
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
        if (slot == 2 && !rights.Ordinary()) continue;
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
    if (!rights.Ordinary()) fs::remove(HostPath(4));  // it could not be kept from being read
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
