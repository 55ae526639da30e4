// The whole state of the game world in one fixed record, created once at
// start-up and never resized, moved or copied. The only thing it points to
// outside itself is the map plane buffer of `MapPlanes`.
#pragma once
#include <cstddef>

#include "data/CharacterRecord.h"
#include "data/GameTables.h"
#include "data/GameVariables.h"
#include "data/MapActor.h"
#include "data/MenuState.h"
#include "data/MonsterStats.h"
#include "data/SaveSlotImage.h"
#include "data/SceneTables.h"
#include "data/WorldSizes.h"

class MapSceneEntity {
  public:
    MapSceneEntity();
    virtual ~MapSceneEntity() = default;
    MapSceneEntity(const MapSceneEntity&) = delete;
    MapSceneEntity& operator=(const MapSceneEntity&) = delete;
    // Zeroed storage, which the constructor does not clear again.
    static void* operator new(std::size_t bytes);
    static void operator delete(void* p) noexcept;

    void InitWorldData();
    void ResetForNewGame();
    void ResetForTitle();
    void ClearMenuState();
    void BuildMonsterTables();

    GameVariables& GetVariables() { return vars; }
    GameTables& GetTables() { return tables; }
    // CosTable (256 doubles), followed by SinTable and the rest of SceneTables.
    double* GetCosTable() { return sceneTables.CosTable; }
    SceneTables& GetSceneTables() { return sceneTables; }
    CharacterRecord* GetCharacters() { return characters; }
    MenuState& GetMenuState() { return menuState; }
    MonsterStats* GetMonsterStats() { return monsterStats; }

    // Frees the map plane buffer (allocated with new[]) and clears its pointer.
    void FreeMapPlanes();

    SaveSlotImage saveSlots[kSaveSlots];
    MapActor actors[kMapActorCount];
    CharacterRecord characters[kCharacterCount];
    MonsterStats monsterStats[kMonsterCount];
    MenuState menuState;
    GameTables tables;
    SceneTables sceneTables;
    GameVariables vars;

  private:
    void SetUpClearedWorld();
    void ResetPlayThrough(bool newGame);
    void ResetActors();
    void SetStartWords();
};
