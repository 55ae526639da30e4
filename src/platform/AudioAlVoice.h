// OpenAL source standing for one source voice.
#pragma once
#include <AL/al.h>

#include <deque>
#include <mutex>
#include <vector>

#include "platform/Audio.h"

namespace plat {

class AlVoice final : public AudioVoice {
  public:
    AlVoice(ALuint source, ALenum format, const WaveFormat& wf);
    ~AlVoice() override;
    bool SubmitSourceBuffer(const AudioBuffer& buffer) override;
    void Start() override;
    void Stop() override;
    void FlushSourceBuffers() override;
    uint32_t BuffersQueued() override;
    void SetVolume(float volume) override;
    float GetVolume() override;

  private:
    // Takes back the buffers that have played out. Lock held.
    void Reclaim();
    ALint State() const;

    std::mutex lock_;
    ALuint source_;
    ALenum format_;
    WaveFormat wf_;
    bool started_ = false;       // Start given and no Stop since
    std::deque<ALuint> queued_;  // in play order
    std::vector<ALuint> spare_;
    std::vector<ALuint> all_;
};

}  // namespace plat
