// Any bytes as a save file: unpacking, checking and packing again must stay in
// bounds, and a packed image must give back the bytes it came from.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "data/SaveFileLayout.h"

namespace {
constexpr size_t kSavedBytes = 38971;  // everything before the zero tail
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<unsigned char> file(savefile::kFileBytes, 0);
    std::memcpy(file.data(), data, size < file.size() ? size : file.size());
    static SaveSlotImage image;
    savefile::Unpack(file.data(), image);
    savefile::IsValid(image);
    savefile::IsEmpty(image);
    std::vector<unsigned char> again(savefile::kFileBytes, 0);
    savefile::Pack(image, again.data());
    if (std::memcmp(file.data(), again.data(), kSavedBytes) != 0) std::abort();
    return 0;
}
