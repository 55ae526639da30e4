/*
 * Checks the world object that holds the tables, characters, actors, save slots and variables of a
 * game. Tests of a new world compare its start values and built-in tables with known numbers. The
 * reset tests first run Play, which leaves marks in many regions, then reset the world and use
 * ExpectPlayThroughCleared to tell what must be wiped from what must stay. ExpectOnlyStartWords
 * and ExpectActorStartValues serve both construction and resets, so the two have to agree. Other
 * tests pin named fields to int positions, because the same memory is also read by number through
 * Ints().
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <numeric>
#include <set>

#include "app/SceneTable.h"
#include "data/MapSceneEntity.h"
#include "data/WorldStartTables.h"

namespace {

// Gives each test its own world. It lives on the heap because it is large: the variables alone
// reach past int 2,140,865, which is more than 8 MB.
class MapSceneEntityTest : public ::testing::Test {
  protected:
    void SetUp() override { world = std::make_unique<MapSceneEntity>(); }
    GameVariables& V() { return world->GetVariables(); }
    std::unique_ptr<MapSceneEntity> world;
};

// Turns a byte offset into an index for Ints(), so offset 20 becomes 5. The field must start on a
// multiple of four bytes.
constexpr int IntIndex(size_t byteOffset) {
    return static_cast<int>(byteOffset / 4);
}

// Every int of GameVariables is 0 except the start words and the built tables.
void ExpectOnlyStartWords(GameVariables& v) {
    // These ints start with a value of their own, so the scan for zeros passes over them and the
    // checks at the end look at them one by one.
    std::set<int> startWords = {
        IntIndex(offsetof(GameVariables, SceneId)),
        IntIndex(offsetof(GameVariables, partyCount)),
        IntIndex(offsetof(GameVariables, enemySlotCount)),
        IntIndex(offsetof(GameVariables, loadPending)),
        IntIndex(offsetof(GameVariables, doorTimerEnd)),
        IntIndex(offsetof(GameVariables, innRestFrames)),
        IntIndex(offsetof(GameVariables, playerControl)),
    };
    // The range is half open: the int at off is inside, the one at off + size is already the next
    // field.
    auto inside = [](int i, size_t off, size_t size) {
        return i >= IntIndex(off) && i < IntIndex(off + size);
    };
    const int* ints = v.Ints();
    const int count = static_cast<int>(sizeof(GameVariables) / 4);
    // The ints are counted and not checked one by one, so a failure gives a single line and not
    // one for each of millions of ints.
    int nonZero = 0;
    for (int i = 0; i < count; ++i) {
        if (startWords.count(i) ||
            inside(i, offsetof(GameVariables, SpeedCurve), sizeof v.SpeedCurve) ||
            inside(i, offsetof(GameVariables, monsterParams), sizeof v.monsterParams) ||
            inside(i, offsetof(GameVariables, monsterActions), sizeof v.monsterActions))
            continue;
        if (ints[i] != 0) ++nonZero;
    }
    EXPECT_EQ(nonZero, 0);
    EXPECT_EQ(v.mapPlanes.planes, nullptr);
    EXPECT_EQ(v.SceneId, 1);
    EXPECT_EQ(v.partyCount, 5);
    EXPECT_EQ(v.enemySlotCount, 6);
    EXPECT_EQ(v.loadPending, 1);
    EXPECT_EQ(v.doorTimerEnd, 30);
    EXPECT_EQ(v.innRestFrames, 51);
    EXPECT_EQ(v.playerControl, 1);
    // The scan skips the built tables, so this one value stands in to show that the monster
    // parameters are there.
    EXPECT_EQ(v.monsterParams[80].hp, 60000);
}

// Used after construction and after both resets, so an actor must come out of a reset just as it
// came out of the constructor.
void ExpectActorStartValues(const MapSceneEntity& world) {
    for (int i = 0; i < kMapActorCount; ++i) {
        const MapActor& a = world.actors[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(a.scrollsX, 1);
        EXPECT_EQ(a.scrollsY, 1);
        EXPECT_EQ(a.facing, kFacingDown);
        EXPECT_EQ(a.speed, 1);
        EXPECT_EQ(a.baseSpeed, 1);
        EXPECT_EQ(a.moveInterval, 1);
        EXPECT_EQ(a.frameAccumulator, 48);
        EXPECT_EQ(a.curveIndex, 67);
        // An actor starts out drawn as itself, so this value differs from actor to actor and
        // cannot come from one block of equal bytes.
        EXPECT_EQ(a.drawActor, i);
        EXPECT_EQ(a.mapX, 0);
        EXPECT_EQ(a.stepProgress, 0);
        EXPECT_EQ(a.pages[0].sheet, 0);
    }
}

TEST_F(MapSceneEntityTest, ConstructionLeavesOnlyTheStartWords) {
    ExpectOnlyStartWords(V());
    ExpectActorStartValues(*world);
    EXPECT_EQ(V().actorPage, 0);
    const MessageWriterState& w = world->GetTables().messageWriter;
    EXPECT_EQ(w.descIndex, 1);
    EXPECT_EQ(w.cellWidth, 25);
    EXPECT_EQ(w.cellHeight, 25);
    EXPECT_EQ(w.glyphCount, 0);
    EXPECT_EQ(world->GetMenuState().Ints()[0], 0);
}

TEST_F(MapSceneEntityTest, AccessorsAddressTheRegions) {
    // The cosine table ends exactly where the sine table begins, so an index that runs past the
    // first one goes on in the second.
    EXPECT_EQ(world->GetCosTable() + kTrigEntries, world->GetSceneTables().SinTable);
    EXPECT_EQ(world->GetCharacters(), &world->characters[0]);
    EXPECT_EQ(world->GetMonsterStats(), &world->monsterStats[0]);
    // mapPlanes has to stay the first member, at offset 0 of the variables.
    EXPECT_EQ(reinterpret_cast<void*>(&V()), reinterpret_cast<void*>(&V().mapPlanes));
    // The battle's stance words run on from the members into the enemies.
    V().Stance()[5] = 2;
    // Stance words 0 to 4 belong to the five party slots, and word 5 is the first enemy's pose.
    // Moving either field apart from the other would break code that indexes straight through.
    EXPECT_EQ(V().enemyActionPose[0], 2);
    EXPECT_EQ(V().Ints()[2099423 + 5], 2);
}

TEST_F(MapSceneEntityTest, SpeedCurveAndWalkCycle) {
    const int* curve = V().SpeedCurve;
    // Entries 0 to 64 add up to 48, and entry 65 is already zero, so the whole distance lies
    // within the first 65.
    EXPECT_EQ(std::accumulate(curve, curve + 65, 0), 48);
    EXPECT_EQ(curve[65], 0);
    const int* walk = world->GetSceneTables().WalkCycleTable;
    EXPECT_EQ(walk[3], 6);
    EXPECT_EQ(walk[6], 8);
    EXPECT_EQ(walk[15], 2);
    EXPECT_EQ(walk[18], 0);
    // The second 24 entries repeat the first, so an index from 24 to 47 reads the same as that
    // index less 24.
    for (int i = 0; i < 24; ++i) EXPECT_EQ(walk[i], walk[i + 24]);
}

TEST_F(MapSceneEntityTest, HeroLearnTables) {
    const CharacterRecord* c = world->GetCharacters();
    // entries is the number of learn entries, so the last one sits at entries - 1. Character 40
    // has 6: entry 5 is magic 17 at level 10, and entry 6 holds magic 0, which ends the table.
    struct Case {
        int id, entries, lastLevel, lastMagic;
    };
    for (Case k : {Case{40, 6, 10, 17}, Case{41, 24, 24, 40}, Case{42, 15, 21, 18},
                   Case{43, 11, 11, 53}, Case{44, 2, 1, 30}}) {
        SCOPED_TRACE(k.id);
        EXPECT_EQ(c[k.id].learnLevels[k.entries - 1], k.lastLevel);
        EXPECT_EQ(c[k.id].learnMagic[k.entries - 1], k.lastMagic);
        EXPECT_EQ(c[k.id].learnMagic[k.entries], 0);  // ends the table
    }
    EXPECT_EQ(c[44].learnLevels[0], 1);
    EXPECT_EQ(c[44].learnMagic[0], 17);
    // Character 41 learns one magic at each level from 1 to 24, so entry k belongs to level k + 1.
    for (int k = 0; k < 24; ++k) EXPECT_EQ(c[41].learnLevels[k], k + 1);
    EXPECT_EQ(c[42].learnLevels[6], 11);
    EXPECT_EQ(c[42].learnMagic[6], 36);
    // The character before the five heroes has an empty table: its first magic is already the end
    // mark.
    EXPECT_EQ(c[39].learnMagic[0], 0);
}

TEST_F(MapSceneEntityTest, MemberWeaponPoseRowsCoverEveryRowOnce) {
    // Each source row lists the table rows it fills. Counting the hits shows both kinds of slip: 0
    // is a row nobody fills, 2 a row filled twice.
    int seen[kWeaponPoseTableCount][kWeaponPoseRows] = {};
    for (int i = 0; i < kMemberWeaponPoseRowCount; ++i) {
        const WeaponPoseRow& r = kMemberWeaponPoseRows[i];
        for (int k = 0; k < r.rowCount; ++k) ++seen[r.table][r.rows[k]];
    }
    for (int t = 0; t < kWeaponPoseTableCount; ++t)
        for (int row = 0; row < kWeaponPoseRows; ++row)
            EXPECT_EQ(seen[t][row], 1) << "table " << t + 1 << " row " << row;
}

TEST_F(MapSceneEntityTest, WeaponPoseTablesAsTheBattleReadsThem) {
    // The pose tables start at this int of the scene tables. A table is 48 rows of 8 phases, so
    // 384 ints. Six of them for the members end at 2304, 8 member angles follow, and from 2312 the
    // same layout comes again for the enemies, whose angles are at 2312 + 2304 = 4616.
    const int* ints = world->GetSceneTables().Ints() + 2167344;
    // tableInt is where the table starts after that base: row 40 of the second table begins at 384
    // + 40 x 8 = 704.
    auto row = [&](int tableInt, int r) { return ints + tableInt + r * kWeaponPosePhases; };
    const int swungX40[] = {54, 54, 54, 54, 6, -42, -34, -34};
    const int swungY40[] = {-42, -42, -42, -42, -70, -8, 44, 44};
    const int fixedY40[] = {-8, -8, -8, -8, -11, 4, 4, 4};
    const int animX40[] = {10, 10, 10, 10, 10, 6, 6, 6};
    const int memberAngles[] = {32, 32, 32, 32, 0, 208, 176, 176};
    // The enemy angles mirror the member's: 32 and 224, 208 and 48, and 176 and 80 each add up to
    // 256, and 0 stays 0.
    const int enemyAngles[] = {224, 224, 224, 224, 0, 48, 80, 80};
    const int enemyX[] = {-22, -22, -22, -22, 26, 74, 66, 66};
    const int fixedX[] = {-8, -8, -8, -8, -14, -26, -36, -36};
    const int swungX9[] = {54, 54, 54, 54, 6, -44, -34, -34};
    const int swungY35[] = {-39, -39, -39, -39, -67, -2, 47, 47};
    for (int p = 0; p < kWeaponPosePhases; ++p) {
        EXPECT_EQ(row(0, 40)[p], swungX40[p]);
        EXPECT_EQ(row(384, 40)[p], swungY40[p]);
        EXPECT_EQ(row(1152, 40)[p], fixedY40[p]);
        EXPECT_EQ(row(1536, 40)[p], animX40[p]);
        EXPECT_EQ(row(1920, 40)[p], -2);
        EXPECT_EQ(ints[2304 + p], memberAngles[p]);
        EXPECT_EQ(ints[4616 + p], enemyAngles[p]);
        EXPECT_EQ(row(0, 9)[p], swungX9[p]);
        EXPECT_EQ(row(384, 35)[p], swungY35[p]);
        // In these two tables a row's number makes no difference: the 48 rows hold the same eight
        // values.
        for (int r = 0; r < kWeaponPoseRows; ++r) {
            EXPECT_EQ(row(768, r)[p], fixedX[p]);
            EXPECT_EQ(row(2312, r)[p], enemyX[p]);
        }
    }
    // The enemy's other tables repeat the member's row for row.
    for (int t = 1; t < kWeaponPoseTableCount; ++t)
        for (int i = 0; i < kWeaponPoseRows * kWeaponPosePhases; ++i)
            ASSERT_EQ(ints[2312 + t * 384 + i], ints[t * 384 + i]);
}

// Fills what the start-up loader and a play-through would leave.
void Play(MapSceneEntity& w) {
    // The marks are of two kinds. Item names, thresholds, the sine entry, the list row, the
    // character's level and exp and messageIndex must outlive a reset. The inventory, learned
    // magic, save slot, actor, menu and event marks must not.
    GameTables& t = w.GetTables();
    t.itemNames.Row(1)[0] = u'A';
    t.itemNames.lengths[1] = 1;
    t.expTable.thresholds[2] = 2;
    t.inventory[0] = {3, 17};
    t.inventoryCount = 1;
    t.itemCounts[0] = 5;
    t.LearnedMagicList[40][0] = {0, 11};
    t.learnedMagicCount[40] = 1;
    t.messageWriter.talkActor = 9;
    t.messageWriter.messageIndex = 12;
    t.messageWriter.descIndex = 7;
    w.GetSceneTables().SinTable[64] = 1.0;
    w.GetSceneTables().graphicsList.rows[3][0] = u'g';
    CharacterRecord& c = w.GetCharacters()[40];
    c.level = 12;
    c.exp = 900;
    c.learnCursor = 4;
    c.learnedBase = 1;
    w.saveSlots[2].gold = 55;
    w.actors[3].mapX = 480;
    w.GetMenuState().commandWindow = 4;
    GameVariables& v = w.GetVariables();
    v.gold = 70;
    v.EventFlagTable[20] = 1;
    v.SceneId = 4;
    v.HudLines[1][0] = u'H';
    // The start value is 1, so a reset that forgot this word would leave the 0 behind.
    v.loadPending = 0;
}

void ExpectPlayThroughCleared(MapSceneEntity& w) {
    // Gold and the party are not checked here because the two resets leave them different. Each
    // test checks those itself.
    GameTables& t = w.GetTables();
    EXPECT_EQ(t.inventory[0].itemId, 0);
    EXPECT_EQ(t.inventoryCount, 0);
    EXPECT_EQ(t.itemCounts[0], 0);
    EXPECT_EQ(t.LearnedMagicList[40][0].magicId, 0);
    EXPECT_EQ(t.learnedMagicCount[40], 0);
    EXPECT_EQ(t.messageWriter.talkActor, 0);
    // The message writer is cleared only in part: talkActor goes to 0 and descIndex to its start
    // value 1, while messageIndex below keeps its 12.
    EXPECT_EQ(t.messageWriter.descIndex, 1);
    EXPECT_EQ(w.saveSlots[2].gold, 0);
    EXPECT_EQ(w.GetMenuState().commandWindow, 0);
    ExpectActorStartValues(w);
    // The character record is split too. The two learning counters go back to 0, while level, exp
    // and the learn table stay.
    const CharacterRecord& c = w.GetCharacters()[40];
    EXPECT_EQ(c.learnCursor, 0);
    EXPECT_EQ(c.learnedBase, 0);
    // Kept: loaded tables, character values, the rest of the writer.
    EXPECT_EQ(t.itemNames.Row(1)[0], u'A');
    EXPECT_EQ(t.itemNames.lengths[1], 1);
    EXPECT_EQ(t.expTable.thresholds[2], 2);
    EXPECT_EQ(t.messageWriter.messageIndex, 12);
    EXPECT_EQ(t.messageWriter.cellWidth, 25);
    EXPECT_EQ(w.GetSceneTables().SinTable[64], 1.0);
    EXPECT_EQ(w.GetSceneTables().graphicsList.rows[3][0], u'g');
    EXPECT_EQ(w.GetSceneTables().WalkCycleTable[6], 8);
    EXPECT_EQ(c.level, 12);
    EXPECT_EQ(c.exp, 900);
    EXPECT_EQ(c.learnMagic[0], 1);
    GameVariables& v = w.GetVariables();
    EXPECT_EQ(v.EventFlagTable[20], 0);
    EXPECT_EQ(v.HudLines[1][0], 0);
}

TEST_F(MapSceneEntityTest, ResetForNewGame) {
    Play(*world);
    world->ResetForNewGame();
    ExpectPlayThroughCleared(*world);
    // Character 44 stands before 43 in the order. These two are also the ones marked absent, so
    // the last two slots belong to members who have yet to join.
    const int party[] = {40, 41, 42, 44, 43};
    for (int s = 0; s < kPartySlotCount; ++s) EXPECT_EQ(V().partyOrder[s], party[s]);
    EXPECT_EQ(V().gold, 1000);
    for (int c = 0; c < kCharacterCount; ++c) EXPECT_EQ(V().absent[c], c == 43 || c == 44) << c;
    EXPECT_EQ(V().SceneId, 1);
    EXPECT_EQ(V().loadPending, 1);
    EXPECT_EQ(V().doorTimerEnd, 30);
    // The speed curve and the monster actions lie inside the variables, so a reset that clears
    // these has to leave the tables filled again.
    EXPECT_EQ(V().SpeedCurve[3], 0);
    EXPECT_EQ(V().monsterActions[0].entries[0].chance, 51);
}

TEST_F(MapSceneEntityTest, ResetForTitle) {
    Play(*world);
    world->ResetForTitle();
    ExpectPlayThroughCleared(*world);
    // The title leaves the variables as the constructor does, so gold is 0 here and not the 1000
    // of a new game.
    ExpectOnlyStartWords(V());
}

TEST_F(MapSceneEntityTest, ClearMenuStateClearsOnlyIt) {
    // One mark inside the menu state and one outside it, to show where the clearing stops.
    world->GetMenuState().shopListWindow = 8;
    V().gold = 3;
    world->ClearMenuState();
    for (int i = 0; i < kMenuStateInts; ++i) EXPECT_EQ(world->GetMenuState().Ints()[i], 0);
    EXPECT_EQ(V().gold, 3);
}

TEST_F(MapSceneEntityTest, FreeMapPlanesFreesAndClears) {
    // A map of 2 by 3 cells with 19 values a cell, 114 in all. The array must come from new[],
    // because FreeMapPlanes takes it over and frees it.
    V().mapPlanes = {2, 3, new uint16_t[19 * 2 * 3]};
    world->FreeMapPlanes();
    EXPECT_EQ(V().mapPlanes.planes, nullptr);
    world->FreeMapPlanes();  // nothing loaded: still fine
    EXPECT_EQ(V().mapPlanes.planes, nullptr);
}

TEST(RecordNumbers, NamedFieldsSitAtTheirIntNumbers) {
    auto world = std::make_unique<MapSceneEntity>();
    // The values are written by name and read back by number, so inserting or moving a field
    // breaks the test before it breaks code that uses the numbers.
    CharacterRecord& c = world->GetCharacters()[0];
    c.battleSpeed = 11;
    c.status[kKnockedOut] = 1;
    c.learnedBase = 7;
    EXPECT_EQ(c.Ints()[14], 11);
    EXPECT_EQ(c.Ints()[45], 1);
    EXPECT_EQ(c.Ints()[293], 7);
    // Records follow each other with no gap, so character n starts at n x kCharacterRecordInts.
    EXPECT_EQ(world->GetCharacters()[1].Ints() - c.Ints(), kCharacterRecordInts);

    GameTables& t = world->GetTables();
    t.items[5].power = -1;
    t.magic[3].mpCost = 9;
    t.learnedMagicCount[2] = 4;
    // An item record has 62 ints: item 5 starts 310 ints into the items, and its power is int 12
    // of it, at 59123.
    EXPECT_EQ(t.Ints()[58801 + 62 * 5 + 12], -1);
    EXPECT_EQ(t.Ints()[856349 + 7 * 3 + 5], 9);
    EXPECT_EQ(t.Ints()[856301 + 2], 4);
    t.LearnedMagicList[3][10].magicId = 21;
    // Each character has 10000 ints of learned magic at two ints an entry. Entry 10 of character 3
    // is at 376302 + 30000 + 20 = 406322, and the magic id is the first of its two ints.
    EXPECT_EQ(t.Ints()[376302 + 10000 * 3 + 2 * 10], 21);
    // Names are 16-bit units, two to an int, so their positions count in units. A monster name has
    // 12: unit 1 of name 7 is at 1782698 + 84 + 1 = 1782783.
    const char16_t* units = reinterpret_cast<const char16_t*>(t.Ints());
    t.monsterNames.Row(7)[1] = u'M';
    EXPECT_EQ(units[1782698 + 12 * 7 + 1], u'M');

    GameVariables& v = world->GetVariables();
    v.EncounterFormation[3][2] = 5;
    v.formationFlag[80] = 1;
    // A formation is 6 ints, so place 2 of formation 3 is 20 ints after the start.
    EXPECT_EQ(v.Ints()[2099516 + 6 * 3 + 2], 5);
    EXPECT_EQ(v.Ints()[2140865 + 80], 1);
}

}  // namespace

namespace {

// A world made with new skips clearing its zeroed storage: it must start as a
// world set up again over storage full of other values.
TEST(WorldStart, ANewWorldEqualsOneSetUpAgainOverOldValues) {
    auto fresh = std::make_unique<MapSceneEntity>();
    auto used = std::make_unique<MapSceneEntity>();
    // With 0xA5 in each byte no int is zero, so a field that the set-up leaves out shows up as a
    // difference from the new world.
    auto scribble = [](auto& region) { std::memset(&region, 0xA5, sizeof region); };
    scribble(used->saveSlots);
    scribble(used->actors);
    scribble(used->characters);
    scribble(used->monsterStats);
    scribble(used->menuState);
    scribble(used->tables);
    scribble(used->sceneTables);
    scribble(used->vars);
    // The scribbling also went over the map plane pointer, so this call has to set that pointer
    // without freeing what it holds. Nothing was allocated, so nothing is lost.
    used->InitWorldData();
    // Compares raw bytes, including any padding between fields, so the set-up has to clear whole
    // regions and not just assign fields.
    auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    EXPECT_TRUE(same(fresh->saveSlots, used->saveSlots));
    EXPECT_TRUE(same(fresh->actors, used->actors));
    EXPECT_TRUE(same(fresh->characters, used->characters));
    EXPECT_TRUE(same(fresh->monsterStats, used->monsterStats));
    EXPECT_TRUE(same(fresh->menuState, used->menuState));
    EXPECT_TRUE(same(fresh->tables, used->tables));
    EXPECT_TRUE(same(fresh->sceneTables, used->sceneTables));
    EXPECT_TRUE(same(fresh->vars, used->vars));
    EXPECT_EQ(fresh->GetVariables().SceneId, kSceneTitle);
}

}  // namespace
