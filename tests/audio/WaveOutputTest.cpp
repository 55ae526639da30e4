// End to end through the real OpenAL device: a child process plays an effect
// and a looping track with OpenAL Soft's file-writing backend, and the WAV file
// it leaves must hold sound, also well after the effect and the track's first
// pass have ended.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

#include "app/System.h"
#include "audio/AudioTestSupport.h"
#include "audio/CLoadSnd.h"
#include "audio/CXa2.h"
#include "platform/Audio.h"
#include "support/TempDir.h"

extern char** environ;

namespace {

constexpr char kChildVar[] = "TAVO_AUDIO_E2E_DIR";
constexpr int kRate = 44100;

// The samples of a WAV file as floats.
struct WaveData {
    int channels = 0;
    std::vector<float> samples;
};

bool ReadFloatWave(const std::string& path, WaveData& out) {
    std::ifstream f(path, std::ios::binary);
    std::vector<unsigned char> b(std::istreambuf_iterator<char>(f), {});
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) || std::memcmp(b.data() + 8, "WAVE", 4))
        return false;
    auto u32 = [&](size_t i) {
        return b[i] | b[i + 1] << 8 | b[i + 2] << 16 | uint32_t(b[i + 3]) << 24;
    };
    int bits = 0;
    for (size_t at = 12; at + 8 <= b.size();) {
        const uint32_t size = u32(at + 4);
        if (!std::memcmp(b.data() + at, "fmt ", 4)) {
            out.channels = b[at + 10] | b[at + 11] << 8;
            bits = b[at + 22] | b[at + 23] << 8;
        } else if (!std::memcmp(b.data() + at, "data", 4)) {
            const size_t n = std::min<size_t>(size, b.size() - at - 8);
            if (bits == 32) {
                out.samples.resize(n / 4);
                std::memcpy(out.samples.data(), b.data() + at + 8, out.samples.size() * 4);
            } else if (bits == 16) {
                for (size_t i = 0; i + 1 < n; i += 2)
                    out.samples.push_back(int16_t(b[at + 8 + i] | b[at + 9 + i] << 8) / 32768.f);
            }
            return out.channels > 0 && !out.samples.empty();
        }
        at += 8 + size + (size & 1);
    }
    return false;
}

// Mean power of the samples between the two times.
double Power(const WaveData& w, double fromSeconds, double toSeconds) {
    const size_t a = size_t(fromSeconds * kRate) * w.channels;
    const size_t z = std::min(w.samples.size(), size_t(toSeconds * kRate) * w.channels);
    double sum = 0;
    for (size_t i = a; i < z; ++i) sum += double(w.samples[i]) * w.samples[i];
    return z > a ? sum / double(z - a) : 0.0;
}

TEST(AudioEndToEnd, EffectAndLoopingTrackReachTheWaveFile) {
    if (std::getenv(kChildVar)) GTEST_SKIP() << "the child's own run";
    TempDir dir;
    dir.Write("se.ogg", EncodeOgg(NoiseFrames(kRate / 4, 2, 3), 2, kRate));
    dir.Write("bgm.ogg", EncodeOgg(NoiseFrames(kRate / 2, 2, 4, 4000), 2, kRate));
    dir.Write("bgm.ogg.sli", LoopFile(u"LoopStart=0\nLoopLength=22050\n"));
    const std::string wav = (dir / "out.wav").string();
    {
        std::ofstream conf(dir / "alsoft.conf");
        conf << "[general]\ndrivers = wave\n[wave]\nfile = " << wav << "\n";
    }
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "ALSOFT_", 7) != 0) env.push_back(*e);
    env.push_back("ALSOFT_CONF=" + (dir / "alsoft.conf").string());
    env.push_back(std::string(kChildVar) + "=" + dir.path().string());
    std::vector<char*> envp;
    for (auto& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=AudioEndToEndChild.*";
    char* argv[] = {exe.data(), filter.data(), nullptr};
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, envp.data()), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child failed";

    WaveData w;
    ASSERT_TRUE(ReadFloatWave(wav, w)) << "no WAV written";
    ASSERT_GE(w.samples.size(), size_t(kRate) * 3 / 2 * w.channels) << "too short";
    EXPECT_GT(Power(w, 0.0, 0.25), 1e-4) << "the effect and the music start";
    // The track is 0.5 s long: sound after 1 s means it looped.
    EXPECT_GT(Power(w, 1.0, 1.4), 1e-4) << "the music keeps looping";
}

// Runs only inside the child started above, on the real default device.
TEST(AudioEndToEndChild, PlaysAnEffectAndALoopingTrack) {
    const char* folder = std::getenv(kChildVar);
    if (!folder) GTEST_SKIP() << "started by AudioEndToEnd only";
    auto path = [&](const char* name) {
        std::u16string p = wstr::FromUtf8(std::string(folder) + "/" + name);
        for (char16_t& c : p)
            if (c == u'/') c = u'\\';
        return p;
    };
    plat::SetAudioDevice(plat::AudioDevice::Default);
    System sys;
    sys.runtime.soundMode = kSoundOgg;
    sys.runtime.seVolume = 10000;
    sys.runtime.bgmVolume = 10000;
    CXa2 xa2;
    xa2.AttachSystem(&sys);
    xa2.MarkTracksClosed();
    ASSERT_TRUE(xa2.Init());
    ASSERT_EQ(sys.runtime.audioFailed, 0) << "the wave backend did not open";
    CLoadSnd loader(&xa2, &sys);
    ASSERT_TRUE(loader.LoadSoundEffect(path("se.ogg"), kSoundOgg, 0));
    ASSERT_TRUE(loader.OpenBgmTrack(path("bgm.ogg"), kSoundOgg, 1));
    ASSERT_TRUE(loader.CreateBgmVoice());
    ASSERT_TRUE(loader.StartBgmThread());
    sys.runtime.currentBgm = 1;
    xa2.PlaySe(0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1800));
    xa2.Release();
    xa2.CloseAllTracks();
}

}  // namespace
