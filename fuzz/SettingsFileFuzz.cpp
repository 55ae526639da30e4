// Any bytes as Game.ini: the settings read from it are inside their ranges,
// and written back and read again they give the same settings.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "FuzzFiles.h"
#include "app/System.h"
#include "audio/SoundConstants.h"
#include "data/CLoadFile.h"

namespace {

// The bytes carried from the file back into it; the others are written from
// what was derived.
SettingsBytes Carried(const SettingsBytes& b) {
    SettingsBytes c = b;
    // Only the copy is zeroed. These four can come back from a rewrite with another raw value
    // though the setting is the same, so comparing them raw could abort on a sound round trip.
    c.vsync = c.timerMode = c.frameSkip = c.textStyle = 0;
    return c;
}

// Compares the carried bytes first, then the values the program runs on, so a change in one of the
// four masked bytes still counts when it alters a derived value compared here.
bool SameSettings(const System& a, const System& b) {
    const SettingsBytes carriedA = Carried(a.settingsBytes), carriedB = Carried(b.settingsBytes);
    return std::memcmp(&carriedA, &carriedB, sizeof carriedA) == 0 &&
           std::memcmp(a.input.padButtonMap, b.input.padButtonMap, sizeof a.input.padButtonMap) ==
               0 &&
           std::memcmp(a.metrics.optionValues, b.metrics.optionValues,
                       sizeof a.metrics.optionValues) == 0 &&
           a.metrics.vsyncOn == b.metrics.vsyncOn && a.metrics.timerMode == b.metrics.timerMode &&
           a.metrics.framePattern == b.metrics.framePattern &&
           a.runtime.frameSkip == b.runtime.frameSkip &&
           a.runtime.soundMode == b.runtime.soundMode &&
           a.runtime.bgmVolume == b.runtime.bgmVolume && a.runtime.seVolume == b.runtime.seVolume;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzzfiles::Folder folder;
    fuzzfiles::Messages messages;
    // A new System for each input, so no setting left from an earlier one can stand in for a value
    // this read did not set.
    const auto read = std::make_unique<System>();
    if (!CLoadFile(read.get(), nullptr).ReadSettingsFile(folder.Write("Game.ini", data, size)))
        std::abort();
    if (!messages.held.Messages().empty()) std::abort();
    const ScreenMetrics& m = read->metrics;
    const RuntimeState& r = read->runtime;
    // Both ends are allowed: timer mode 3 passes, 4 aborts.
    if (m.timerMode < 0 || m.timerMode > 3 || m.framePattern < 0 || m.framePattern > 2)
        std::abort();
    if (r.soundMode != kSoundOff && r.soundMode != kSoundOgg) std::abort();
    if (r.bgmVolume < 0 || r.bgmVolume > 10000 || r.seVolume < 0 || r.seVolume > 10000)
        std::abort();

    // A second name keeps the input file as it was; ProgramPath ends in a backslash, so the name
    // is simply appended.
    const std::u16string again = folder.ProgramPath() + u"again.ini";
    if (!CLoadFile(read.get(), nullptr).WriteSettingsFile(again)) std::abort();
    // Starts without the first read's values, so a match has to come through the written file.
    const auto reread = std::make_unique<System>();
    CLoadFile(reread.get(), nullptr).ReadSettingsFile(again);
    if (!SameSettings(*read, *reread)) std::abort();
    return 0;
}
