/*
 * Plays the sound of one voice through an OpenAL source fed by a queue of buffers. A submission
 * first takes back the buffers that have played out, then copies its data into a spare or new
 * buffer, queues it and sets a started but idle source playing. Buffers pass between queued_ and
 * spare_, all_ remembers them for deletion, and kept_ holds one filled for repeat submissions that
 * bring no data. The lock covers the queue operations, so that calls from several threads do not
 * mix.
 */
#include "platform/AudioAlVoice.h"

#include <AL/alext.h>

#include <algorithm>
#include <atomic>

namespace plat {

AlVoice::AlVoice(ALuint source, ALenum format, const WaveFormat& wf)
    : source_(source), format_(format), wf_(wf) {
    // Stereo goes straight to the two outputs, as the game's mix expects.
    if (wf.channels == 2) alSourcei(source_, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
    // Placed at the listener's own position, a mono voice plays centred.
    alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source_, AL_POSITION, 0.f, 0.f, 0.f);
}

AlVoice::~AlVoice() {
    alSourceStop(source_);
    // OpenAL refuses to delete a buffer still attached to a source, so the queue is detached
    // before the buffers go.
    alSourcei(source_, AL_BUFFER, 0);
    alDeleteSources(1, &source_);
    if (!all_.empty()) alDeleteBuffers(static_cast<ALsizei>(all_.size()), all_.data());
}

ALint AlVoice::State() const {
    ALint state = AL_INITIAL;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    return state;
}

void AlVoice::Reclaim() {
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0) {
        ALuint b = 0;
        alSourceUnqueueBuffers(source_, 1, &b);
        // Popped first, so that Unqueued sees only the later entries. With 5, 5 queued and 5 no
        // longer kept, the first pass leaves it alone and the second makes it spare.
        if (!queued_.empty()) queued_.pop_front();
        Unqueued(b);
    }
}

void AlVoice::Unqueued(ALuint b) {
    auto holds = [b](const auto& list) {
        return std::find(list.begin(), list.end(), b) != list.end();
    };
    if (b == kept_ || holds(queued_) || holds(spare_)) return;
    spare_.push_back(b);
}

ALuint AlVoice::Filled(const AudioBuffer& buffer) {
    const uint64_t block = wf_.blockAlign ? wf_.blockAlign : 1;
    // Worked in 64 bits so that the range check cannot overflow. With blockAlign 4, playBegin 100
    // and playLength 50, the range starts at byte 400, takes 200 bytes and needs audioBytes of at
    // least 600.
    uint64_t begin = uint64_t{buffer.playBegin} * block;
    uint64_t bytes = buffer.playLength ? uint64_t{buffer.playLength} * block : buffer.audioBytes;
    if (!buffer.audioData || begin + bytes > buffer.audioBytes || bytes == 0) return 0;
    alGetError();
    ALuint b = 0;
    if (spare_.empty()) {
        alGenBuffers(1, &b);
        if (alGetError() != AL_NO_ERROR) return 0;
        // Recorded before it is filled, so that the destructor deletes it even when filling fails.
        all_.push_back(b);
    } else {
        b = spare_.back();
        spare_.pop_back();
    }
    alBufferData(b, format_, buffer.audioData + begin, static_cast<ALsizei>(bytes),
                 static_cast<ALsizei>(wf_.samplesPerSec));
    if (alGetError() != AL_NO_ERROR) {
        spare_.push_back(b);
        return 0;
    }
    return b;
}

bool AlVoice::Queue(ALuint b) {
    alGetError();
    alSourceQueueBuffers(source_, 1, &b);
    if (alGetError() != AL_NO_ERROR) return false;
    queued_.push_back(b);
    // A started voice that ran dry plays what comes next.
    if (started_ && State() != AL_PLAYING) alSourcePlay(source_);
    return true;
}

bool AlVoice::SubmitLocked(const AudioBuffer& buffer) {
    // Playing a stopped source starts at the head of its queue, so buffers already heard must be
    // off it before Queue restarts it.
    Reclaim();
    if (buffer.keptCopy != 0) {
        const bool same = kept_ != 0 && buffer.keptCopy == keptAs_.copy &&
                          buffer.audioBytes == keptAs_.audioBytes &&
                          buffer.playBegin == keptAs_.playBegin &&
                          buffer.playLength == keptAs_.playLength;
        return same && Queue(kept_);
    }
    const ALuint b = Filled(buffer);
    if (b == 0) return false;
    if (Queue(b)) return true;
    Unqueued(b);
    return false;
}

bool AlVoice::SubmitSourceBuffer(const AudioBuffer& buffer) {
    std::lock_guard<std::mutex> g(lock_);
    return SubmitLocked(buffer);
}

bool AlVoice::KeepSourceBuffer(AudioBuffer& buffer) {
    std::lock_guard<std::mutex> g(lock_);
    if (buffer.keptCopy != 0) return SubmitLocked(buffer);
    Reclaim();
    const ALuint b = Filled(buffer);
    if (b == 0) return false;
    if (!Queue(b)) {
        Unqueued(b);
        return false;
    }
    const ALuint last = kept_;
    kept_ = b;
    // Numbered across voices, so that no other voice takes this buffer for its own.
    static std::atomic<uint32_t> lastCopy{0};
    keptAs_ = KeptAs{++lastCopy, buffer.audioBytes, buffer.playBegin, buffer.playLength};
    // Unqueued spares whatever kept_ names, so kept_ has to change first. If the last copy is
    // still queued, Reclaim or a flush frees it later.
    if (last != 0) Unqueued(last);
    buffer.keptCopy = keptAs_.copy;
    buffer.audioData = nullptr;
    return true;
}

void AlVoice::Start() {
    std::lock_guard<std::mutex> g(lock_);
    started_ = true;
    Reclaim();
    ALint queued = 0;
    alGetSourcei(source_, AL_BUFFERS_QUEUED, &queued);
    // A paused source resumes where Stop left it, but one already playing would begin again, hence
    // the state check.
    if (queued > 0 && State() != AL_PLAYING) alSourcePlay(source_);
}

void AlVoice::Stop() {
    std::lock_guard<std::mutex> g(lock_);
    started_ = false;
    if (State() == AL_PLAYING) alSourcePause(source_);
}

void AlVoice::FlushSourceBuffers() {
    std::lock_guard<std::mutex> g(lock_);
    // Buffers not yet played cannot be unqueued; detaching drops them all.
    alSourceStop(source_);
    alSourcei(source_, AL_BUFFER, 0);
    std::deque<ALuint> dropped;
    // Emptied first, since Unqueued passes over what queued_ still holds. started_ is left as it
    // was, so a started voice plays its next submission at once.
    dropped.swap(queued_);
    for (ALuint b : dropped) Unqueued(b);
    alSourceRewind(source_);
}

uint32_t AlVoice::BuffersQueued() {
    std::lock_guard<std::mutex> g(lock_);
    Reclaim();
    ALint queued = 0;
    alGetSourcei(source_, AL_BUFFERS_QUEUED, &queued);
    return queued > 0 ? static_cast<uint32_t>(queued) : 0;
}

void AlVoice::SetVolume(float volume) {
    alSourcef(source_, AL_GAIN, volume);
}

float AlVoice::GetVolume() {
    float v = 0.f;
    alGetSourcef(source_, AL_GAIN, &v);
    return v;
}

}  // namespace plat
