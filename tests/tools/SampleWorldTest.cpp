// The sample world as the program meets it: every area loads without a message, and the
// files written keep the placement rules, the battle layout and the script's numbers.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>

#include "app/Game.h"
#include "app/System.h"
#include "data/CLoadFile.h"
#include "data/MapSceneEntity.h"
#include "datagen/Bytes.h"
#include "datagen/Placement.h"
#include "datagen/Script.h"
#include "platform/Gpu.h"
#include "platform/MessageBox.h"
#include "platform/WStr.h"
#include "render/CDx_Gr.h"
#include "tools/DataFolder.h"

using namespace datafolder;

namespace {

// Checks the generated data in two ways: some tests read the file bytes directly, others let the
// program's own loader read them and look at the result. ReadLayout rebuilds an area from its map
// and page file, and both the placement test and the load test measure against it. Two fixtures
// set up the program side, one with a whole Game and one with just the world and its texts. Both
// collect message boxes in a list, so a complaint from the loader can fail a test.
const datagen::Script& TheScript() {
    static const datagen::Script s = datagen::ReadScript(std::filesystem::path(TAVO_SOURCE_DIR) /
                                                         "tools/datagen/world/script.txt");
    return s;
}

std::set<int> Areas() {
    std::set<int> out;
    for (const auto& w : TheScript().warps) out.insert(w.area);
    return out;
}

std::string AreaDigits(int area) {
    return std::to_string(area);
}

std::u16string ProgramPath(const std::u16string& rel) {
    std::u16string p = wstr::FromUtf8(DataDir().string()) + u"\\" + rel;
    for (char16_t& c : p)
        if (c == u'/') c = u'\\';
    return p;
}

// The scenario's file list as the loader sees it: map, eight pages, formations.
std::vector<std::u16string> FileList(int area) {
    return SplitCrLf(ReadUtf16(DataDir() / ("scn/scn" + AreaDigits(area) + "_0.txt")));
}

// The area as written: passability, the actors with a start cell and their page 0.
datagen::AreaLayout ReadLayout(int area) {
    datagen::AreaLayout a;
    a.area = area;
    const auto list = FileList(area);
    const auto map = ReadBytes(Resolve(list.at(0)));
    a.w = I32(map, 8);
    a.h = I32(map, 12);
    const size_t cells = static_cast<size_t>(a.w) * a.h;
    // After a 20-byte header, whole planes of 16-bit cells follow one another. For a 20 by 15 map,
    // 300 cells, plane 17 starts at 20 + 2 * 17 * 300 = 10220. The cast keeps values from 32768 up
    // positive.
    auto plane = [&](int k, size_t i) {
        return static_cast<uint16_t>(I16(map, 20 + 2 * (k * cells + i)));
    };
    const auto page = ReadBytes(Resolve(list.at(1)));
    for (size_t i = 0; i < cells; ++i) {
        a.pass.push_back(plane(17, i));
        // A cell of plane 18 holds an actor's number plus one, and 0 means nobody. With a width of
        // 20, cell 43 is column 3, row 2; a value of 5 there places actor 4, whose page record
        // starts at byte 1024.
        if (const int v = plane(18, i)) {
            datagen::PlacedActor act{static_cast<int>(i % a.w), static_cast<int>(i / a.w), {}};
            // The facing is stored as a tenth of the value the rules use, so it is multiplied
            // back.
            for (int k = 0; k < datagen::kPageFields; ++k)
                act.page[k] = page[256 * (v - 1) + k] * (k == datagen::kFacing ? 10 : 1);
            a.actors[v - 1] = act;
        }
    }
    // Arrivals are where warps set the player down in this area, so the filter is on the
    // destination, not on w.area.
    for (const auto& w : TheScript().warps)
        if (w.destination == area) a.arrivals.emplace_back(w.col, w.row);
    if (area == datagen::kNewGameArea)
        a.arrivals.emplace_back(datagen::kNewGameCol, datagen::kNewGameRow);
    return a;
}

TEST(SampleWorld, EveryAreaKeepsThePlacementRules) {
    ASSERT_EQ(Areas().size(), 16u);
    for (int area : Areas()) {
        SCOPED_TRACE(area);
        const datagen::AreaLayout a = ReadLayout(area);
        // A broken rule is thrown; catching it here lets the remaining areas be checked in the
        // same run.
        try {
            datagen::CheckPlacement(a, TheScript());
        } catch (const datagen::DataError& e) {
            ADD_FAILURE() << e.what();
        }
        // Every page file holds 255 records, all eight the same.
        const auto list = FileList(area);
        const auto first = ReadBytes(Resolve(list.at(1)));
        ASSERT_EQ(first.size(), 255u * 256u);
        // ReadLayout reads just the first page file; this equality makes its result hold for all
        // eight.
        for (int p = 2; p <= 8; ++p) EXPECT_EQ(ReadBytes(Resolve(list.at(p))), first) << p;
        // The player's record is zero; every record without a start cell is hidden, inert
        // and passable, so nothing solid stands at (0, 0).
        for (int k = 0; k < 256; ++k) ASSERT_EQ(first[k], 0) << k;
        for (int id = 1; id < 255; ++id) {
            if (a.actors.count(id)) continue;
            const uint8_t* r = &first[256 * id];
            EXPECT_TRUE(r[0] == 1 && r[1] == 1 && r[5] == 0 && r[8] == 1) << "actor " << id;
        }
    }
}

// Runs the loader inside a whole Game. gpuCalls is declared before game and so destroyed after it,
// which keeps the record alive as long as the game that uses the device.
class SampleWorldLoad : public ::testing::Test {
  protected:
    void SetUp() override {
        game = std::make_unique<Game>();
        theGame = game.get();
        game->graphics->UseDevice(gpu::MakeRecordingDevice(&gpuCalls));
        game->graphics->AttachGame();
        ASSERT_GE(game->graphics->InitDevice(), 0);
        wstr::Copy(game->system->dataFolder, kPathUnits, ProgramPath(u"").c_str());
        plat::SetMessageSink(
            [this](std::u16string_view text, std::u16string_view) { boxes.emplace_back(text); });
        CLoadFile f(game->system, game->mapScene);
        ASSERT_TRUE(f.ReadGraphicsList(ProgramPath(u"grp\\grp_0003.txt")));
    }
    void TearDown() override {
        // The sink captures this fixture, so it is removed before the fixture goes away.
        plat::SetMessageSink({});
        theGame = nullptr;
        game->mapScene->FreeMapPlanes();
        game->ReleaseMembers();
    }
    MapSceneEntity& world() { return *game->mapScene; }

    gpu::Recording gpuCalls;
    std::unique_ptr<Game> game;
    std::vector<std::u16string> boxes;
};

TEST_F(SampleWorldLoad, EveryAreaLoadsWithoutAMessageAndPlacesItsActors) {
    for (int area : Areas()) {
        SCOPED_TRACE(area);
        const datagen::AreaLayout a = ReadLayout(area);
        // One Game serves all areas in turn, so the planes of the previous area are released
        // before the next load.
        world().FreeMapPlanes();
        // The player is put on the area's first arrival, as if a warp had led there; at(0) throws
        // if an area has none.
        world().actors[0].mapX = 48 * a.arrivals.at(0).first;
        world().actors[0].mapY = 48 * a.arrivals.at(0).second;
        ASSERT_TRUE(game->LoadScenario(area));
        // boxes[0] is evaluated only when the check fails, that is, when there is a first box.
        ASSERT_TRUE(boxes.empty()) << Narrow(boxes[0]);
        EXPECT_EQ(world().GetVariables().mapPlanes.width, a.w);
        for (int id = 1; id < 255; ++id) {
            const MapActor& act = world().actors[id];
            auto it = a.actors.find(id);
            if (it == a.actors.end()) {
                EXPECT_EQ(act.unplaced, 1) << id;
                EXPECT_EQ(act.pages[0].touchKind, 1) << id;
            } else {
                EXPECT_EQ(act.unplaced, 0) << id;
                EXPECT_EQ(act.mapX, 48 * it->second.col) << id;
                EXPECT_EQ(act.mapY, 48 * it->second.row) << id;
            }
        }
    }
}

// The formations every area loads: real monsters of the area's group, within the layout.
TEST_F(SampleWorldLoad, FormationsHoldRealMonstersWithinTheLayout) {
    world().actors[0].mapX = 48 * 22;
    world().actors[0].mapY = 48 * 2;
    ASSERT_TRUE(game->LoadScenario(900));
    const GameVariables& v = world().GetVariables();
    // Formations listed here may use slots 0 and 1 only, the others slots 0 to 4.
    const std::set<int> tall = {1, 2, 3, 18, 34, 50, 65};
    // The loops add the first three formations of each group of 16: 0, 1, 2, 16, 17, 18 and so on
    // to 66. With 80 and 81 that makes 17.
    std::vector<int> used = {80, 81};
    for (int g = 0; g < 5; ++g)
        for (int k = 0; k < 3; ++k) used.push_back(16 * g + k);
    for (int f : used) {
        SCOPED_TRACE(f);
        int present = 0;
        for (int e = 0; e < 6; ++e) {
            // A slot stores the monster number plus one, so 0 can mean empty: a stored 35 is
            // monster 34.
            const int stored = v.EncounterFormation[f][e];
            if (stored == 0) continue;
            ++present;
            const int m = stored - 1;
            EXPECT_GT(v.monsterParams[m].hp, 0) << "monster " << m << " is not a real one";
            EXPECT_LT(e, tall.count(f) ? 2 : 5) << "slot " << e << " has no place on the screen";
            if (f >= 80) {
                EXPECT_EQ(m, f);
                EXPECT_EQ(e, 0);
            } else {
                // Integer division gives the group: formation 34 is in group 2 and may hold
                // monsters 32 to 47.
                EXPECT_EQ(m / 16, f / 16) << "monster " << m;
            }
            EXPECT_GE(v.formationSheetSlot[f][e], 296);
            EXPECT_NE(v.formationSheetSlot[f][e], 301);  // the humanoid sheet
        }
        // Without this a formation of six empty slots would pass, as the checks above skip empty
        // slots.
        EXPECT_GT(present, 0);
        EXPECT_EQ(v.formationFlag[f], f >= 80 ? 2 : 0);
    }
}

// Needs no Game: the loader fills a bare world, and the tests read the texts through its tables.
class SampleWorldTexts : public ::testing::Test {
  protected:
    void SetUp() override {
        world = std::make_unique<MapSceneEntity>();
        world->InitWorldData();
        plat::SetMessageSink(
            [this](std::u16string_view t, std::u16string_view) { boxes.emplace_back(t); });
        CLoadFile f(&sys, world.get());
        ASSERT_TRUE(f.ReadEventText(ProgramPath(u"scn\\talk0000.txt")));
        ASSERT_TRUE(f.ReadItemNames(ProgramPath(u"sys\\item0000.txt")));
        ASSERT_TRUE(f.ReadItemDescriptions(ProgramPath(u"sys\\item0001.txt")));
        ASSERT_TRUE(f.ReadMagicNames(ProgramPath(u"sys\\magi0000.txt")));
        ASSERT_TRUE(f.ReadMonsterNames(ProgramPath(u"sys\\mons0000.txt")));
        ASSERT_TRUE(boxes.empty());
    }
    void TearDown() override { plat::SetMessageSink({}); }
    GameTables& T() { return world->GetTables(); }

    System sys;
    std::unique_ptr<MapSceneEntity> world;
    std::vector<std::u16string> boxes;
};

TEST_F(SampleWorldTexts, EveryMessageTheScriptShowsHoldsFiveLinesWithinItsRecord) {
    std::set<int> used(TheScript().otherMessages.begin(), TheScript().otherMessages.end());
    for (const auto& e : TheScript().events) used.insert(e.messages.begin(), e.messages.end());
    ASSERT_GE(used.size(), 45u);
    for (int n : used) {
        const char16_t* r = T().eventText.records[n];
        int breaks = 0;
        // Counts CR LF pairs inside the record's first 800 units; starting at 1 keeps r[u - 1] in
        // range. A line counts only if its break falls within them.
        for (int u = 1; u < 800; ++u) breaks += r[u - 1] == u'\r' && r[u] == u'\n';
        EXPECT_GE(breaks, 5) << "record " << n;
        EXPECT_NE(r[0], u'\r') << "record " << n << " has no speaker";
        EXPECT_NE(r[0], 0) << "record " << n << " is empty";
    }
}

TEST_F(SampleWorldTexts, EveryIdTheRulesNameIsNamedAndFits) {
    const auto items = ReadBytes(DataDir() / "sys/item0003.dat");
    const auto magic = ReadBytes(DataDir() / "sys/magi0001.dat");
    // After a 64-byte header come records of 256 bytes: byte 1 of item 21 lies at 64 + 5376 + 1 =
    // 5441.
    auto itemByte = [&](int id, int k) { return items[64 + 256u * id + k]; };
    auto magicByte = [&](int id, int k) { return magic[64 + 256u * id + k]; };
    // Descriptions are shifted by one: item id is described in record id + 1, and a blank one
    // starts with the line break.
    auto described = [&](int id) { return T().itemDescriptions.records[id + 1][0] != u'\r'; };
    // Everything a shop sells has a name, a description and a price; rewards and drops a
    // name and a description. Weapon 21 is what the humanoid enemies swing.
    std::set<int> named = {21};
    for (const auto& e : TheScript().events) {
        for (int g : e.goods) {
            named.insert(g);
            EXPECT_GT(I32(items, 64 + 256u * g + 20), 0) << "item " << g << " is sold for nothing";
        }
        if (e.rewardItem) named.insert(e.rewardItem);
    }
    const GameVariables& v = world->GetVariables();
    for (int m = 0; m < kMonsterCount; ++m) {
        // Drops are gathered before the hp test, so a monster with a level but no hp still has its
        // drop checked.
        if (v.monsterParams[m].level > 0) named.insert(v.monsterParams[m].dropItem);
        if (v.monsterParams[m].hp <= 0) continue;
        // The battle names monster m by line m + 1.
        EXPECT_GT(T().monsterNames.lengths[m + 1], 0) << "monster " << m << " has no name";
    }
    // These ids must have come in through the script and monster data; otherwise the loop below
    // could pass with little more than the seeded 21.
    for (int id : {1, 2, 4, 24, 28, 68, 78}) EXPECT_TRUE(named.count(id)) << id;
    for (int id : named) {
        EXPECT_GT(T().itemNames.lengths[id], 0) << "item " << id;
        EXPECT_TRUE(described(id)) << "item " << id;
    }
    EXPECT_EQ(itemByte(21, 1), 14);  // a weapon
    EXPECT_EQ(itemByte(30, 1), 14);  // the second boss's reward
    // Every item and every magic is named.
    for (int id = 1; id < 304; ++id) EXPECT_GT(T().itemNames.lengths[id], 0) << "item " << id;
    for (int id = 1; id < 121; ++id) {
        EXPECT_GT(T().magicNames.lengths[id], 0) << "magic " << id;
        // The cures of confusion and silence act differently in the field and in battle.
        EXPECT_NE(magicByte(id, 1), 7) << "magic " << id;
        EXPECT_NE(magicByte(id, 1), 9) << "magic " << id;
        // A lowering kind divides the stat by its power.
        for (int lowering : {17, 18, 19, 30, 31})
            if (magicByte(id, 1) == lowering) {
                // Byte 1 is the kind and byte 3 the power; a power of 0 would mean a division by
                // zero.
                EXPECT_GE(magicByte(id, 3), 1) << "magic " << id;
            }
    }
    // The monsters cast these too, from their own MP and EN.
    for (int id : {43, 47, 51, 55}) {
        EXPECT_LE(magicByte(id, 4), 20) << "magic " << id;
        EXPECT_EQ(magicByte(id, 5), 0) << "magic " << id;
        EXPECT_EQ(magicByte(id, 1), 13) << "magic " << id;
    }
}

}  // namespace
