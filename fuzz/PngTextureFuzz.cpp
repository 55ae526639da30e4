// Any bytes as a PNG image loaded into a texture slot: a load that succeeds
// shows nothing and leaves a whole 512 x 512 texture, one that fails shows one
// box (path and reason) and leaves the slot empty; nothing leaks either way.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "FuzzFiles.h"
#include "app/System.h"
#include "data/MapSceneEntity.h"
#include "platform/Files.h"
#include "platform/Gpu.h"
#include "render/CDx_Gr.h"
#include "render/CLoadTex.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzzfiles::Folder folder;
    static gpu::Recording recording;
    static const auto graphics = [] {
        static const auto sys = std::make_unique<System>();
        static const auto world = std::make_unique<MapSceneEntity>();
        auto gr = std::make_unique<CDx_Gr>();
        gr->system = sys.get();
        gr->mapScene = world.get();
        gr->UseDevice(gpu::MakeRecordingDevice(&recording));
        if (gr->InitDevice() != 1) std::abort();
        return gr;
    }();
    constexpr int kSlot = 5;
    const std::u16string path = folder.Write("picture.png", data, size);
    fuzzfiles::Messages messages;
    const bool ok = CLoadTex(graphics.get()).LoadPngTexture(kSlot, path);
    if (ok) {
        const gpu::RecordedTexture* t = recording.slots[kSlot].get();
        if (!messages.held.Messages().empty() || !t || t->width != 512 || t->height != 512 ||
            t->texels.size() != size_t{512} * 512 * 2)
            std::abort();
    } else {
        if (messages.Boxes() != 1 || graphics->HasTexture(kSlot)) std::abort();
        const auto& box = messages.held.Messages()[0];
        const std::u16string shown = plat::DisplayPath(path);
        if (box.text.compare(0, shown.size(), shown) != 0) std::abort();
    }
    graphics->ReleaseTexture(kSlot);
    return 0;
}
