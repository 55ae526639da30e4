// A sound engine on the loopback device with a System of its own, and files
// in a temporary folder.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/System.h"
#include "audio/AudioTestSupport.h"
#include "audio/CLoadSnd.h"
#include "audio/CXa2.h"
#include "platform/Audio.h"
#include "platform/MessageBox.h"
#include "support/TempDir.h"
#include "support/WaitUntil.h"

// Runs a CXa2 and its loader on the loopback device and collects the message boxes they raise,
// each as a text and caption in boxes. SetUp installs the device and message sink before Init, and
// TearDown undoes both after the engine is released. Tests write files into dir, load them through
// loader, pull sound with Render and judge it with Matches or Silent.
struct Box {
    std::u16string text, caption;
};

class SoundFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        plat::SetAudioDevice(plat::AudioDevice::Loopback);
        // The sink captures this fixture, so TearDown has to replace it before the object goes
        // away.
        plat::SetMessageSink([this](std::u16string_view t, std::u16string_view c) {
            boxes.push_back({std::u16string(t), std::u16string(c)});
        });
        sys.runtime.soundMode = kSoundOgg;
        sys.runtime.seVolume = 10000;
        sys.runtime.bgmVolume = 10000;
        xa2.AttachSystem(&sys);
        xa2.MarkTracksClosed();
        ASSERT_TRUE(xa2.Init());
        // Checked separately because Init also returns true when there is no device.
        ASSERT_EQ(sys.runtime.audioFailed, 0);
    }
    void TearDown() override {
        xa2.Release();
        xa2.CloseAllTracks();
        plat::SetAudioDevice(plat::AudioDevice::Default);
        plat::SetMessageSink({});
    }

    // Returns interleaved stereo, two floats to a frame.
    std::vector<float> Render(int frames) {
        std::vector<float> out(size_t(frames) * 2);
        EXPECT_TRUE(xa2.engine && xa2.engine->Render(out.data(), frames));
        return out;
    }
    // Writes an Ogg file and returns its program path.
    std::u16string WriteOgg(const std::string& name, const std::vector<int16_t>& pcm,
                            int channels = 2, int rate = 44100) {
        dir.Write(name, EncodeOgg(pcm, channels, rate));
        return dir.ProgramPath(name);
    }
    std::vector<int16_t> Reference(const std::string& name) {
        return DecodeReference((dir / name).string());
    }

    // Positions and lengths are in frames. A range that runs past either buffer is a mismatch, so
    // a short render cannot pass. The tolerance of 0.0001 is about three steps of a 16-bit sample.
    static bool Matches(const std::vector<float>& out, size_t outFrame,
                        const std::vector<int16_t>& pcm, size_t pcmFrame, size_t frames,
                        float gain = 1.f) {
        if ((outFrame + frames) * 2 > out.size() || (pcmFrame + frames) * 2 > pcm.size())
            return false;
        for (size_t i = 0; i < frames * 2; ++i)
            if (std::fabs(out[outFrame * 2 + i] - gain * pcm[pcmFrame * 2 + i] / 32768.f) > 1e-4f)
                return false;
        return true;
    }
    // Demands exact zeros; an empty range counts as silent.
    static bool Silent(const std::vector<float>& out) {
        for (float s : out)
            if (s != 0.f) return false;
        return true;
    }
    // Polls until the condition holds; false after a generous limit.
    template <class F>
    static bool WaitFor(F condition) {
        return WaitUntil(condition);
    }

    TempDir dir;
    System sys;
    CXa2 xa2;
    // Keeps pointers to xa2 and sys, so it is declared after them and destroyed before them.
    CLoadSnd loader{&xa2, &sys};
    std::vector<Box> boxes;
};
