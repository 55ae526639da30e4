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
    bool KeepSourceBuffer(AudioBuffer& buffer) override;
    void Start() override;
    void Stop() override;
    void FlushSourceBuffers() override;
    uint32_t BuffersQueued() override;
    void SetVolume(float volume) override;
    float GetVolume() override;

  private:
    // The fields a kept buffer was kept with, which its submissions repeat.
    struct KeptAs {
        uint32_t copy = 0;  // the buffers' keptCopy
        uint32_t audioBytes = 0;
        uint32_t playBegin = 0;
        uint32_t playLength = 0;
    };
    // Lock held for all of these.
    bool SubmitLocked(const AudioBuffer& buffer);
    // A buffer holding the play range of the data; 0 when it cannot be made.
    ALuint Filled(const AudioBuffer& buffer);
    bool Queue(ALuint b);
    // Takes back the buffers that have played out.
    void Reclaim();
    // A buffer taken off the queue becomes free to refill, unless it is the
    // kept one or is queued again further on.
    void Unqueued(ALuint b);
    ALint State() const;

    std::mutex lock_;
    ALuint source_;
    ALenum format_;
    WaveFormat wf_;
    bool started_ = false;       // Start given and no Stop since
    std::deque<ALuint> queued_;  // in play order
    std::vector<ALuint> spare_;
    std::vector<ALuint> all_;
    ALuint kept_ = 0;  // holds the kept copy; 0 when none is kept
    KeptAs keptAs_;
};

}  // namespace plat
