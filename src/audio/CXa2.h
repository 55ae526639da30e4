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
#include "platform/AudioMemory.h"

namespace plat {
class HeldMessages;
}

// One effect read from its file, not yet on a voice. Reading touches no voice
// nor anything shared, so effects can be read on several threads at once.
struct SeRead {
    bool opened = false;  // the file was opened (WAVE effects make their voice from it)
    bool ok = false;      // and read whole
    plat::WaveFormat format;
    std::unique_ptr<uint8_t[]> data;
    uint32_t bytes = 0;
    uint32_t playLength = 0;
    uint32_t flags = 0;
};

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

    // The effect load of each sound mode: the file read, then effect n's voice.
    bool LoadSeWave(std::u16string_view path, int n);
    bool LoadSeOgg(std::u16string_view path, int n);
    // The load in two halves. ReadSe may run on any thread; it gives its messages
    // as LoadSe* would and is false when the load fails at the file. AttachSe, on
    // the main thread, makes effect n's voice and queues what was read, showing
    // `held` (the read's messages) where the whole load would have shown them;
    // the result is the whole load's.
    static bool ReadSe(std::u16string_view path, int mode, SeRead& out);
    bool AttachSe(int n, int mode, SeRead& read, plat::HeldMessages& held);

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
    // An effect's data, held only while its voice has no copy of its own.
    std::unique_ptr<uint8_t[]> seData[kSeCount];
    plat::AudioBuffer seBuffers[kSeCount];
    // Each track's halves; silent until the track first plays.
    plat::SilentBytes streamData[kMusicTrackCount];
    plat::AudioBuffer streamBuffers[kMusicTrackCount];

  private:
    bool SoundOn() const { return system && SoundIsOn(*system); }
};

// The music stream thread.
void BgmStreamThread(CXa2* sound);
