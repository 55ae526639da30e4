/*
 * Keeps the GPU device alive and draws the queued sprites with it. InitDevice makes a device if
 * none was handed in, then creates it with the index and vertex arrays. RenderFrame uploads the
 * used vertices, walks the parallel sprite arrays entry by entry and presents; it does not empty
 * the queue, which is left to ClearSprites. A failed present raises deviceLost in the screen
 * metrics.
 */
#include "render/CDx_Gr.h"

#include <cstring>

#include "app/Game.h"
#include "app/System.h"
#include "platform/Window.h"

namespace {

constexpr int kPresentOk = 0;

// Blend state per blend mode and colour.
constexpr int kBlendTextureAlpha = 0;
constexpr int kBlendTranslucent = 1;
constexpr int kBlendTinted = 2;
constexpr int kBlendDestColour = 5;
constexpr int kModeNormal = 0;
constexpr int kModeDestColour = 1;
constexpr uint32_t kOpaqueAlpha = 255;
constexpr uint32_t kWhiteRgb = 0x00FFFFFF;
constexpr float kColourScale = 1.0f / 256.0f;

// Alpha is tested before white: 0x80FFFFFF gives the translucent state, 0xFFFFFFFF the plain
// texture state and 0xFFFF0000 the tinted one. Modes other than 0 and 1 get the plain state
// whatever the colour.
int ChooseBlendState(int blendMode, uint32_t colour) {
    if (blendMode == kModeDestColour) return kBlendDestColour;
    if (blendMode != kModeNormal) return kBlendTextureAlpha;
    if ((colour >> 24) < kOpaqueAlpha) return kBlendTranslucent;
    if ((colour & kWhiteRgb) == kWhiteRgb) return kBlendTextureAlpha;
    return kBlendTinted;
}

long ReasonOf(gpu::Status s) {
    switch (s) {
        case gpu::Status::Ok:
            return 0;
        case gpu::Status::Hung:
            return kDxgiErrorDeviceHung;
        case gpu::Status::Reset:
            return kDxgiErrorDeviceReset;
        case gpu::Status::Removed:
            break;
    }
    return kDxgiErrorDeviceRemoved;
}

}  // namespace

CDx_Gr::CDx_Gr() {
    std::memset(indexData, 0, sizeof indexData);
    std::memset(spriteSlots, 0, sizeof spriteSlots);
    std::memset(spriteColours, 0, sizeof spriteColours);
    std::memset(spriteBlendModes, 0, sizeof spriteBlendModes);
    std::memset(vertices, 0, sizeof vertices);
}

void CDx_Gr::AttachGame() {
    system = theGame->system;
    mapScene = theGame->mapScene;
}

int CDx_Gr::InitDevice() {
    if (!device) device = gpu::MakeGlDevice(plat::NativeWindowHandle());
    // The indices count straight up, so sprite i owns vertices 4i to 4i + 3 and RenderFrame can
    // start its quad there.
    for (uint32_t i = 0; i < kSpriteVertexCount; ++i) indexData[i] = i;
    RestampAll();
    return device->Create(indexData, vertices);
}

bool CDx_Gr::ReleaseAll() {
    RestampAll();
    if (device) device->Release();
    return true;
}

void CDx_Gr::ResetPointers() {
    if (device) device->ResetHandles();
}

void CDx_Gr::LeaveFullScreen() {
    if (device && device->IsCreated()) device->LeaveFullScreen();
}

long CDx_Gr::GetDeviceRemovedReason() {
    if (!device || !device->IsCreated()) return 0;
    return ReasonOf(device->GetStatus());
}

int CDx_Gr::RenderFrame() {
    if (!device || !device->IsCreated()) return static_cast<int>(kDxgiErrorDeviceRemoved);
    // Once the last entry has been written, one entry more is uploaded than drawn: 14970 against
    // 14969.
    device->UploadVertices(vertices, size_t{usedEntries} * kVerticesPerSprite);
    device->Clear();
    device->UseShaders();

    int previous = -1;
    for (uint32_t i = 0; i < spriteCount; ++i) {
        const uint32_t c = spriteColours[i];
        const float a = static_cast<float>(c >> 24) * kColourScale;
        const float r = static_cast<float>((c >> 16) & 0xFF) * kColourScale;
        const float g = static_cast<float>((c >> 8) & 0xFF) * kColourScale;
        const float b = static_cast<float>(c & 0xFF) * kColourScale;
        // The colour is multiplied by alpha here: 0x80FF0000 has a = 0.5 and r = 0.996, so the red
        // factor is 0.498.
        const float factor[4] = {r * a, g * a, b * a, a};
        const int state = ChooseBlendState(spriteBlendModes[i], c);
        // Runs of state 0 keep it; the other states carry a per-sprite factor.
        if (i == 0 || state != previous || state != kBlendTextureAlpha)
            device->SetBlend(state, factor);
        previous = state;
        device->BindSlot(spriteSlots[i]);
        device->DrawQuad(i * kVerticesPerSprite);
    }

    const bool vsync = system && system->GetScreenMetrics().vsyncOn != 0;
    const gpu::Status s = device->Present(vsync);
    if (s == gpu::Status::Ok) return kPresentOk;
    // A hung device is returned as removed here; GetDeviceRemovedReason tells the two apart.
    const long result = (s == gpu::Status::Reset) ? kDxgiErrorDeviceReset : kDxgiErrorDeviceRemoved;
    if (system) system->GetScreenMetrics().deviceLost = 1;
    return static_cast<int>(result);
}
