/*
 * Compares save files byte for byte and follows a save along its path: live world to slot image
 * and file on writing, file to slot image on reading, slot image to live world on applying.
 * FillLiveState sets known values in the game and returns the bytes they should give, and the
 * tests compare, cut or damage those bytes. Reading and applying can each refuse. Results are
 * judged by return values, by the messages gathered in boxes and by what stays unchanged.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/System.h"
#include "data/CLoadFile.h"
#include "data/MapSceneEntity.h"
#include "platform/MessageBox.h"
#include "support/BadSave.h"
#include "support/GameFixture.h"
#include "support/TempDir.h"

namespace {

// The last field filled below ends at 30779 + 4 * 2048 = 38971; the bytes from there to the end
// must be zero.
constexpr size_t kSaveBytes = 65536;

// Stores v low byte first on any host: 123456 (0x0001E240) becomes 40 E2 01 00. The vector is not
// grown, so four bytes must exist from at on.
void Put32(std::vector<unsigned char>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

class SaveFileTest : public ::testing::Test, public testsupport::GameFixture {
  protected:
    MapSceneEntity& world() { return *game->mapScene; }
    CLoadFile Files() { return CLoadFile(game->system, game->mapScene); }
    std::u16string Path(const std::string& name) { return dir.ProgramPath(name); }

    // A live state with a value in every saved field, and the file the layout
    // makes of it.
    std::vector<unsigned char> FillLiveState() {
        // All zeros at first, so any byte not set below is expected to be zero. Each live value is
        // paired with its literal offset; a layout change must touch both.
        std::vector<unsigned char> f(kSaveBytes, 0);
        // A high index makes a wrong record size show up as a shift. The 48 records of 608 bytes
        // end at 29184, where the inventory starts.
        CharacterRecord& c = world().characters[44];
        const size_t b = 608 * 44;
        c.level = 99;
        f[b] = 99;
        c.exp = 123456;
        Put32(f, b + 1, 123456);
        c.expToNext = -7;
        Put32(f, b + 5, static_cast<uint32_t>(-7));
        c.hp = 300;
        Put32(f, b + 9, 300);
        c.en = 31;
        Put32(f, b + 13, 31);
        c.mp = 32;
        Put32(f, b + 17, 32);
        const int growth[4] = {300, 2, 3, 255};  // 300 keeps its low byte, 44
        for (int g = 0; g < 4; ++g) {
            c.growth[g] = growth[g];
            f[b + 21 + g] = static_cast<unsigned char>(growth[g]);
        }
        c.accuracy = 90;
        f[b + 25] = 90;
        c.evasion = 91;
        f[b + 26] = 91;
        c.magicAccuracy = 92;
        f[b + 27] = 92;
        c.resist = 93;
        f[b + 28] = 93;
        c.criticalRate = 94;
        f[b + 29] = 94;
        for (int s = 0; s < 7; ++s) {
            c.status[s] = s % 2;
            f[b + 30 + s] = static_cast<unsigned char>(s % 2);
        }
        c.weapon = 303;
        Put32(f, b + 37, 303);
        for (int a = 0; a < 4; ++a) {
            c.armour[a] = 200 + a;
            Put32(f, b + 41 + 4 * a, 200 + a);
        }
        c.backRow = 1;
        f[b + 57] = 1;
        c.learnCursor = 3;
        Put32(f, b + 58, 3);
        c.learnedBase = 1;
        Put32(f, b + 62, 1);
        // The game tables hold the learned magic, yet the file keeps it inside the character's
        // record: the count at 66, then 120 four-byte ids from 70 to 549.
        GameTables& t = world().GetTables();
        t.learnedMagicCount[44] = 2;
        Put32(f, b + 66, 2);
        t.LearnedMagicList[44][0] = {9, 5};  // the sort key is not saved
        Put32(f, b + 70, 5);
        t.LearnedMagicList[44][119].magicId = 120;
        Put32(f, b + 70 + 4 * 119, 120);
        t.LearnedMagicList[44][120].magicId = 77;  // past the saved entries
        world().characters[0].level = 1;
        f[0] = 1;

        // Only the ids of 303 entries are saved, up to 29184 + 4 * 303 = 30396, followed by 303
        // one-byte counts up to 30699.
        t.inventory[0] = {4, 12};
        Put32(f, 29184, 12);
        t.inventory[302].itemId = 303;
        Put32(f, 29184 + 4 * 302, 303);
        t.inventory[303].itemId = 50;  // not saved
        t.itemCounts[0] = 258;         // low byte 2
        f[30396] = 2;
        t.itemCounts[302] = 99;
        f[30396 + 302] = 99;
        t.inventoryCount = 303;
        Put32(f, 30699, 303);

        GameVariables& v = world().GetVariables();
        v.scenarioNumber = 905;
        Put32(f, 30703, 905);
        // The file holds map cells of 48 pixels, not pixels: 2208 / 48 = 46 and 2736 / 48 = 57.
        world().actors[0].mapX = 2208;
        world().actors[0].mapY = 2736;
        Put32(f, 30707, 46);
        Put32(f, 30711, 57);
        const int party[5] = {40, 47, 42, 0, 43};
        for (int j = 0; j < 5; ++j) {
            v.partyOrder[j] = party[j];
            f[30715 + j] = static_cast<unsigned char>(party[j]);
        }
        v.absent[43] = 1;
        f[30720 + 43] = 1;
        v.absent[47] = 1;
        f[30720 + 47] = 1;
        v.gold = 987654;
        Put32(f, 30768, 987654);
        game->system->runtime.playFramesLow = 223380;
        Put32(f, 30772, 223380);
        // The top byte is 0 because just three bytes are free: the field starts at 30776 and the
        // flags at 30779, so Put32's fourth byte falls on flag 0.
        game->system->runtime.playFramesHigh = 0x00ABCDEF;
        Put32(f, 30776, 0x00ABCDEF);
        v.EventFlagTable[1] = 1;
        Put32(f, 30779 + 4, 1);
        v.EventFlagTable[2047] = -2;
        Put32(f, 30779 + 4 * 2047, static_cast<uint32_t>(-2));
        return f;
    }

    TempDir dir;
};

TEST_F(SaveFileTest, WriteMatchesTheLayoutAndReadsBackIntoALiveState) {
    const std::vector<unsigned char> expected = FillLiveState();
    CLoadFile files = Files();
    ASSERT_TRUE(files.WriteSaveFile(Path("save0003.dat"), 2));
    EXPECT_TRUE(boxes.empty());
    const std::vector<unsigned char> written = dir.Read("save0003.dat");
    ASSERT_EQ(written.size(), kSaveBytes);
    // ASSERT stops at the first wrong byte, whose index names the field; a shift would otherwise
    // report thousands.
    for (size_t i = 0; i < kSaveBytes; ++i) ASSERT_EQ(written[i], expected[i]) << "byte " << i;
    // Writing also fills the slot, with values as the file holds them: growth 300 is already 44.
    EXPECT_EQ(world().saveSlots[2].characters[44].growth[0], 44);
    EXPECT_EQ(world().saveSlots[2].playerColumn, 46);

    // Into a freshly reset world through the slot image.
    world().ResetForTitle();
    // Another slot than the write used, so the image left in slot 2 cannot hide a failed read.
    ASSERT_TRUE(files.ReadSaveFile(Path("save0003.dat"), 5));
    ASSERT_TRUE(files.ApplySaveSlot(5));
    const CharacterRecord& c = world().characters[44];
    EXPECT_EQ(c.level, 99);
    EXPECT_EQ(c.exp, 123456);
    EXPECT_EQ(c.expToNext, -7);
    EXPECT_EQ(c.hp, 300);
    EXPECT_EQ(c.growth[0], 44);
    EXPECT_EQ(c.growth[3], 255);
    EXPECT_EQ(c.criticalRate, 94);
    for (int s = 0; s < 7; ++s) EXPECT_EQ(c.status[s], s % 2);
    EXPECT_EQ(c.weapon, 303);
    EXPECT_EQ(c.armour[3], 203);
    EXPECT_EQ(c.backRow, 1);
    EXPECT_EQ(c.learnCursor, 3);
    EXPECT_EQ(c.learnedBase, 1);
    const GameTables& t = world().GetTables();
    EXPECT_EQ(t.learnedMagicCount[44], 2);
    EXPECT_EQ(t.LearnedMagicList[44][0].magicId, 5);
    EXPECT_EQ(t.LearnedMagicList[44][0].sortKey, 0);
    EXPECT_EQ(t.LearnedMagicList[44][119].magicId, 120);
    EXPECT_EQ(t.LearnedMagicList[44][120].magicId, 0);
    EXPECT_EQ(t.inventory[0].itemId, 12);
    EXPECT_EQ(t.inventory[0].sortKey, 0);
    EXPECT_EQ(t.inventory[303].itemId, 0);
    EXPECT_EQ(t.itemCounts[0], 2);
    EXPECT_EQ(t.inventoryCount, 303);
    const GameVariables& v = world().GetVariables();
    EXPECT_EQ(v.scenarioNumber, 905);
    EXPECT_EQ(world().actors[0].mapX, 2208);
    EXPECT_EQ(world().actors[0].mapY, 2736);
    EXPECT_EQ(v.partyOrder[1], 47);
    EXPECT_EQ(v.absent[43], 1);
    EXPECT_EQ(v.gold, 987654);
    EXPECT_EQ(game->system->runtime.playFramesLow, 223380u);
    EXPECT_EQ(game->system->runtime.playFramesHigh, 0x00ABCDEFu);
    EXPECT_EQ(v.EventFlagTable[2047], -2);
}

TEST_F(SaveFileTest, PlayTimesHighWordSharesItsTopByteWithFlagZero) {
    FillLiveState();
    // EF CD AB go to 30776 to 30778, and 30779 belongs to flag 0, so the 0x12 is lost on writing
    // and reads back as 0.
    game->system->runtime.playFramesHigh = 0x12ABCDEF;
    CLoadFile files = Files();
    ASSERT_TRUE(files.WriteSaveFile(Path("save0001.dat"), 0));
    const auto bytes = dir.Read("save0001.dat");
    EXPECT_EQ(bytes[30776], 0xEF);
    EXPECT_EQ(bytes[30778], 0xAB);
    EXPECT_EQ(bytes[30779], 0);  // flag 0's low byte
    ASSERT_TRUE(files.ReadSaveFile(Path("save0001.dat"), 1));
    EXPECT_EQ(world().saveSlots[1].playFramesHigh, 0x00ABCDEF);

    // A file whose flag 0 is set reads it into both; the byte is not checked.
    auto changed = bytes;
    // This one byte becomes both the top byte of the play time and the low byte of flag 0.
    changed[30779] = 0x7F;
    dir.Write("save0002.dat", changed);
    ASSERT_TRUE(files.ReadSaveFile(Path("save0002.dat"), 1));
    EXPECT_EQ(world().saveSlots[1].playFramesHigh, 0x7FABCDEF);
    EXPECT_EQ(world().saveSlots[1].eventFlags[0], 0x7F);
}

TEST_F(SaveFileTest, ShortFilesReadAsZerosAndMissingOnesAreReported) {
    const auto full = FillLiveState();
    // Cut one byte into the inventory count at 30699: 303 is 0x12F, stored as 2F 01 00 00, so 0x2F
    // is left and the missing bytes count as zero.
    dir.Write("save0004.dat", std::vector<unsigned char>(full.begin(), full.begin() + 30700));
    CLoadFile files = Files();
    ASSERT_TRUE(files.ReadSaveFile(Path("save0004.dat"), 3));
    const SaveSlotImage& s = world().saveSlots[3];
    EXPECT_EQ(s.characters[44].level, 99);
    EXPECT_EQ(s.inventoryCount, 0x2F);  // only the first byte of the count is in the file
    EXPECT_EQ(s.scenarioNumber, 0);
    EXPECT_EQ(s.gold, 0);
    EXPECT_TRUE(boxes.empty());

    // A marker: a missing file leaves the slot alone, whereas a corrupted one empties it.
    world().saveSlots[3].gold = 5;
    EXPECT_FALSE(files.ReadSaveFile(Path("save0009.dat"), 3));
    EXPECT_EQ(world().saveSlots[3].gold, 5);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, ShownForm(dir / "save0009.dat") + u" ファイルが見つかりません");
}

TEST_F(SaveFileTest, CorruptedSlotsAreEmptyWithoutAMessage) {
    const auto good = FillLiveState();
    dir.Write("save0001.dat", good);
    CLoadFile files = Files();
    for (const badsave::Field& k : badsave::Fields()) {
        auto bad = good;
        badsave::Put(bad, k);
        dir.Write("save0002.dat", bad);
        // Nonzero beforehand, so the 0 below proves that the refused read cleared the slot.
        world().saveSlots[1].gold = 5;
        EXPECT_FALSE(files.ReadSaveFile(Path("save0002.dat"), 1)) << k.what;
        EXPECT_EQ(world().saveSlots[1].gold, 0) << k.what;  // emptied
        EXPECT_FALSE(files.ApplySaveSlot(1)) << k.what;
        // A refusal must not block later reads. This also leaves a valid image in slot 0 for the
        // checks after the loop.
        EXPECT_TRUE(files.ReadSaveFile(Path("save0001.dat"), 0)) << k.what;
    }
    EXPECT_TRUE(boxes.empty());

    // Applying an empty or a bad image changes nothing.
    world().GetVariables().gold = 17;
    EXPECT_FALSE(files.ApplySaveSlot(1));
    // One party number beyond the 48 characters is enough to refuse an image that was read
    // correctly, so applying does its own check.
    world().saveSlots[0].partyOrder[0] = 200;
    EXPECT_FALSE(files.ApplySaveSlot(0));
    EXPECT_EQ(world().GetVariables().gold, 17);
}

TEST_F(SaveFileTest, PoolsMayReachTheLargestHp) {
    auto file = FillLiveState();
    // Offsets of hp, en and mp. The limit 4 * 255 * 99 = 100980 takes 255, the most a growth byte
    // holds, and level 99.
    for (size_t pool : {9, 13, 17}) Put32(file, 608 * 44 + pool, 4 * 255 * 99);
    dir.Write("save0003.dat", file);
    CLoadFile files = Files();
    ASSERT_TRUE(files.ReadSaveFile(Path("save0003.dat"), 2));
    ASSERT_TRUE(files.ApplySaveSlot(2));
    EXPECT_EQ(world().characters[44].hp, 100980);
    EXPECT_EQ(world().characters[44].mp, 100980);
}

TEST_F(SaveFileTest, ThePlayersCellMayLieAnywhereInTheLargestMap) {
    auto file = FillLiveState();
    // The last cell of a map 4096 cells wide and high; in pixels 4095 * 48 = 196560.
    Put32(file, 30707, 4095);
    Put32(file, 30711, 4095);
    dir.Write("save0003.dat", file);
    CLoadFile files = Files();
    ASSERT_TRUE(files.ReadSaveFile(Path("save0003.dat"), 2));
    ASSERT_TRUE(files.ApplySaveSlot(2));
    EXPECT_EQ(world().actors[0].mapX, 4095 * 48);
    EXPECT_EQ(world().actors[0].mapY, 4095 * 48);
}

TEST_F(SaveFileTest, AFailedWriteKeepsTheOldSave) {
    const auto first = FillLiveState();
    CLoadFile files = Files();
    ASSERT_TRUE(files.WriteSaveFile(Path("save0007.dat"), 6));
    // Makes the live state differ from the saved one, so a partly replaced file or slot would
    // show.
    world().GetVariables().gold = 1;

    // The disk fills up a few bytes into the new file.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // Only the soft limit is lowered, since an unprivileged process cannot raise its hard limit
    // again.
    small.rlim_cur = 1000;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool ok = files.WriteSaveFile(Path("save0007.dat"), 6);
    // Put back before the checks, because the limit holds for the whole process, including test
    // output that goes to a file.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(ok);
    EXPECT_EQ(dir.Read("save0007.dat"), first);
    EXPECT_EQ(world().saveSlots[6].gold, 987654);  // the image stays with the file
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, ShownForm(dir / "save0007.dat") + u" 書き込めません。");
    size_t files_in_dir = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path()))
        ++files_in_dir;
    EXPECT_EQ(files_in_dir, 1u);  // no half-written file left beside it

    boxes.clear();
    EXPECT_FALSE(files.WriteSaveFile(Path("nofolder/save0001.dat"), 0));
    EXPECT_EQ(boxes.size(), 1u);
}

}  // namespace
