// The renderer: the GPU device with its one pipeline, the 1,568 texture slots
// and the sprite batch. Everything on the screen is a sprite queued through
// AddSprite and drawn in queue order by RenderFrame.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Gpu.h"
#include "render/TextureSlots.h"

struct Dib;
struct SpriteRecord;
class System;
class MapSceneEntity;

constexpr int kSpriteEntries = 14970;
constexpr uint32_t kMaxSprites = kSpriteEntries - 1;  // the last entry is never drawn
constexpr int kVerticesPerSprite = 4;
constexpr int kSpriteVertexCount = gpu::kVertexCount;
static_assert(kSpriteVertexCount == kSpriteEntries * kVerticesPerSprite);

constexpr long kDxgiErrorDeviceRemoved = static_cast<long>(0x887A0005);
constexpr long kDxgiErrorDeviceHung = static_cast<long>(0x887A0006);
constexpr long kDxgiErrorDeviceReset = static_cast<long>(0x887A0007);

class CDx_Gr {
  public:
    CDx_Gr();
    virtual ~CDx_Gr() = default;
    CDx_Gr(const CDx_Gr&) = delete;
    CDx_Gr& operator=(const CDx_Gr&) = delete;

    void AttachGame();
    int InitDevice();  // 1, or negative on failure
    bool ReleaseAll();
    void ResetPointers();
    // The device check of every frame: a hung or reset device is re-created
    // (empty: every texture slot must be loaded again) and reported; any other
    // failure is only reported. `created`, when given, receives InitDevice's
    // result if a re-creation was tried and is left alone otherwise.
    long RecoverDevice(int* created = nullptr);
    void LeaveFullScreen();

    int AddSprite(const SpriteRecord* sprite);
    void AddSpriteAttributes(int slot, int colour, int blendMode);
    void ClearSprites();
    int RenderFrame();
    // The device's removed reason: 0 while it is well (DXGI codes otherwise).
    long GetDeviceRemovedReason();

    // Texture makers; a null bitmap does nothing and returns 0.
    void ReleaseTexture(int slot);
    int CreateTexture16FromDib8(int slot, const Dib* dib);
    int CreateTexture32FromDib8(int slot, const Dib* dib);
    int CreateTexture16FromDib16(int slot, const Dib* dib, int width, int height);
    int CreateTexture32FromDib32(int slot, const Dib* dib, int width, int height);
    bool HasTexture(int slot) const;
    // The slot gets the texture `from` holds (see gpu::Device::ShareTexture);
    // 1 on success.
    int ShareTexture(int slot, int from);
    // Changes whenever the slot's texture is made or released here, and for
    // every slot when the device is made or released: equal stamps mean the
    // slot still holds the same texture.
    uint64_t TextureStamp(int slot) const;

    // The device InitDevice creates on; when none is given it makes the
    // OpenGL device on the main window.
    void UseDevice(std::unique_ptr<gpu::Device> dev) { device = std::move(dev); }
    gpu::Device* GetDevice() { return device.get(); }

    uint32_t GetSpriteCount() const { return spriteCount; }
    const gpu::Vertex* GetVertices() const { return vertices; }

    System* system = nullptr;
    MapSceneEntity* mapScene = nullptr;

  private:
    std::unique_ptr<gpu::Device> device;
    uint32_t indexData[kSpriteVertexCount];
    int32_t spriteSlots[kSpriteEntries];
    uint32_t spriteColours[kSpriteEntries];
    int32_t spriteBlendModes[kSpriteEntries];
    gpu::Vertex vertices[kSpriteVertexCount];
    uint32_t spriteCount = 0;
    // Entries written since the last clear (the one past the limit included):
    // what a frame uploads and what the next clear has to zero.
    uint32_t usedEntries = 0;
    uint64_t textureStamps[texslot::kSlotCount] = {};
    // The texel conversions write here: kept from one texture to the next, so
    // that making one does not fault in half a megabyte of fresh pages.
    std::vector<uint16_t> texels16;
    std::vector<uint8_t> texels32;
    uint16_t* Texels16(size_t count);
    uint8_t* Texels32(size_t count);  // count texels of 4 bytes
    void Restamp(int slot);
    void RestampAll();
};
