/*
 * Runs Game::LoadScenario against a small area built in a temporary folder, then once against the
 * generated data folder. SetUp writes the file lists, and these name the map, eight actor page
 * files and the formations, which are loaded in that order. The tests check how raw records turn
 * into actors, map planes and formation tables, which map sizes are refused, and what an
 * interrupted load leaves behind. A failed load shows a single message naming the file it stopped
 * at, and several tests use that message to see which file was asked for.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/Game.h"
#include "app/System.h"
#include "data/CLoadFile.h"
#include "data/MapSceneEntity.h"
#include "platform/Gpu.h"
#include "platform/MessageBox.h"
#include "platform/WStr.h"
#include "render/CDx_Gr.h"
#include "render/TextureSlots.h"
#include "support/GameFixture.h"
#include "support/TempDir.h"

namespace {

constexpr int kColumns = 30;
constexpr int kRows = 20;
constexpr int kPlanes = 19;

// Uses the host's byte order, unlike a byte-wise store, so the files built here match the loader
// on a little-endian machine.
void Put32(std::vector<unsigned char>& b, size_t at, int v) {
    std::memcpy(&b[at], &v, 4);
}

void Put16(std::vector<unsigned char>& b, size_t at, int v) {
    const auto s = static_cast<int16_t>(v);
    std::memcpy(&b[at], &s, 2);
}

// A map file of the given size whose plane 18 holds the given (col, row, value) cells.
std::vector<unsigned char> MapFile(int w, int h,
                                   const std::vector<std::array<int, 3>>& startCells = {},
                                   size_t trim = 0) {
    // The file is a 20-byte header, then 19 planes of 16-bit cells, row by row. On a 30 x 20 map,
    // cell (5, 3) of plane 18 lies at 20 + 2 * (18 * 600 + 3 * 30 + 5) = 21810. A nonzero trim
    // cuts bytes off the end.
    const size_t cells = static_cast<size_t>(w) * h;
    std::vector<unsigned char> b(20 + 2 * kPlanes * cells - trim, 0);
    Put32(b, 8, w);
    Put32(b, 12, h);
    // With width or height 0 the vector ends after the header, and this store would run past it.
    if (cells > 0) Put16(b, 20, 0x0102);  // plane 0, cell (0, 0)
    for (const auto& [col, row, value] : startCells)
        Put16(b, 20 + 2 * (18 * cells + static_cast<size_t>(row) * w + col), value);
    return b;
}

class ScenarioLoadTest : public ::testing::Test, public testsupport::GameFixture {
  protected:
    void SetUp() override {
        UseRecordingDevice();
        ASSERT_TRUE(game->graphics->GetDevice()->IsCreated());
        // The trailing backslash is needed because the names in the lists are relative and are
        // appended to this folder.
        wstr::Copy(game->system->dataFolder, kPathUnits, dir.ProgramPath() + u"\\");
        std::u16string list;
        list += u"map\\map901.dat\r\n";
        for (int p = 0; p < 8; ++p)
            list += u"act\\act901_" + std::u16string(1, u'0' + p) + u".dat\r\n";
        list += u"btl\\btl901.dat\r\n";
        dir.Write("scn/scn901_0.txt", Utf16Bytes(list));
        dir.Write("scn/scn901_1.txt", Utf16Bytes(u"tile901a.png\r\n"));
        dir.Write("scn/scn000_2.txt", Utf16Bytes(u"chr0001.png\r\n"));
        // The images the lists name, and the leader's map sheet row of the main list.
        const std::filesystem::path image =
            std::filesystem::path(TAVO_BUILD_DIR) / "data" / "grp" / "blank000.png";
        for (const char* name : {"tile901a.png", "chr0001.png"})
            std::filesystem::copy_file(image, dir / name);
        const int leader = world().GetVariables().partyOrder[0];
        wstr::Copy(
            world().GetSceneTables().graphicsList.rows[texslot::kCharacterMapSheetFirst + leader],
            kFileListRowUnits, u"chr0001.png");
        // A value v marks the start of actor v - 1: the three cells with 2 are for actor 1, the
        // one with 4 for actor 3. Value 1 would be the player, and 256 lies past the last actor,
        // 254.
        dir.Write("map/map901.dat",
                  MapFile(kColumns, kRows,
                          {{5, 3, 2}, {1, 4, 2}, {7, 3, 2}, {2, 2, 4}, {0, 0, 256}, {3, 3, 1}}));
        for (int p = 0; p < 8; ++p) {
            // One file per page, with a 256-byte record for each of 255 actors. Values depend on p
            // alone, so a page stored in the wrong place shows up.
            std::vector<unsigned char> page(255 * 256, 0);
            for (int a = 0; a < 255; ++a) {
                page[256 * a + 0] = static_cast<unsigned char>(p + 1);  // sheet
                page[256 * a + 2] = static_cast<unsigned char>(p);      // facing / 10
                page[256 * a + 8] = 3;                                  // touch kind
                page[256 * a + 9] = 0xEE;                               // not read
            }
            // Leaves records 0 to 9 in page 0's file, to show what actors from 10 on get from a
            // short file.
            if (p == 0) page.resize(10 * 256);
            dir.Write("act/act901_" + std::to_string(p) + ".dat", page);
        }
        std::vector<unsigned char> formations(200 * 256, 0);
        const int monsters[6] = {1, 352, 353, -1, 0, 40};
        // Formation 5 starts at 5 * 256. Its arrays of six 16-bit values lie 16 bytes apart, with
        // the flag at 80. The ids sit on both sides of the valid range 0 to 352.
        for (int s = 0; s < 6; ++s) {
            Put16(formations, 5 * 256 + 2 * s, monsters[s]);
            Put16(formations, 5 * 256 + 16 + 2 * s, s - 1);
            Put16(formations, 5 * 256 + 32 + 2 * s, 10 + s);
            Put16(formations, 5 * 256 + 48 + 2 * s, 20 + s);
            Put16(formations, 5 * 256 + 64 + 2 * s, -30 - s);
        }
        Put16(formations, 5 * 256 + 80, 2);
        dir.Write("btl/btl901.dat", formations);

        MapActor& player = world().actors[0];
        player.mapX = 48 * 10;
        player.mapY = 48 * 8;
    }
    MapSceneEntity& world() { return *game->mapScene; }
    // A file of the data folder as its message names it.
    std::u16string ShownFile(const std::u16string& name) {
        return ShownForm(dir.ProgramPath() + name);
    }

    TempDir dir;
    gpu::Recording& gpuCalls = recording;
};

TEST_F(ScenarioLoadTest, LoadsTheAreasMapActorsAndFormations) {
    game->system->runtime.bgmRestart = 1;
    // Stands for a map still loaded; the load has to put its own array in this place.
    world().GetVariables().mapPlanes.planes = new uint16_t[4];  // the previous area's
    ASSERT_TRUE(game->LoadScenario(901));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(game->system->runtime.bgmRestart, 0);

    const MapPlanes& map = world().GetVariables().mapPlanes;
    EXPECT_EQ(map.width, kColumns);
    EXPECT_EQ(map.height, kRows);
    ASSERT_NE(map.planes, nullptr);
    EXPECT_EQ(map.planes[0], 0x0102);

    // Actor 1 marks three cells: the upper row wins, and in it the left cell.
    EXPECT_EQ(world().actors[1].mapX, 48 * 5);
    EXPECT_EQ(world().actors[1].mapY, 48 * 3);
    EXPECT_EQ(world().actors[1].unplaced, 0);
    EXPECT_EQ(world().actors[3].mapX, 48 * 2);
    EXPECT_EQ(world().actors[3].mapY, 48 * 2);
    EXPECT_EQ(world().actors[254].mapX, 0);  // 256 on plane 18 names no actor
    EXPECT_EQ(world().actors[254].unplaced, 1);
    EXPECT_EQ(world().actors[2].unplaced, 1);
    EXPECT_EQ(world().actors[2].mapX, 0);
    EXPECT_EQ(world().actors[2].mapY, 0);
    // Placed against the player at (480, 384) on a 30 x 20 map.
    EXPECT_EQ(world().actors[1].screenX, 48 * 5);
    // Actors are drawn 24 pixels above their map position, here 144 - 24 = 120, while x is not
    // shifted.
    EXPECT_EQ(world().actors[1].screenY, 48 * 3 - 24);
    // Plane 18 holds a 1 at (3, 3), but the player is not moved there and stays where SetUp put
    // it.
    EXPECT_EQ(world().actors[0].mapX, 480);
    EXPECT_EQ(world().actors[0].screenY, 384 - 24);

    // Pages: page 0's file holds 10 records; facing follows page 7 (not the player's).
    const MapActor& a5 = world().actors[5];
    EXPECT_EQ(a5.pages[0].sheet, 1);
    EXPECT_EQ(a5.pages[3].sheet, 4);
    EXPECT_EQ(a5.pages[3].facing, 30);
    EXPECT_EQ(a5.pages[3].touchKind, 3);
    // The file has 0xEE in this byte, so a plain copy of the whole record would fail here.
    EXPECT_EQ(a5.pages[3].unused9[0], 0);
    EXPECT_EQ(a5.facing, 70);
    EXPECT_EQ(world().actors[0].facing, kFacingDown);
    // Record 10 lies past the end of page 0's short file and reads as zeros; page 1's file is
    // complete.
    EXPECT_EQ(world().actors[10].pages[0].sheet, 0);
    EXPECT_EQ(world().actors[10].pages[0].touchKind, 0);
    EXPECT_EQ(world().actors[10].pages[1].sheet, 2);

    // Formation 5: ids past the monster table become empty slots.
    const GameVariables& v = world().GetVariables();
    const int monsters[6] = {1, 352, 0, 0, 0, 40};
    for (int s = 0; s < 6; ++s) {
        EXPECT_EQ(v.EncounterFormation[5][s], monsters[s]) << s;
        // The file stores a slot relative to 296: the first entry, -1, becomes 295. An all-zero
        // record, such as formation 4, therefore gives 296 and not 0.
        EXPECT_EQ(v.formationSheetSlot[5][s], 296 + s - 1);
        EXPECT_EQ(v.formationSizeClass[5][s], 10 + s);
        EXPECT_EQ(v.formationCellIndex[5][s], 20 + s);
        EXPECT_EQ(v.formationVariant[5][s], -30 - s);
    }
    EXPECT_EQ(v.formationFlag[5], 2);
    EXPECT_EQ(v.formationSheetSlot[4][0], 296);

    // The area's graphics rows.
    const SceneTables& st = world().GetSceneTables();
    EXPECT_EQ(wstr::View(st.graphicsList.rows[160], 16), u"tile901a.png");
    EXPECT_EQ(wstr::View(st.graphicsList.rows[184], 16), u"chr0001.png");
}

TEST_F(ScenarioLoadTest, ScenarioNumbersNameTheirFileLists) {
    // None of these lists exists in the folder, so each load fails at once and its message reveals
    // the name that was built. Numbers are padded to three digits, and negative ones become 000.
    const std::pair<int, std::u16string> cases[] = {
        {905, u"scn\\scn905_0.txt"},
        {1005, u"scn\\scn005_0.txt"},  // the hundreds digit 10 is written as 0
        {-5, u"scn\\scn000_0.txt"},
        {7, u"scn\\scn007_0.txt"},
    };
    for (const auto& [n, name] : cases) {
        boxes.clear();
        EXPECT_FALSE(game->LoadScenario(n));
        ASSERT_EQ(boxes.size(), 1u) << n;
        EXPECT_EQ(boxes[0].text, ShownFile(name) + u" ファイルが見つかりません");
    }
}

TEST_F(ScenarioLoadTest, MapsOfBadSizesAreRefused) {
    struct Case {
        const char* what;
        std::vector<unsigned char> file;
    };
    std::vector<Case> cases = {
        {"no header", std::vector<unsigned char>(12, 0)},
        {"width 0", MapFile(0, 17)},
        {"narrower than the window", MapFile(27, 17)},
        {"lower than the window", MapFile(28, 16)},
        {"one byte short", MapFile(28, 17, {}, 1)},
        {"wider than the largest map", MapFile(4097, 17)},
        {"higher than the largest map", MapFile(28, 4097)},
    };
    // Patched afterwards, since MapFile converts the height to size_t and -17 would ask for an
    // enormous vector.
    auto negative = MapFile(28, 17);
    Put32(negative, 12, -17);
    cases.push_back({"negative height", negative});
    auto huge = MapFile(28, 17);
    // The product is 2^60 cells, which is 0 in 32 bits, and 38 bytes per cell goes past 64 bits
    // too. A size check that wraps could take the short file as long enough.
    Put32(huge, 8, 0x40000000);
    Put32(huge, 12, 0x40000000);
    cases.push_back({"overflowing size", huge});
    for (const Case& c : cases) {
        dir.Write("map/map901.dat", c.file);
        boxes.clear();
        // Not null beforehand, so the null pointer below proves that a refused map also drops the
        // previous one.
        world().GetVariables().mapPlanes.planes = new uint16_t[4];
        EXPECT_FALSE(game->LoadScenario(901)) << c.what;
        EXPECT_EQ(world().GetVariables().mapPlanes.planes, nullptr) << c.what;
        ASSERT_EQ(boxes.size(), 1u) << c.what;
        EXPECT_EQ(boxes[0].text, ShownFile(u"map\\map901.dat") + u" ファイルが見つかりません");
    }
    dir.Write("map/map901.dat", MapFile(28, 17));
    EXPECT_TRUE(game->LoadScenario(901));  // the smallest map that fills the window
    // Each side is tried at 4096 with the other at its minimum, which keeps the files small.
    for (const auto& [w, h] : {std::pair{4096, 17}, std::pair{28, 4096}}) {
        dir.Write("map/map901.dat", MapFile(w, h));
        EXPECT_TRUE(game->LoadScenario(901)) << w << " x " << h;  // the largest ones
    }
}

TEST_F(ScenarioLoadTest, AMissingFileEndsTheLoadKeepingWhatCameBefore) {
    game->system->runtime.bgmRestart = 1;
    world().GetVariables().EncounterFormation[5][0] = 99;
    // Files are removed from the last one loaded to the first, so each load below stops earlier
    // than the one before, although the later files are still missing.
    std::filesystem::remove(dir / "btl/btl901.dat");
    EXPECT_FALSE(game->LoadScenario(901));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, ShownFile(u"btl\\btl901.dat") + u" ファイルが見つかりません");
    EXPECT_NE(world().GetVariables().mapPlanes.planes, nullptr);
    EXPECT_EQ(world().actors[1].mapX, 48 * 5);
    EXPECT_EQ(world().GetVariables().EncounterFormation[5][0], 99);
    // The flag is cleared only by a load that gets to the end.
    EXPECT_EQ(game->system->runtime.bgmRestart, 1);

    boxes.clear();
    std::filesystem::remove(dir / "act/act901_4.dat");
    // Page 5 comes after the missing page 4, so this marker must survive, while page 3 is read
    // again.
    world().actors[7].pages[5].sheet = 42;
    EXPECT_FALSE(game->LoadScenario(901));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, ShownFile(u"act\\act901_4.dat") + u" ファイルが見つかりません");
    EXPECT_EQ(world().actors[7].pages[3].sheet, 4);  // read before the missing one
    EXPECT_EQ(world().actors[7].pages[5].sheet, 42);

    boxes.clear();
    std::filesystem::remove(dir / "map/map901.dat");
    EXPECT_FALSE(game->LoadScenario(901));
    // The load before this one left a map; failing at the map file clears it.
    EXPECT_EQ(world().GetVariables().mapPlanes.planes, nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, ShownFile(u"map\\map901.dat") + u" ファイルが見つかりません");
}

}  // namespace

TEST(ScenarioLoadSampleData, TheFirstAreaLoadsFromTheGeneratedFolder) {
    testsupport::GameFixture fixture;
    Game* game = fixture.game;
    fixture.UseRecordingDevice();
    ASSERT_TRUE(game->graphics->GetDevice()->IsCreated());
    const std::u16string folder = ProgramForm(TAVO_BUILD_DIR "/data") + u"\\";
    wstr::Copy(game->system->dataFolder, kPathUnits, folder);
    // Start-up has read the main graphics list, which names the leader's map sheet.
    CLoadFile(game->system, game->mapScene).ReadGraphicsList(folder + u"grp\\grp_0003.txt");
    EXPECT_TRUE(game->LoadScenario(901));
    EXPECT_TRUE(fixture.boxes.empty()) << testing::PrintToString(fixture.boxes);

    MapSceneEntity& world = *game->mapScene;
    const MapPlanes& map = world.GetVariables().mapPlanes;
    ASSERT_NE(map.planes, nullptr);
    EXPECT_GE(map.width, 28);
    EXPECT_GE(map.height, 17);
    int placed = 0;
    for (int a = 1; a < 255; ++a) {
        const MapActor& actor = world.actors[a];
        if (actor.unplaced) continue;
        ++placed;
        // Checks the placement backwards: the cell under each placed actor must hold its number
        // plus one on plane 18, which starts after 18 full planes.
        const int cell = (actor.mapY / 48) * map.width + actor.mapX / 48;
        EXPECT_EQ(map.planes[18 * map.width * map.height + cell], a + 1) << a;
    }
    // Without this, a load that placed no actor would pass the loop unchecked.
    EXPECT_GT(placed, 0);
    for (const auto& formation : world.GetVariables().EncounterFormation)
        for (int entry : formation) EXPECT_TRUE(entry >= 0 && entry <= 352);
}
