// End to end through the real OpenAL device: a child process plays an effect
// and a looping track with OpenAL Soft's file-writing backend, and the WAV file
// it leaves must hold the effect where the sound begins and the music still
// well after the track's first pass has ended. The writer runs from the moment
// the device opens, so the sound begins wherever the child got to it: the
// checks are made from that onset, never from the start of the file.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/System.h"
#include "audio/AudioTestSupport.h"
#include "audio/CLoadSnd.h"
#include "audio/CXa2.h"
#include "platform/Audio.h"
#include "support/Process.h"
#include "support/TempDir.h"

extern char** environ;

namespace {

constexpr char kChildVar[] = "TAVO_AUDIO_E2E_DIR";
constexpr char kWaveName[] = "out.wav";
constexpr int kRate = 44100;
// Mean power above this is sound (the silence before the onset is exact zeros).
constexpr double kHeard = 1e-4;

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

// Start of the first 10 ms window that is heard, in seconds; -1 when none is.
double Onset(const WaveData& w) {
    constexpr double kWindow = 0.01;
    const double end = double(w.samples.size() / w.channels) / kRate;
    for (double at = 0; at + kWindow <= end; at += kWindow)
        if (Power(w, at, at + kWindow) > kHeard) return at;
    return -1;
}

// The bytes per second of a WAV file being written, once its header is on
// disk; 0 before.
uint32_t ByteRate(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::vector<unsigned char> b(64);
    f.read(reinterpret_cast<char*>(b.data()), std::streamsize(b.size()));
    if (f.gcount() < std::streamsize(b.size()) || std::memcmp(b.data() + 12, "fmt ", 4) != 0)
        return 0;
    return b[28] | b[29] << 8 | b[30] << 16 | uint32_t(b[31]) << 24;
}

uintmax_t FileBytes(const std::string& path) {
    std::error_code ec;
    const uintmax_t n = std::filesystem::file_size(path, ec);
    return ec ? 0 : n;
}

TEST(AudioEndToEnd, EffectAndLoopingTrackReachTheWaveFile) {
    if (std::getenv(kChildVar)) GTEST_SKIP() << "the child's own run";
    TempDir dir;
    dir.Write("se.ogg", EncodeOgg(NoiseFrames(kRate / 4, 2, 3), 2, kRate));
    dir.Write("bgm.ogg", EncodeOgg(NoiseFrames(kRate / 2, 2, 4, 4000), 2, kRate));
    dir.Write("bgm.ogg.sli", LoopFile(u"LoopStart=0\nLoopLength=22050\n"));
    const std::string wav = (dir / kWaveName).string();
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
    const double onset = Onset(w);
    ASSERT_GE(onset, 0.0) << "nothing was heard";
    ASSERT_GE(w.samples.size(), size_t((onset + 1.5) * kRate) * w.channels) << "too short";
    // The track is 0.5 s long: sound 1 s after the onset means it looped.
    const double music = Power(w, onset + 1.0, onset + 1.4);
    EXPECT_GT(music, kHeard) << "the music keeps looping";
    // The effect, started first and twice as loud, stands out over the music.
    EXPECT_GT(Power(w, onset, onset + 0.2), 2 * music) << "the effect at the onset";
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
    const std::string wav = std::string(folder) + "/" + kWaveName;
    const uintmax_t before = FileBytes(wav);
    xa2.PlaySe(0);
    sys.runtime.currentBgm = 1;
    ASSERT_TRUE(loader.StartBgmThread());
    // Until the file holds two seconds past the effect (and what the writer
    // may still buffer); the writer keeps pace with the clock, however late.
    constexpr uintmax_t kBufferedBytes = 65536;
    ASSERT_TRUE(WaitUntil([&] {
        const uint32_t rate = ByteRate(wav);
        return rate > 0 && FileBytes(wav) >= before + kBufferedBytes + 2 * uintmax_t{rate};
    })) << "the WAV file stopped growing";
    xa2.Release();
    xa2.CloseAllTracks();
}

}  // namespace
