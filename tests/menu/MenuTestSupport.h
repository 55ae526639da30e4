// A Game on the recording device for the menu tests, with every texture slot
// the menus draw from filled, the sprites of a frame read back as rectangles
// (support/SpriteReadBack.h), and sound effect 0 counted.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/System.h"
#include "audio/CXa2.h"
#include "data/MapSceneEntity.h"
#include "platform/Audio.h"
#include "platform/Gpu.h"
#include "platform/MessageBox.h"
#include "render/CDx_Gr.h"
#include "support/GameFixture.h"
#include "support/SpriteReadBack.h"

namespace menutest {

// A sound-effect voice that only counts its starts.
class CountingVoice : public plat::AudioVoice {
  public:
    explicit CountingVoice(int* starts) : starts_(starts) {}
    bool SubmitSourceBuffer(const plat::AudioBuffer&) override { return true; }
    void Start() override { ++*starts_; }
    void Stop() override {}
    void FlushSourceBuffers() override {}
    uint32_t BuffersQueued() override { return 0; }
    void SetVolume(float) override {}
    float GetVolume() override { return 1.0f; }

  private:
    int* starts_;
};

using testsupport::Drawn;

class MenuFixture : public ::testing::Test, public testsupport::GameFixture {
  protected:
    void SetUp() override {
        UseRecordingDevice();
        ASSERT_TRUE(game->graphics->GetDevice()->IsCreated());
        const uint32_t texel = 0xFFFFFFFF;
        for (int slot = 0; slot < gpu::kSlotCount; ++slot)
            game->graphics->GetDevice()->CreateTexture(slot, gpu::Format::R8G8B8A8, 1, 1, &texel);
        game->system->runtime.soundMode = kSoundOgg;
        game->system->runtime.audioFailed = 0;
        game->sound->AttachSystem(game->system);
        game->sound->seVoices[0] = std::make_unique<CountingVoice>(&sounds);
    }

    // The sprites queued since the batch was last emptied, in queue order.
    std::vector<Drawn> Sprites() {
        rec.draws.clear();
        game->graphics->RenderFrame();
        return testsupport::ReadBackSprites(rec, game->graphics->GetVertices());
    }
    void ClearSprites() { game->graphics->ClearSprites(); }

    System& sys() { return *game->system; }
    MapSceneEntity& world() { return *game->mapScene; }
    GameVariables& vars() { return game->mapScene->vars; }
    MenuState& menu() { return game->mapScene->menuState; }

    gpu::Recording& rec = recording;
    int sounds = 0;
};

}  // namespace menutest
