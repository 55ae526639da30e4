// The sound engine: the output, 32 effect voices each holding one preloaded
// effect, the music voice and the music stream thread that feeds it.
#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <thread>

#include "app/System.h"
#include "audio/SoundConstants.h"
#include "platform/Audio.h"

class CXa2 {
  public:
    CXa2();
    virtual ~CXa2();
    CXa2(const CXa2&) = delete;
    CXa2& operator=(const CXa2&) = delete;

    void AttachSystem(System* sys) { system = sys; }
    // True on success and when there is no engine (audioFailed set, silent
    // game); false when the output cannot be made.
    bool Init();

    void PlaySe(int n);
    void StopSe(int n);
    void RetriggerSe0();
    // Every frame: idle effect voices get their buffer back, not started.
    void RearmIdleSe();
    void ApplyBgmVolume();
    void ApplySeVolume();
    void SetBgmVolumeRaw(int value);

    // The two halves of the effect load.
    bool LoadSeWave(std::u16string_view path, int n);
    bool LoadSeOgg(std::u16string_view path, int n);

    bool CreateBgmVoice();
    bool StartStreamThread();
    // The stream thread's body; returns once streamStop is seen.
    void StreamLoop();
    // WAVE music: n bytes of track t into half, looping at the loop points.
    void ReadWaveLooped(int n, int t, uint8_t* half);

    // Stops and joins the stream thread, then frees voices, buffers, engine.
    void Release();
    // Every open music track closed (shutdown).
    void CloseAllTracks();
    // All 64 music track slots marked closed (start-up).
    void MarkTracksClosed();

    System* system = nullptr;
    std::unique_ptr<plat::AudioEngine> engine;
    std::unique_ptr<plat::AudioMaster> masterVoice;
    std::unique_ptr<plat::AudioVoice> seVoices[kSeCount];
    std::unique_ptr<plat::AudioVoice> bgmVoice;
    std::thread streamThread;
    std::thread::id streamThreadId;
    int halfBytes = kHalfBytes;
    std::unique_ptr<uint8_t[]> seData[kSeCount];
    plat::AudioBuffer seBuffers[kSeCount];
    std::unique_ptr<uint8_t[]> streamData[kMusicTrackCount];
    plat::AudioBuffer streamBuffers[kMusicTrackCount];

  private:
    bool SoundOn() const { return system && SoundIsOn(*system); }
};

// The music stream thread.
void BgmStreamThread(CXa2* sound);
