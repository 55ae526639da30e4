// Any bytes as a music track and its loop file: the first byte is the loop
// file's length, its bytes follow, the rest is the Ogg file. An opened track
// is fed for a few stream halves, looping where its loop file says, and closed.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "FuzzFiles.h"
#include "app/System.h"
#include "audio/CLoadSnd.h"
#include "audio/COggVStm.h"
#include "audio/SoundConstants.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzzfiles::Folder folder;
    static const auto sys = [] {
        auto s = std::make_unique<System>();
        s->runtime.soundMode = kSoundOgg;
        return s;
    }();
    static std::vector<uint8_t> half(kHalfBytes);
    if (size == 0) return 0;
    const size_t loopBytes = data[0] < size - 1 ? data[0] : size - 1;
    folder.Write("track.ogg.sli", data + 1, loopBytes);
    const std::u16string path =
        folder.Write("track.ogg", data + 1 + loopBytes, size - 1 - loopBytes);
    constexpr int kTrack = 1;
    fuzzfiles::Messages messages;
    if (CLoadSnd(nullptr, sys.get()).OpenBgmTrack(path, kSoundOgg, kTrack)) {
        if (messages.Boxes() != 0) std::abort();
        COggVStm stream(sys.get());
        for (int i = 0; i < 4; ++i) stream.FillHalf(kHalfBytes, kTrack, half.data());
    }
    COggVStm(sys.get()).Close(kTrack);
    return 0;
}
