// Placeholder renderer: replaced by the real Direct3D-style renderer.
#pragma once

struct Dib;
class System;
class MapSceneEntity;

class CDx_Gr {
public:
    CDx_Gr() = default;
    virtual ~CDx_Gr() = default;

    void AttachGame();
    int InitDevice();  // negative on failure
    bool ReleaseAll();
    void ResetPointers();
    void LeaveFullScreen();
    int RenderFrame();
    void ClearSprites();
    // The device's removed reason: 0 while it is well (DXGI codes otherwise).
    long GetDeviceRemovedReason();

    // Texture makers; a null bitmap does nothing and returns 0.
    void ReleaseTexture(int slot);
    int CreateTexture16FromDib8(int slot, const Dib* dib);
    int CreateTexture32FromDib8(int slot, const Dib* dib);
    int CreateTexture16FromDib16(int slot, const Dib* dib, int width, int height);
    int CreateTexture32FromDib32(int slot, const Dib* dib, int width, int height);

    System* system = nullptr;
    MapSceneEntity* mapScene = nullptr;
};

constexpr long kDxgiErrorDeviceRemoved = static_cast<long>(0x887A0005);
constexpr long kDxgiErrorDeviceHung = static_cast<long>(0x887A0006);
constexpr long kDxgiErrorDeviceReset = static_cast<long>(0x887A0007);
