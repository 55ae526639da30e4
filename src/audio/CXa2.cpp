/*
 * Owns the audio engine, its voices and the music thread, and controls effects and volumes. Init
 * must come first, then CreateBgmVoice, then StartStreamThread, because the thread uses the music
 * voice and buffers at once. Release takes them down in the opposite direction, starting with the
 * thread. Playing and volume calls do nothing while sound is off or the voice is missing.
 */
#include "audio/CXa2.h"

#include <system_error>

#include "audio/COggVStm.h"
#include "audio/WaveTrack.h"

CXa2::CXa2() = default;

CXa2::~CXa2() {
    // A thread still running at destruction must not outlive the voices.
    if (streamThread.joinable()) {
        if (system) system->runtime.streamStop = 1;
        streamThread.join();
    }
}

bool CXa2::Init() {
    engine = plat::CreateAudioEngine();
    if (!engine) {
        system->runtime.audioFailed = 1;
        return true;
    }
    masterVoice = engine->CreateMasteringVoice();
    return masterVoice != nullptr;
}

void CXa2::PlaySe(int n) {
    if (!SoundOn() || !seVoices[n]) return;
    plat::AudioVoice& v = *seVoices[n];
    v.Stop();
    // Dropping what is still queued makes the effect restart from its beginning instead of
    // following its own remainder.
    v.FlushSourceBuffers();
    v.SubmitSourceBuffer(seBuffers[n]);
    v.Start();
}

void CXa2::StopSe(int n) {
    if (!SoundOn() || !seVoices[n]) return;
    seVoices[n]->Stop();
}

void CXa2::RetriggerSe0() {
    if (!SoundOn() || !seVoices[0]) return;
    seVoices[0]->Stop();
    seVoices[0]->Start();
}

void CXa2::RearmIdleSe() {
    if (!SoundOn()) return;
    for (int n = 0; n < kSeCount; ++n) {
        // A queued buffer means the effect is playing or already armed, so it must not be
        // disturbed.
        if (!seVoices[n] || seVoices[n]->BuffersQueued() != 0) continue;
        seVoices[n]->Stop();
        seVoices[n]->FlushSourceBuffers();
        seVoices[n]->SubmitSourceBuffer(seBuffers[n]);
    }
}

void CXa2::ApplyBgmVolume() {
    if (!SoundOn() || !bgmVoice) return;
    bgmVoice->SetVolume(static_cast<float>(system->runtime.bgmVolume) * kVolumeScale);
}

void CXa2::ApplySeVolume() {
    if (!SoundOn()) return;
    const float v = static_cast<float>(system->runtime.seVolume) * kVolumeScale;
    for (auto& voice : seVoices)
        if (voice) voice->SetVolume(v);
}

// Leaves the stored bgmVolume alone, so the next ApplyBgmVolume goes back to the setting.
void CXa2::SetBgmVolumeRaw(int value) {
    if (!SoundOn() || !bgmVoice) return;
    bgmVoice->SetVolume(static_cast<float>(value) * kVolumeScale);
}

bool CXa2::CreateBgmVoice() {
    if (!engine) return false;
    bgmVoice = engine->CreateSourceVoice(MusicFormat());
    if (!bgmVoice) return false;
    // One block per track holds all its halves; the stream thread finds a half at its index times
    // halfBytes.
    for (auto& data : streamData)
        data = plat::MakeSilentBytes(size_t(kStreamBufferHalves) * halfBytes);
    bgmVoice->SetVolume(static_cast<float>(system->runtime.bgmVolume) * kVolumeScale);
    return true;
}

bool CXa2::StartStreamThread() {
    try {
        streamThread = std::thread(BgmStreamThread, this);
    } catch (const std::system_error&) {
        return false;
    }
    streamThreadId = streamThread.get_id();
    return true;
}

void CXa2::Release() {
    // The thread reads bgmVoice and streamData without a check, so it must have ended before they
    // are freed.
    if (system) system->runtime.streamStop = 1;
    if (streamThread.joinable()) streamThread.join();
    for (int n = kSeCount - 1; n >= 0; --n) {
        // The voice goes before its data, since its queued buffer may still point there.
        seVoices[n].reset();
        seData[n].reset();
    }
    bgmVoice.reset();
    for (int t = kMusicTrackCount - 1; t >= 0; --t) streamData[t].reset();
    masterVoice.reset();
    engine.reset();
    streamThreadId = std::thread::id();
}

void CXa2::CloseAllTracks() {
    if (!system) return;
    if (system->runtime.soundMode == kSoundOgg) {
        COggVStm stm(system);
        for (int t = 0; t < kMusicTrackCount; ++t) stm.Close(t);
    } else if (system->runtime.soundMode == kSoundWave) {
        for (auto& track : waveTracks) track.Close();
    }
}

// Clears flags without closing files, so it belongs before the first open: Close would skip a
// track whose flag was cleared.
void CXa2::MarkTracksClosed() {
    COggVStm stm(system);
    for (int t = 0; t < kMusicTrackCount; ++t) stm.ClearOpenFlag(t);
}
