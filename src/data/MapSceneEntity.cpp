#include "data/MapSceneEntity.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "app/SceneTable.h"
#include "data/WorldStartTables.h"

namespace {

// Start values of every actor after its record is cleared.
constexpr int kActorStartFrameAccumulator = 48;
constexpr int kActorStartCurveIndex = 67;  // past the curve: not stepping diagonally

// Start words of every reset.
constexpr int kDoorTimerEnd = 30;
constexpr int kInnRestFrames = 51;
constexpr int kGlyphCellSize = 25;

// The new game's party, slots 0..4, and who of the heroes is with it.
constexpr int kNewGameParty[kPartySlotCount] = {40, 41, 42, 44, 43};
constexpr int kNewGameGold = 1000;
constexpr int kNewGameAbsent[][2] = {{40, 0}, {41, 0}, {42, 0}, {43, 1}, {44, 1}};

template <typename T>
void Clear(T& region) {
    std::memset(&region, 0, sizeof region);
}

// The storage operator new last handed out on this thread, known to be zero.
thread_local const void* zeroedStorage = nullptr;

}  // namespace

// Nearly all of the world's 26 MB start as zero. calloc maps fresh pages for
// a block this size without writing them, so a world made with new only gets
// the start values that are not zero, and each page is first touched when the
// game fills it instead of all of them at start-up.
void* MapSceneEntity::operator new(std::size_t bytes) {
    void* p = std::calloc(1, bytes);
    if (!p) throw std::bad_alloc();
    zeroedStorage = p;
    return p;
}

void MapSceneEntity::operator delete(void* p) noexcept {
    std::free(p);
}

MapSceneEntity::MapSceneEntity() {
    const bool zeroed = zeroedStorage == this;
    zeroedStorage = nullptr;
    if (zeroed)
        SetUpClearedWorld();
    else
        InitWorldData();
}

void MapSceneEntity::ResetActors() {
    Clear(actors);
    for (int i = 0; i < kMapActorCount; ++i) {
        MapActor& a = actors[i];
        a.scrollsX = 1;
        a.scrollsY = 1;
        a.facing = kFacingDown;
        a.speed = 1;
        a.baseSpeed = 1;
        a.moveInterval = 1;
        a.frameAccumulator = kActorStartFrameAccumulator;
        a.curveIndex = kActorStartCurveIndex;
        a.drawActor = i;
    }
}

void MapSceneEntity::SetStartWords() {
    vars.SceneId = kSceneTitle;
    vars.partyCount = kPartySlotCount;
    vars.enemySlotCount = kEnemySlotCount;
    vars.loadPending = 1;
    vars.doorTimerEnd = kDoorTimerEnd;
    vars.innRestFrames = kInnRestFrames;
    vars.playerControl = 1;
}

void MapSceneEntity::InitWorldData() {
    Clear(saveSlots);
    Clear(actors);
    Clear(characters);
    Clear(monsterStats);
    Clear(menuState);
    Clear(tables);
    Clear(sceneTables);
    Clear(vars);
    SetUpClearedWorld();
}

void MapSceneEntity::SetUpClearedWorld() {
    ResetActors();
    WriteHeroLearnTables(characters);
    tables.messageWriter.descIndex = 1;
    tables.messageWriter.cellWidth = kGlyphCellSize;
    tables.messageWriter.cellHeight = kGlyphCellSize;
    WriteWalkCycle(sceneTables.WalkCycleTable);
    WriteWeaponPoseTables(sceneTables.WeaponPoseTables);
    vars.mapPlanes.planes = nullptr;
    WriteSpeedCurve(vars.SpeedCurve);
    SetStartWords();
    BuildMonsterTables();
}

void MapSceneEntity::ResetPlayThrough(bool newGame) {
    Clear(saveSlots);
    ResetActors();
    for (CharacterRecord& c : characters) {
        c.learnCursor = 0;
        c.learnedBase = 0;
    }
    Clear(menuState);
    Clear(tables.inventory);
    tables.inventoryCount = 0;
    Clear(tables.itemCounts);
    Clear(tables.LearnedMagicList);
    Clear(tables.learnedMagicCount);
    tables.messageWriter.talkActor = 0;
    tables.messageWriter.descIndex = 1;
    Clear(vars);
    WriteSpeedCurve(vars.SpeedCurve);
    if (newGame) {
        std::memcpy(vars.partyOrder, kNewGameParty, sizeof kNewGameParty);
        vars.gold = kNewGameGold;
        for (const auto& a : kNewGameAbsent) vars.absent[a[0]] = a[1];
    }
    SetStartWords();
    BuildMonsterTables();
}

void MapSceneEntity::ResetForNewGame() {
    ResetPlayThrough(true);
}

void MapSceneEntity::ResetForTitle() {
    ResetPlayThrough(false);
}

void MapSceneEntity::ClearMenuState() {
    Clear(menuState);
}

void MapSceneEntity::FreeMapPlanes() {
    delete[] vars.mapPlanes.planes;
    vars.mapPlanes.planes = nullptr;
}
