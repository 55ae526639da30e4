// Any bytes as a save file: unpacking, checking and packing again must stay in
// bounds and give back what was read, and a slot that passes the check must
// apply to the live state without undefined behaviour.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "app/System.h"
#include "data/CLoadFile.h"
#include "data/MapSceneEntity.h"
#include "data/SaveFileLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const auto sys = std::make_unique<System>();
    static const auto world = std::make_unique<MapSceneEntity>();
    std::vector<unsigned char> file(savefile::kFileBytes, 0);
    std::memcpy(file.data(), data, size < file.size() ? size : file.size());
    SaveSlotImage& image = world->saveSlots[0];
    savefile::Unpack(file.data(), image);
    const bool valid = savefile::IsValid(image);
    const bool empty = savefile::IsEmpty(image);

    // Packed over the bytes it came from, the image gives them back; the bytes
    // between the fields (the tail of each character block) are left alone.
    std::vector<unsigned char> over = file;
    savefile::Pack(image, over.data());
    if (over != file) std::abort();
    // Packed alone, every field is written: unpacked again, it is the same image.
    std::vector<unsigned char> alone(savefile::kFileBytes, 0);
    savefile::Pack(image, alone.data());
    static SaveSlotImage again;
    savefile::Unpack(alone.data(), again);
    if (std::memcmp(&again, &image, sizeof image) != 0) std::abort();

    CLoadFile files(sys.get(), world.get());
    if (files.ApplySaveSlot(0) != (valid && !empty)) std::abort();
    return 0;
}
