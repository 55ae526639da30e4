/*
 * Decodes Ogg music into 16-bit samples, one stream half at a time, and jumps back to the loop
 * start when the loop end is reached. All playing state sits in the shared oggTracks entry, not in
 * the object, so a temporary object can carry on where the last one stopped. Opening, filling and
 * closing hold the track's lock, which keeps the stream thread and the loader off the same
 * decoder.
 */
#include "audio/COggVStm.h"

#include <cstdio>

#include "app/Game.h"
#include "audio/LoopRange.h"
#include "audio/OggTrack.h"
#include "audio/SoundConstants.h"
#include "audio/TrackLock.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/WStr.h"

namespace {
constexpr int kLittleEndian = 0;
constexpr int kWordBytes = 2;
constexpr int kSigned = 1;

// A request of zero or less gives 0, which the fill loops read as "nothing more": this is how a
// full half ends them.
long ReadInto(OggTrack& tr, uint8_t* at, int want) {
    if (want <= 0) return 0;
    return ov_read(&tr.vorbisFile, reinterpret_cast<char*>(at), want, kLittleEndian, kWordBytes,
                   kSigned, &tr.currentSection);
}
}  // namespace

COggVStm::COggVStm() : system(theGame->system) {}

bool COggVStm::Open(std::u16string_view path, int t) {
    std::lock_guard<std::mutex> g(TrackLock(t));
    OggTrack& tr = oggTracks[t];
    tr.file = plat::OpenRead(path);
    if (!tr.file) {
        plat::ErrorText("Open Error : " + wstr::ToUtf8(plat::DisplayPath(path)));
        return false;
    }
    // Set before ov_open and undone if that fails. The later checks leave it set, so Close still
    // releases the decoder and its file.
    tr.isOpen = 1;
    if (ov_open(tr.file, &tr.vorbisFile, nullptr, 0) < 0) {
        plat::ErrorText("Input does not appear to be an Ogg bitstream.\n");
        // A failed ov_open leaves the file with the caller, so it is closed here.
        std::fclose(tr.file);
        tr.file = nullptr;
        tr.isOpen = 0;
        return false;
    }
    tr.trackInfo = ov_info(&tr.vorbisFile, -1);
    if (!tr.trackInfo) {
        plat::ErrorText("Get Info Error\n");
        return false;
    }
    // The voice plays 44,100 Hz stereo only; anything else would play wrongly.
    if (tr.trackInfo->channels != kMusicChannels || tr.trackInfo->rate != kMusicRate) {
        plat::ErrorText("Not 44100 Hz stereo : " + wstr::ToUtf8(plat::DisplayPath(path)) + "\n");
        return false;
    }
    const ogg_int64_t total = ov_pcm_total(&tr.vorbisFile, -1);
    // ov_pcm_total gives a negative code on error, which is stored as 0 frames.
    tr.totalFrames = total > 0 ? total : 0;
    tr.loopHit = 0;
    tr.posInLoop = 0;
    tr.loopBase = 0;
    return true;
}

void COggVStm::FillHalf(int n, int t, uint8_t* half) {
    std::lock_guard<std::mutex> g(TrackLock(t));
    OggTrack& tr = oggTracks[t];
    const LoopRange loop =
        EffectiveLoop(system->runtime.loopStart[t], system->runtime.loopLength[t], tr.totalFrames);
    tr.fillRequest = n;
    tr.bytesThisFill = 0;
    for (;;) {
        const long read = ReadInto(tr, half + tr.bytesThisFill, tr.fillRequest - tr.bytesThisFill);
        tr.lastRead = static_cast<int>(read);
        if (read <= 0) break;
        tr.bytesThisFill += static_cast<int>(read);
        // posInLoop counts from loopBase, which is 0 on the first pass and the loop start
        // afterwards. With an end at byte 20000 and a base of 4000, later passes stop after 16000
        // bytes.
        if (tr.posInLoop + tr.bytesThisFill >= loop.EndBytes() - tr.loopBase) {
            tr.loopHit = 1;
            break;
        }
    }
    tr.posInLoop += tr.bytesThisFill;
    if (tr.loopHit == 0) return;

    // The read that crossed the loop end stays whole; the loop start follows it.
    ov_pcm_seek(&tr.vorbisFile, loop.start);
    tr.posInLoop = 0;
    // From here fillRequest is only the rest of the half: with 100 bytes asked and 60 decoded, 40
    // remain, and sum counts up to them.
    tr.fillRequest -= tr.bytesThisFill;
    int sum = 0;
    for (bool first = true;;) {
        const long read = ReadInto(tr, half + tr.bytesThisFill, tr.fillRequest - sum);
        tr.lastRead = static_cast<int>(read);
        if (read > 0) {
            tr.bytesThisFill += static_cast<int>(read);
            sum += static_cast<int>(read);
        }
        // The first read after the seek never ends the loop, whatever it returned; it only clears
        // the loop mark.
        if (first) {
            first = false;
            tr.loopHit = 0;
            continue;
        }
        if (read <= 0) break;
    }
    tr.fillRequest = n;
    tr.loopBase = loop.start * kFrameBytes;
    // Base and position now both count from the loop start, ready for the next fill's end test.
    tr.posInLoop = sum;
}

void COggVStm::Close(int t) {
    std::lock_guard<std::mutex> g(TrackLock(t));
    OggTrack& tr = oggTracks[t];
    // Makes a second Close, or one on a track that was never opened, do nothing.
    if (tr.isOpen != 1) return;
    ov_clear(&tr.vorbisFile);  // closes the file too
    tr.file = nullptr;
    tr.isOpen = 0;
}

void COggVStm::ClearOpenFlag(int t) {
    oggTracks[t].isOpen = 0;
}
