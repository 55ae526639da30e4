// The sound output of the program: an engine, its master output, source voices
// and the buffers queued on them. Built on OpenAL Soft with the behaviour the
// sound code relies on: a stopped voice keeps its position, a flush drops every
// queued buffer, the queued count includes the buffer playing, and a started
// voice that has run dry plays the next buffer submitted at once.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace plat {

// PCM format of a voice, as in a WAVE file's fmt chunk.
struct WaveFormat {
    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
};
constexpr uint16_t kWaveFormatPcm = 1;

constexpr uint32_t kBufferEndOfStream = 0x40;

// One buffer submitted to a voice. The data is copied at submit time, or once
// for all when a voice keeps the buffer.
struct AudioBuffer {
    uint32_t flags = 0;  // 0 or kBufferEndOfStream
    uint32_t audioBytes = 0;
    const uint8_t* audioData = nullptr;
    uint32_t playBegin = 0;   // frames
    uint32_t playLength = 0;  // frames; 0 plays every byte
    uint32_t loopBegin = 0;
    uint32_t loopLength = 0;
    uint32_t loopCount = 0;
    void* context = nullptr;
    // Set by AudioVoice::KeepSourceBuffer: names the voice's own copy of the
    // data (unique in the process), which submissions queue in place of
    // audioData. 0 for a plain buffer.
    uint32_t keptCopy = 0;
};

class AudioVoice {
  public:
    virtual ~AudioVoice() = default;
    // A kept buffer (see KeepSourceBuffer) queues the copy its voice kept; it
    // must go to that voice with the fields it was kept with.
    virtual bool SubmitSourceBuffer(const AudioBuffer& buffer) = 0;
    // Submits the buffer as SubmitSourceBuffer does and, where the voice can,
    // keeps its copy of the data for later submissions: the buffer's keptCopy
    // is then set and its audioData cleared, so the caller may free the data.
    // A voice keeps one copy: keeping another lets the last one go once it is
    // off the queue. A voice that cannot keep data leaves the buffer as it was.
    virtual bool KeepSourceBuffer(AudioBuffer& buffer) { return SubmitSourceBuffer(buffer); }
    virtual void Start() = 0;
    virtual void Stop() = 0;  // keeps the position
    virtual void FlushSourceBuffers() = 0;
    virtual uint32_t BuffersQueued() = 0;  // the playing one included
    virtual void SetVolume(float volume) = 0;
    virtual float GetVolume() = 0;
};

class AudioMaster {
  public:
    virtual ~AudioMaster() = default;
    virtual void SetVolume(float volume) = 0;
    virtual float GetVolume() = 0;
};

class AudioEngine {
  public:
    virtual ~AudioEngine() = default;
    // The output; nullptr when it cannot be made. One per engine.
    virtual std::unique_ptr<AudioMaster> CreateMasteringVoice() = 0;
    // nullptr for a format the output cannot take, or without a master.
    virtual std::unique_ptr<AudioVoice> CreateSourceVoice(const WaveFormat& format) = 0;
    // Loopback engines only: mixes this many frames of interleaved float
    // stereo at the output rate. False on a real device.
    virtual bool Render(float* out, int frames) = 0;
};

// How CreateAudioEngine finds its device. Tests pick the loopback device (mixes
// on demand into memory) or simulate a missing device or a failing output.
enum class AudioDevice { Default, Loopback, Missing, OutputFails };
void SetAudioDevice(AudioDevice device);

constexpr int kLoopbackRate = 44100;

// nullptr when no device can be opened.
std::unique_ptr<AudioEngine> CreateAudioEngine();

}  // namespace plat
