/*
 * Opens an OpenAL device in the chosen mode and builds the engine, its master output and its
 * source voices on it. CreateAudioEngine opens the device, CreateMasteringVoice makes the context
 * current, and only then can CreateSourceVoice make sources, which live in that context.
 * Destruction runs the other way: voices first, then the master, then the engine, because each
 * relies on what the next one releases.
 */
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <atomic>

#include "platform/Audio.h"
#include "platform/AudioAlVoice.h"

namespace plat {

namespace {

std::atomic<AudioDevice> g_device{AudioDevice::Default};

class AlMaster final : public AudioMaster {
  public:
    AlMaster(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {}
    ~AlMaster() override {
        // A context has to stop being current before it is destroyed. The device stays open here,
        // since the engine closes it.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        (void)device_;
    }
    // The listener's gain scales every source in the context, which makes it the master volume.
    void SetVolume(float volume) override { alListenerf(AL_GAIN, volume); }
    float GetVolume() override {
        float v = 0.f;
        alGetListenerf(AL_GAIN, &v);
        return v;
    }

  private:
    ALCdevice* device_;
    ALCcontext* context_;
};

class AlEngine final : public AudioEngine {
  public:
    AlEngine(ALCdevice* device, bool loopback, bool outputFails)
        : device_(device), loopback_(loopback), outputFails_(outputFails) {
        if (loopback_)
            render_ = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
                alcGetProcAddress(device_, "alcRenderSamplesSOFT"));
    }
    // OpenAL will not close a device that still has a context, so the master must be gone by now.
    ~AlEngine() override { alcCloseDevice(device_); }

    std::unique_ptr<AudioMaster> CreateMasteringVoice() override {
        if (outputFails_ || hasMaster_) return nullptr;
        // No auxiliary sends: nothing here uses effect slots, and each of the
        // context's 256 voices would hold mixing state for every send.
        const ALCint deviceAttrs[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0};
        // A loopback device has no output format of its own, so the context must name channels,
        // sample type and rate. With HRTF and the limiter off, neither alters the mixed samples.
        const ALCint loopAttrs[] = {ALC_MAX_AUXILIARY_SENDS,
                                    0,
                                    ALC_FORMAT_CHANNELS_SOFT,
                                    ALC_STEREO_SOFT,
                                    ALC_FORMAT_TYPE_SOFT,
                                    ALC_FLOAT_SOFT,
                                    ALC_FREQUENCY,
                                    kLoopbackRate,
                                    ALC_HRTF_SOFT,
                                    ALC_FALSE,
                                    ALC_OUTPUT_LIMITER_SOFT,
                                    ALC_FALSE,
                                    0};
        ALCcontext* ctx = alcCreateContext(device_, loopback_ ? loopAttrs : deviceAttrs);
        if (!ctx) return nullptr;
        if (!alcMakeContextCurrent(ctx)) {
            alcDestroyContext(ctx);
            return nullptr;
        }
        // Set only once the context is current, so a failed attempt can be repeated. It is not
        // cleared when the master is destroyed, so an engine makes one master in its lifetime.
        hasMaster_ = true;
        return std::make_unique<AlMaster>(device_, ctx);
    }

    std::unique_ptr<AudioVoice> CreateSourceVoice(const WaveFormat& wf) override {
        if (!hasMaster_ || wf.formatTag != kWaveFormatPcm || wf.samplesPerSec == 0) return nullptr;
        ALenum format = 0;
        if (wf.channels == 1 && wf.bitsPerSample == 8) format = AL_FORMAT_MONO8;
        if (wf.channels == 1 && wf.bitsPerSample == 16) format = AL_FORMAT_MONO16;
        if (wf.channels == 2 && wf.bitsPerSample == 8) format = AL_FORMAT_STEREO8;
        if (wf.channels == 2 && wf.bitsPerSample == 16) format = AL_FORMAT_STEREO16;
        // Rejects unsupported layouts and a frame size that does not fit them: 16-bit stereo needs
        // a blockAlign of 2 * 16 / 8 = 4.
        if (format == 0 || wf.blockAlign != wf.channels * wf.bitsPerSample / 8) return nullptr;
        // Clears any earlier error, so that the check below speaks only for alGenSources, which
        // fails when no more sources can be had.
        alGetError();
        ALuint source = 0;
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) return nullptr;
        return std::make_unique<AlVoice>(source, format, wf);
    }

    bool Render(float* out, int frames) override {
        // render_ is null on a real device, and also when the loopback extension lacks the
        // function.
        if (!render_ || frames < 0) return false;
        render_(device_, out, frames);
        return true;
    }

  private:
    ALCdevice* device_;
    bool loopback_;
    bool outputFails_;
    bool hasMaster_ = false;
    LPALCRENDERSAMPLESSOFT render_ = nullptr;
};

}  // namespace

void SetAudioDevice(AudioDevice device) {
    g_device = device;
}

std::unique_ptr<AudioEngine> CreateAudioEngine() {
    // Read once, so that a SetAudioDevice call from another thread cannot change the mode halfway
    // through.
    const AudioDevice mode = g_device;
    if (mode == AudioDevice::Missing) return nullptr;
    ALCdevice* device = nullptr;
    // A failing output is simulated on the loopback device, which always opens.
    const bool loopback = mode == AudioDevice::Loopback || mode == AudioDevice::OutputFails;
    if (loopback) {
        // Looked up with a null device because none is open yet; without the extension, device
        // stays null and no engine is made.
        auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
            alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        if (open) device = open(nullptr);
    } else {
        device = alcOpenDevice(nullptr);
    }
    if (!device) return nullptr;
    return std::make_unique<AlEngine>(device, loopback, mode == AudioDevice::OutputFails);
}

}  // namespace plat
