// Shared fixture pieces for the renderer tests.
#pragma once
#include <memory>

#include "app/System.h"
#include "data/MapSceneEntity.h"
#include "data/SceneTables.h"
#include "platform/Gpu.h"
#include "render/CDx_Gr.h"
#include "render/SpriteRecord.h"

namespace rendertest {

// A renderer on the recording device, with the world's angle tables filled.
struct RecordingRenderer {
    std::unique_ptr<System> systemOwner = std::make_unique<System>();
    std::unique_ptr<MapSceneEntity> worldOwner = std::make_unique<MapSceneEntity>();
    System& system = *systemOwner;
    MapSceneEntity& world = *worldOwner;
    gpu::Recording rec;
    std::unique_ptr<CDx_Gr> gr = std::make_unique<CDx_Gr>();

    explicit RecordingRenderer(bool create = true) {
        BuildTrigTables(world.GetSceneTables());
        gr->system = &system;
        gr->mapScene = &world;
        gr->UseDevice(gpu::MakeRecordingDevice(&rec));
        if (create) gr->InitDevice();
    }
};

// A plain sprite showing its own size from the texture's top-left corner.
inline SpriteRecord Sprite(int x, int y, int w, int h, int slot,
                           uint32_t colour = kSpriteOpaqueWhite, int blendMode = 0) {
    SpriteRecord s = PlainSprite(x, y, w, h, 0, 0, w, h, slot, colour);
    s.blendMode = blendMode;
    return s;
}

}  // namespace rendertest
