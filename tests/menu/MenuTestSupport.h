// A Game on the recording device for the menu tests, with every texture slot
// the menus draw from filled, the sprites of a frame read back as rectangles,
// and sound effect 0 counted.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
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

// One queued sprite as the painters gave it.
struct Drawn {
    int slot;
    int x, y, w, h;
    int srcX, srcY, srcW, srcH;
    uint32_t colour;
};

inline bool operator==(const Drawn& a, const Drawn& b) {
    return a.slot == b.slot && a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h &&
           a.srcX == b.srcX && a.srcY == b.srcY && a.srcW == b.srcW && a.srcH == b.srcH &&
           a.colour == b.colour;
}

inline std::ostream& operator<<(std::ostream& os, const Drawn& d) {
    return os << "{slot " << d.slot << " at " << d.x << "," << d.y << " " << d.w << "x" << d.h
              << " src " << d.srcX << "," << d.srcY << " " << d.srcW << "x" << d.srcH << " colour "
              << std::hex << d.colour << std::dec << "}";
}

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
        const gpu::Vertex* v = game->graphics->GetVertices();
        std::vector<Drawn> out;
        for (const gpu::RecordedDraw& d : rec.draws) {
            const gpu::Vertex& topLeft = v[d.firstIndex + 1];
            const gpu::Vertex& bottomRight = v[d.firstIndex + 2];
            const float texels = d.slot < 528 ? 512.0f : 128.0f;
            Drawn s{};
            s.slot = d.slot;
            s.x = ScreenX(topLeft.x);
            s.y = ScreenY(topLeft.y);
            s.w = ScreenX(bottomRight.x) - s.x;
            s.h = ScreenY(bottomRight.y) - s.y;
            s.srcX = static_cast<int>(std::lround(topLeft.u * texels));
            s.srcY = static_cast<int>(std::lround(topLeft.v * texels));
            s.srcW = static_cast<int>(std::lround(bottomRight.u * texels)) - s.srcX;
            s.srcH = static_cast<int>(std::lround(bottomRight.v * texels)) - s.srcY;
            s.colour = Channel(topLeft.a) << 24 | Channel(topLeft.r) << 16 |
                       Channel(topLeft.g) << 8 | Channel(topLeft.b);
            out.push_back(s);
        }
        return out;
    }
    void ClearSprites() { game->graphics->ClearSprites(); }

    System& sys() { return *game->system; }
    MapSceneEntity& world() { return *game->mapScene; }
    GameVariables& vars() { return game->mapScene->vars; }
    MenuState& menu() { return game->mapScene->menuState; }

    gpu::Recording& rec = recording;
    int sounds = 0;

  private:
    static int ScreenX(float clip) {
        return static_cast<int>(std::lround((clip / 0.00078125f + 1280.0f) / 2.0f));
    }
    static int ScreenY(float clip) {
        return static_cast<int>(std::lround((720.0f - clip / 0.00138888f) / 2.0f));
    }
    static uint32_t Channel(float c) { return static_cast<uint32_t>(std::lround(c * 256.0f)); }
};

}  // namespace menutest
