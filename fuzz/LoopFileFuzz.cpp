// Any bytes as a music track's loop file: the read succeeds without a message
// and the loop it gives lies inside any track length.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "FuzzFiles.h"
#include "app/System.h"
#include "audio/CLoadSnd.h"
#include "audio/LoopRange.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzzfiles::Folder folder;
    static const auto sys = std::make_unique<System>();
    const std::u16string path = folder.Write("track.ogg.sli", data, size);
    fuzzfiles::Messages messages;
    if (!CLoadSnd(nullptr, sys.get()).ReadLoopInfo(path, 0)) std::abort();
    if (!messages.held.Messages().empty()) std::abort();
    for (const int64_t frames : {int64_t{0}, int64_t{1}, int64_t{44100}, int64_t{1} << 40}) {
        const LoopRange loop =
            EffectiveLoop(sys->runtime.loopStart[0], sys->runtime.loopLength[0], frames);
        if (loop.start < 0 || loop.length < 0 || loop.start + loop.length > frames) std::abort();
    }
    return 0;
}
