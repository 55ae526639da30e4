// Placeholder world state: replaced by the full record.
#pragma once

constexpr int kGlyphRepertoireUnits = 50000;

struct GameTables {
    char16_t GlyphRepertoire[kGlyphRepertoireUnits] = {};
};

struct GameVariables {
    int SceneId = 0;
    int loadPending = 0;
};

class MapSceneEntity {
  public:
    MapSceneEntity() = default;
    virtual ~MapSceneEntity() = default;
    void InitWorldData() {}
    GameTables& GetTables() { return tables; }
    GameVariables& GetVariables() { return vars; }
    // CosTable (256 doubles), followed by SinTable.
    double* GetCosTable() { return trig; }
    // Frees the map-plane buffer and clears its pointer.
    void FreeMapPlanes() {}

    GameTables tables;
    GameVariables vars;
    double trig[512] = {};
};
