// Placeholder world state: replaced by the full record.
#pragma once

struct GameVariables {
    int SceneId = 0;
    int loadPending = 0;
};

class MapSceneEntity {
  public:
    MapSceneEntity() = default;
    virtual ~MapSceneEntity() = default;
    void InitWorldData() {}
    GameVariables& GetVariables() { return vars; }
    // CosTable (256 doubles), followed by SinTable.
    double* GetCosTable() { return trig; }
    // Frees the map-plane buffer and clears its pointer.
    void FreeMapPlanes() {}

    GameVariables vars;
    double trig[512] = {};
};
