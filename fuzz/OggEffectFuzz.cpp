// Any bytes as an Ogg sound effect: the decode stays inside the effect's
// buffer, and an effect that is read has data and a play length that fits it.
#include <cstdint>
#include <cstdlib>

#include "FuzzFiles.h"
#include "audio/CXa2.h"
#include "audio/SoundConstants.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzzfiles::Folder folder;
    const std::u16string path = folder.Write("effect.ogg", data, size);
    fuzzfiles::Messages messages;
    SeRead read;
    const bool ok = CXa2::ReadSe(path, kSoundOgg, read);
    if (ok != read.ok || !read.opened) std::abort();
    if (messages.Boxes() != 0) std::abort();  // an Ogg effect shows no box
    if (!ok) return 0;
    if (!read.data || read.bytes == 0 || read.bytes > kSeOggBufferBytes ||
        read.playLength != read.bytes / kFrameBytes)
        std::abort();
    return 0;
}
