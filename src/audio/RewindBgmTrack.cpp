/*
 * Puts one music track back to its first frame while holding that track's lock, in the way the
 * current sound mode needs; in other modes it changes nothing. The Ogg branch clears the stream
 * counters together with the decoder's position.
 */
#include "audio/RewindBgmTrack.h"

#include "app/Game.h"
#include "audio/LoopRange.h"
#include "audio/OggTrack.h"
#include "audio/SoundConstants.h"
#include "audio/TrackLock.h"
#include "audio/WaveTrack.h"

void RewindBgmTrack(int t) {
    RewindBgmTrack(*theGame->system, t);
}

void RewindBgmTrack(System& sys, int t) {
    std::lock_guard<std::mutex> g(TrackLock(t));
    const int mode = sys.runtime.soundMode;
    if (mode == kSoundOgg) {
        OggTrack& tr = oggTracks[t];
        if (tr.isOpen != 1) return;
        tr.bytesThisFill = 0;
        tr.lastRead = 0;
        tr.loopHit = 0;
        tr.posInLoop = 0;
        tr.loopBase = 0;
        ov_pcm_seek(&tr.vorbisFile, 0);
    } else if (mode == kSoundWave) {
        WaveTrack& track = waveTracks[t];
        track.Rewind();
        const LoopRange loop = EffectiveLoop(sys.runtime.loopStart[t], sys.runtime.loopLength[t],
                                             track.dataBytes / kFrameBytes);
        // Must follow Rewind, which resets the size to the whole chunk. Playing stops counting at
        // the loop's end: start 100 and length 200 leave 1200 bytes.
        track.dataChunk.size = static_cast<uint32_t>(loop.EndBytes());
    }
}
