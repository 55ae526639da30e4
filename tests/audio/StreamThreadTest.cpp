// The music stream thread on the loopback device: what the voice plays while
// the thread keeps it fed, across loops, track changes, stalls and shutdown.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include "audio/COggVStm.h"
#include "audio/OggTrack.h"
#include "audio/RewindBgmTrack.h"
#include "audio/SoundFixture.h"
#include "audio/StreamCheck.h"
#include "platform/Clock.h"

namespace {

constexpr int kRate = 44100;
constexpr int kTrackFrames = 3 * kRate;

// The real clock, counting the stream thread's cycles: each one ends with a yield.
class CycleCountingClock final : public plat::Clock {
  public:
    uint32_t Ms() override { return real_.Ms(); }
    uint64_t Counter() override { return real_.Counter(); }
    uint64_t Frequency() override { return real_.Frequency(); }
    void SleepMs(uint32_t ms) override {
        real_.SleepMs(ms);
        if (ms == 0) ++cycles;
    }
    std::atomic<int> cycles{0};

  private:
    plat::RealClock real_;
};

class StreamThread : public SoundFixture {
  protected:
    void SetUp() override {
        plat::SetClock(&clock);
        SoundFixture::SetUp();
    }
    void TearDown() override {
        SoundFixture::TearDown();  // the thread is joined: the clock is free again
        plat::SetClock(nullptr);
    }
    // Waits until the thread has run a whole cycle begun after this call: what
    // it was doing has ended, and what it does now has seen the state set before.
    bool WaitForAFreshCycle() {
        const int seen = clock.cycles;
        return WaitFor([&] { return clock.cycles >= seen + 2; });
    }
    void OpenTrack(int t, const std::u16string& loop, uint32_t seed) {
        const std::string name = "bgm" + std::to_string(t) + ".ogg";
        WriteOgg(name, NoiseFrames(kTrackFrames, 2, seed));
        dir.Write(name + ".sli", LoopFile(loop));
        ASSERT_TRUE(loader.OpenBgmTrack(dir.ProgramPath(name), kSoundOgg, t));
        refs[t] = Reference(name);
    }
    void Start() {
        ASSERT_TRUE(loader.CreateBgmVoice());
        ASSERT_TRUE(loader.StartBgmThread());
    }
    // Waits until the thread has two halves queued, then plays one.
    std::vector<int16_t> PlayHalf() {
        EXPECT_TRUE(WaitFor([&] { return xa2.bgmVoice->BuffersQueued() == 2; }));
        return ToPcm(Render(kHalfFrames));
    }
    static std::vector<int16_t> ToPcm(const std::vector<float>& f) {
        std::vector<int16_t> out(f.size());
        for (size_t i = 0; i < f.size(); ++i) out[i] = int16_t(std::lround(f[i] * 32768.f));
        return out;
    }
    // Where a played half lies in track t, or -1.
    int64_t Where(int t, const std::vector<int16_t>& half) {
        const auto& ref = refs[t];
        for (size_t s = 0; s + half.size() / 2 <= ref.size() / 2; ++s)
            if (SameFrame(&half[0], &ref[2 * s]) &&
                std::equal(half.begin(), half.end(), ref.begin() + 2 * s))
                return int64_t(s);
        return -1;
    }
    std::vector<int16_t> refs[kMusicTrackCount];
    CycleCountingClock clock;
};

TEST_F(StreamThread, StreamsAcrossTheLoopSeamAndKeepsLooping) {
    OpenTrack(1, u"LoopStart=4410\nLoopLength=22050\n", 1);
    Start();
    sys.runtime.currentBgm = 1;
    std::vector<int16_t> stream;
    for (int h = 0; h < 12; ++h) {
        auto half = PlayHalf();
        stream.insert(stream.end(), half.begin(), half.end());
    }
    auto runs = RunsOf(stream, refs[1], 0, 4410);
    ASSERT_GE(runs.size(), 4u);
    for (size_t i = 0; i + 1 < runs.size(); ++i) {
        EXPECT_EQ(runs[i].from, i == 0 ? 0 : 4410);
        EXPECT_GE(runs[i].to, 4410 + 22050);
        EXPECT_LT(runs[i].to, 4410 + 22050 + 1024);
    }
}

TEST_F(StreamThread, TrackChangesResumeOrRestartAsAsked) {
    OpenTrack(1, u"LoopStart=0\nLoopLength=132300\n", 1);
    OpenTrack(2, u"LoopStart=0\nLoopLength=132300\n", 2);
    Start();
    sys.runtime.currentBgm = 1;
    for (int h = 0; h < 3; ++h) ASSERT_EQ(Where(1, PlayHalf()), h * kHalfFrames);
    int64_t heard1 = 3 * kHalfFrames;

    // To track 2, never played: it starts at 0. One half of track 1 already
    // queued may still be heard first.
    sys.runtime.currentBgm = 2;
    auto h = PlayHalf();
    if (Where(2, h) != 0) {
        ASSERT_EQ(Where(1, h), heard1);
        heard1 += kHalfFrames;
        h = PlayHalf();
    }
    ASSERT_EQ(Where(2, h), 0);
    ASSERT_EQ(Where(2, PlayHalf()), kHalfFrames);
    int64_t heard2 = 2 * kHalfFrames;

    // Back to track 1 without a rewind: it goes on from where it was left,
    // less the halves that were queued when it was left.
    sys.runtime.currentBgm = 1;
    h = PlayHalf();
    if (Where(1, h) < 0) {
        ASSERT_EQ(Where(2, h), heard2);
        heard2 += kHalfFrames;
        h = PlayHalf();
    }
    const int64_t resumed = Where(1, h);
    EXPECT_GE(resumed, heard1);
    EXPECT_LE(resumed, heard1 + 2 * kHalfFrames);
    EXPECT_EQ(resumed % kHalfFrames, 0);

    // Track 2 rewound before it is chosen: from sample 0.
    RewindBgmTrack(sys, 2);
    sys.runtime.currentBgm = 2;
    h = PlayHalf();
    if (Where(2, h) != 0) {
        ASSERT_GE(Where(1, h), resumed);
        h = PlayHalf();
    }
    EXPECT_EQ(Where(2, h), 0);
}

TEST_F(StreamThread, AVoiceThatRanDryIsRefilledAndRestarted) {
    OpenTrack(1, u"LoopStart=0\nLoopLength=132300\n", 1);
    Start();
    sys.runtime.currentBgm = 1;
    ASSERT_EQ(Where(1, PlayHalf()), 0);
    Render(3 * kHalfFrames);  // a stall: both queued halves and more
    const int64_t next = Where(1, PlayHalf());
    EXPECT_GT(next, 0);
    EXPECT_EQ(Where(1, PlayHalf()), next + kHalfFrames);
}

TEST_F(StreamThread, FeedingPausesWhileTheWindowIsInactive) {
    OpenTrack(1, u"LoopStart=0\nLoopLength=132300\n", 1);
    Start();
    sys.runtime.currentBgm = 1;
    ASSERT_EQ(Where(1, PlayHalf()), 0);
    sys.runtime.appActive = 0;
    ASSERT_TRUE(WaitForAFreshCycle());  // a half it was filling is queued by now
    Render(2 * kHalfFrames);            // what was queued plays out
    ASSERT_TRUE(WaitForAFreshCycle());  // a cycle that found room and left it empty
    EXPECT_EQ(xa2.bgmVoice->BuffersQueued(), 0u);
    EXPECT_TRUE(Silent(Render(1000)));
    sys.runtime.appActive = 1;
    EXPECT_GT(Where(1, PlayHalf()), 0);
}

TEST_F(StreamThread, TrackZeroLetsTheMusicFallSilent) {
    OpenTrack(1, u"LoopStart=0\nLoopLength=132300\n", 1);
    Start();
    sys.runtime.currentBgm = 1;
    PlayHalf();
    sys.runtime.currentBgm = 0;
    ASSERT_TRUE(WaitForAFreshCycle());
    Render(3 * kHalfFrames);
    ASSERT_TRUE(WaitForAFreshCycle());
    EXPECT_EQ(xa2.bgmVoice->BuffersQueued(), 0u);
    EXPECT_TRUE(Silent(Render(kHalfFrames)));
}

TEST_F(StreamThread, MusicVolumeScalesTheOutput) {
    OpenTrack(1, u"LoopStart=0\nLoopLength=132300\n", 1);
    Start();
    xa2.SetBgmVolumeRaw(2500);
    sys.runtime.currentBgm = 1;
    ASSERT_TRUE(WaitFor([&] { return xa2.bgmVoice->BuffersQueued() == 2; }));
    auto out = Render(kHalfFrames);
    EXPECT_TRUE(Matches(out, 0, refs[1], 0, kHalfFrames, 0.25f));
}

TEST_F(StreamThread, RewindsWhileTheThreadFillsKeepTheStreamWhole) {
    OpenTrack(1, u"LoopStart=0\nLoopLength=132300\n", 1);
    Start();
    sys.runtime.currentBgm = 1;
    std::atomic<bool> played{false};
    std::thread player([&] {
        for (int h = 0; h < 6; ++h) {
            auto half = PlayHalf();
            // Every half is a piece of the track: from its start or going on.
            const int64_t at = Where(1, half);
            EXPECT_GE(at, 0) << "half " << h;
            EXPECT_EQ(at % kHalfFrames, 0) << "half " << h;
        }
        played = true;
    });
    // Rewinds all the while the halves are played, however long that takes.
    while (!played) {
        RewindBgmTrack(sys, 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    player.join();
}

TEST_F(StreamThread, ReleaseStopsAndJoinsTheThread) {
    OpenTrack(1, u"LoopStart=0\nLoopLength=132300\n", 1);
    Start();
    sys.runtime.currentBgm = 1;
    PlayHalf();
    EXPECT_TRUE(xa2.streamThread.joinable());
    xa2.Release();
    EXPECT_EQ(sys.runtime.streamStop, 1);
    EXPECT_FALSE(xa2.streamThread.joinable());
    EXPECT_FALSE(xa2.bgmVoice);
    EXPECT_FALSE(xa2.engine);
    xa2.CloseAllTracks();
    COggVStm stm(&sys);
    EXPECT_EQ(oggTracks[1].isOpen, 0);
}

}  // namespace
