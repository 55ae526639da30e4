// The music stream thread: every 100 ms it keeps two halves of the current
// track queued on the music voice.
#include "audio/COggVStm.h"
#include "audio/CXa2.h"
#include "audio/LoopRange.h"
#include "audio/TrackLock.h"
#include "audio/WaveTrack.h"
#include "platform/Clock.h"

void BgmStreamThread(CXa2* sound) {
    sound->StreamLoop();
}

// Runs until streamStop is set. The voice, buffers and system must exist before it starts, as none
// is checked here.
void CXa2::StreamLoop() {
    int halfIndex[kMusicTrackCount] = {};
    int lastFedTrack = 0;
    int voicePlaying = 0;
    RuntimeState& rt = system->runtime;
    plat::Clock& clock = plat::GetClock();
    for (;;) {
        // The unsigned difference below stays right when the counter wraps: from 4294967290 to 94
        // is 100 ms.
        const uint32_t t0 = clock.Ms();
        // Read once per cycle, so a track change during a fill takes effect in the next cycle.
        const int c = rt.currentBgm;
        uint32_t queued = bgmVoice->BuffersQueued();
        // Ran dry during a stall: refill and start again below.
        if (queued == 0 && voicePlaying == 1) voicePlaying = 0;
        if (queued < kHalvesQueued) {
            // Track 0 means no music: nothing new is queued, and what is queued plays out.
            if (c == 0) {
                voicePlaying = 0;
            } else {
                for (;;) {
                    // Inactive window: the queued halves play out.
                    if (rt.appActive == 0) {
                        voicePlaying = 0;
                        break;
                    }
                    // Stepping on before writing picks the half queued longest ago, which has
                    // finished playing, since fewer than kHalvesQueued are waiting.
                    halfIndex[c] = (halfIndex[c] + 1) % kHalvesQueued;
                    uint8_t* half = streamData[c].get() + halfIndex[c] * halfBytes;
                    if (rt.soundMode == kSoundOgg)
                        COggVStm(system).FillHalf(halfBytes, c, half);
                    else
                        ReadWaveLooped(halfBytes, c, half);
                    plat::AudioBuffer& b = streamBuffers[c];
                    b = plat::AudioBuffer{};
                    b.audioBytes = static_cast<uint32_t>(halfBytes);
                    b.audioData = half;
                    b.playLength = static_cast<uint32_t>(halfBytes / kFrameBytes);
                    bgmVoice->SubmitSourceBuffer(b);
                    ++queued;
                    if (c != lastFedTrack) {
                        // New music: drop the old track's halves.
                        bgmVoice->Stop();
                        // The flush also drops b, submitted just above, so it is queued again. The
                        // local count still includes the dropped halves: with one old half left it
                        // reaches two, and the next cycle adds the new track's second half.
                        bgmVoice->FlushSourceBuffers();
                        bgmVoice->SubmitSourceBuffer(b);
                        bgmVoice->Start();
                    }
                    if (voicePlaying == 0) {
                        bgmVoice->Start();
                        voicePlaying = 1;
                    }
                    lastFedTrack = c;
                    if (queued >= kHalvesQueued) break;
                }
            }
        }
        // Sleeping in 1 ms steps keeps the same cycle without holding a core busy.
        while (clock.Ms() - t0 < kStreamCycleMs) clock.SleepMs(1);
        clock.SleepMs(0);
        // Checked once per cycle, after the wait, so a join can take about a whole cycle.
        if (rt.streamStop != 0) return;
    }
}

void CXa2::ReadWaveLooped(int n, int t, uint8_t* half) {
    std::lock_guard<std::mutex> g(TrackLock(t));
    WaveTrack& track = waveTracks[t];
    const LoopRange loop = EffectiveLoop(
        system->runtime.loopStart[t], system->runtime.loopLength[t], track.dataBytes / kFrameBytes);
    uint32_t wanted = static_cast<uint32_t>(n);
    uint8_t* out = half;
    while (wanted > 0) {
        // Size 0 means the current pass is used up: go back to the loop start and allow one loop's
        // bytes. With data at offset 44, a start of 1000 frames and 4 bytes per frame, the seek
        // goes to 4044.
        if (track.dataChunk.size == 0) {
            const int64_t at = track.dataChunk.dataOffset + loop.start * kFrameBytes;
            if (track.Seek(static_cast<long>(at)) < 0) return;
            track.dataChunk.size = static_cast<uint32_t>(loop.length * kFrameBytes);
            // An empty loop would otherwise keep this loop turning forever.
            if (track.dataChunk.size == 0) return;
        }
        uint32_t got = 0;
        // A read that brings nothing must end the fill too, because wanted would never shrink.
        if (track.ReadBytes(wanted, out, &got) < 0 || got == 0) return;
        out += got;
        wanted -= got;
    }
}
