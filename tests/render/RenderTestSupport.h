// Shared fixture pieces for the renderer tests.
#pragma once
#include <cmath>
#include <memory>
#include <numbers>

#include "app/System.h"
#include "data/MapSceneEntity.h"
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
        double* cosTable = world.GetCosTable();
        for (int k = 0; k < 256; ++k) {
            const double angle = k * std::numbers::pi / 128.0;
            cosTable[k] = std::cos(angle);
            cosTable[256 + k] = std::sin(angle);
        }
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
