// The sound list, the 64 music tracks with their loop files and the 32 sound effects.
#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>

#include "Bytes.h"
#include "Generate.h"
#include "Music.h"
#include "OggWriter.h"
#include "Text.h"
#include "TextTables.h"

namespace datagen {

namespace {

// Jobs 0 to 63 are tracks and 64 to 95 effects, the same order as the sound list.
constexpr int kTracks = 64;
constexpr int kEffects = 32;
constexpr float kMusicQuality = 0.2f;
constexpr float kEffectQuality = 0.3f;
constexpr int kWorkers = 4;

// Track 7 becomes ogg\bgm_0007.ogg. The list and the written file both take their name from here,
// so they agree.
std::u16string TrackName(int t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "ogg\\bgm_%04d.ogg", t);
    return Utf16(buf);
}

std::u16string EffectName(int n) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "ogg\\se_%05d.ogg", n);
    return Utf16(buf);
}

// UTF-16LE with a byte-order mark, read in text mode: the loop start, a blank line, the length.
std::vector<uint8_t> LoopFile(int start, int length) {
    std::vector<uint8_t> bytes;
    AppendUnits(bytes, u"\uFEFF");
    AppendUnits(bytes, Utf16("LoopStart=" + std::to_string(start) +
                             "\r\n\r\nLoopLength=" + std::to_string(length) + "\r\n"));
    return bytes;
}

}  // namespace

void WriteSounds(const RunPaths& p) {
    std::vector<std::u16string> list;
    for (int t = 0; t < kTracks; ++t) list.push_back(TrackName(t));
    for (int n = 0; n < kEffects; ++n) list.push_back(EffectName(n));
    WriteFile(DataPath(p.data, u"ogg\\ogg_0000.txt"), FileListFile(list, "sound list"));

    // Encoding is the slow part of a run: share the jobs among a few threads.
    std::atomic<int> next{0};
    // Guards failure while the workers run; after the joins it is read without the lock.
    std::mutex failMutex;
    std::string failure;
    auto work = [&] {
        // The atomic increment hands each job number to one worker. A worker stops once its number
        // reaches 96.
        for (int job; (job = next++) < kTracks + kEffects;) {
            // Caught inside the loop, since an exception leaving a thread function would end the
            // program. The worker goes on with the next job, and a later failure replaces an
            // earlier message.
            try {
                if (job < kTracks) {
                    char src[32];
                    std::snprintf(src, sizeof src, "%02d.txt", job);
                    const auto tune = p.world / "music" / src;
                    // Track 0 is silent even if 00.txt exists, and so is a track without a tune
                    // file.
                    const Track track = job != 0 && std::filesystem::exists(tune) ? RenderTune(tune)
                                                                                  : SilentTrack();
                    const auto path = DataPath(p.data, TrackName(job));
                    WriteFile(path, EncodeOgg(track.mix, kMusicQuality));
                    // The loop file keeps the full sound name and adds to it, ending in .ogg.sli.
                    WriteFile(path.string() + ".sli", LoopFile(track.loopStart, track.loopLength));
                } else {
                    const int n = job - kTracks;
                    WriteFile(DataPath(p.data, EffectName(n)),
                              EncodeOgg(RenderEffect(n), kEffectQuality));
                }
            } catch (const std::exception& e) {
                std::lock_guard<std::mutex> lock(failMutex);
                failure = e.what();
            }
        }
    };
    std::vector<std::thread> workers;
    for (int i = 0; i < kWorkers; ++i) workers.emplace_back(work);
    // The workers use this function's locals by reference, so all must finish before it returns or
    // throws.
    for (auto& w : workers) w.join();
    if (!failure.empty()) throw DataError(failure);
}

}  // namespace datagen
