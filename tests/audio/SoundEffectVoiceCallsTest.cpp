// What the effect calls ask of their voice, on voices that record each call:
// the same stop, flush, submit and start sequence whether the voice keeps its
// own copy of the effect (and the decoded data is freed) or not.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/System.h"
#include "audio/AudioTestSupport.h"
#include "audio/CXa2.h"
#include "platform/Audio.h"
#include "support/TempDir.h"

namespace {

// Puts a recording engine into CXa2 in place of a real one and checks the calls its effect
// functions make. RecordingEngine hands each voice a VoiceLog owned by the fixture, where the
// voice writes its calls, the bytes submitted and the queue count. Every test runs twice, with
// voices that keep a copy of the effect and with voices that don't, and Submit() names the
// submission expected in each run. Loading already makes calls, so a test takes those from the log
// before it looks at others.
constexpr uint32_t kCopy = 0x5eed;

// Lives in the fixture and not in the voice, so a test can read it and can also set queued to
// pretend that a buffer has run out.
struct VoiceLog {
    std::vector<std::string> calls;
    std::vector<uint8_t> played;  // the data of the last submission
    uint32_t queued = 0;
};

class RecordingVoice : public plat::AudioVoice {
  public:
    RecordingVoice(VoiceLog* log, bool keeps) : log_(log), keeps_(keeps) {}
    bool SubmitSourceBuffer(const plat::AudioBuffer& b) override {
        if (b.keptCopy != 0) {
            // Any other handle is refused, so the engine has to pass back exactly the one
            // KeepSourceBuffer gave it.
            if (b.keptCopy != kCopy) return false;
            log_->calls.push_back("submit copy");
            log_->played = copy_;
        } else {
            log_->calls.push_back("submit data");
            log_->played = Range(b);  // read now: the data must still be alive
        }
        ++log_->queued;
        return true;
    }
    bool KeepSourceBuffer(plat::AudioBuffer& b) override {
        // A voice that keeps nothing treats this as a plain submission: the log shows "submit
        // data", and keptCopy and audioData stay as they were.
        if (!keeps_) return SubmitSourceBuffer(b);
        log_->calls.push_back("keep");
        // Must come before audioData is cleared below, since Range reads through that pointer.
        copy_ = log_->played = Range(b);
        ++log_->queued;
        b.keptCopy = kCopy;
        b.audioData = nullptr;
        return true;
    }
    void Start() override { log_->calls.push_back("start"); }
    void Stop() override { log_->calls.push_back("stop"); }
    void FlushSourceBuffers() override {
        log_->calls.push_back("flush");
        log_->queued = 0;
    }
    uint32_t BuffersQueued() override { return log_->queued; }
    void SetVolume(float) override {}
    float GetVolume() override { return 1.f; }

  private:
    static std::vector<uint8_t> Range(const plat::AudioBuffer& b) {
        // Positions and lengths count frames of 4 bytes, 16-bit stereo, so 11025 frames are 44100
        // bytes.
        const uint8_t* from = b.audioData + size_t{b.playBegin} * 4;
        return std::vector<uint8_t>(from, from + size_t{b.playLength} * 4);
    }
    VoiceLog* log_;
    bool keeps_;
    std::vector<uint8_t> copy_;
};

class RecordingEngine : public plat::AudioEngine {
  public:
    RecordingEngine(VoiceLog* logs, bool keeps) : logs_(logs), keeps_(keeps) {}
    std::unique_ptr<plat::AudioMaster> CreateMasteringVoice() override { return nullptr; }
    std::unique_ptr<plat::AudioVoice> CreateSourceVoice(const plat::WaveFormat&) override {
        // Logs are given out in the order the voices are made, so log n matches effect n just as
        // long as the effects are loaded in order from 0. The array must have an entry for every
        // voice made.
        return std::make_unique<RecordingVoice>(&logs_[made_++], keeps_);
    }
    bool Render(float*, int) override { return false; }

  private:
    VoiceLog* logs_;
    bool keeps_;
    int made_ = 0;
};

using Calls = std::vector<std::string>;

class SoundEffectVoiceCalls : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        sys.runtime.soundMode = kSoundOgg;
        sys.runtime.seVolume = 10000;
        xa2.AttachSystem(&sys);
        // Set directly, without Init, which is why CreateMasteringVoice can return null.
        xa2.engine = std::make_unique<RecordingEngine>(logs, Keeps());
        dir.Write("se.ogg", EncodeOgg(NoiseFrames(11025, 2), 2, 44100));
        // Both effects come from the same file, so one reference serves for either.
        for (int n = 0; n < 2; ++n) ASSERT_TRUE(xa2.LoadSeOgg(dir.ProgramPath("se.ogg"), n));
        const auto ref = DecodeReference((dir / "se.ogg").string());
        reference.resize(ref.size() * 2);
        std::memcpy(reference.data(), ref.data(), reference.size());
    }
    void TearDown() override { xa2.Release(); }
    bool Keeps() const { return GetParam(); }
    // The calls on effect n's voice since the last look.
    Calls Taken(int n) {
        // Swapping with an empty list also clears the log, so the next look starts afresh.
        Calls c;
        c.swap(logs[n].calls);
        return c;
    }
    std::string Submit() const { return Keeps() ? "submit copy" : "submit data"; }

    TempDir dir;
    System sys;
    CXa2 xa2;
    VoiceLog logs[kSeCount];
    std::vector<uint8_t> reference;
};

TEST_P(SoundEffectVoiceCalls, TheDecodedDataIsHeldOnlyWhereTheVoiceKeepsNoCopy) {
    EXPECT_EQ(Taken(1), Calls{Keeps() ? "keep" : "submit data"});
    EXPECT_EQ(xa2.seData[1] == nullptr, Keeps());
    EXPECT_EQ(xa2.seBuffers[1].audioData == nullptr, Keeps());
    EXPECT_EQ(xa2.seBuffers[1].playLength, 11025u);
    EXPECT_EQ(logs[1].played, reference);
}

TEST_P(SoundEffectVoiceCalls, EveryEffectCallKeepsItsSequenceAndItsSamples) {
    // Drops the calls made while loading in SetUp.
    for (int n : {0, 1}) Taken(n);
    xa2.PlaySe(1);
    EXPECT_EQ(Taken(1), (Calls{"stop", "flush", Submit(), "start"}));
    EXPECT_EQ(logs[1].played, reference);
    xa2.PlaySe(1);
    // The same sequence again, although a buffer was still queued: the flush removes it, so one is
    // left and not two.
    EXPECT_EQ(Taken(1), (Calls{"stop", "flush", Submit(), "start"}));

    xa2.StopSe(1);
    EXPECT_EQ(Taken(1), Calls{"stop"});
    xa2.RetriggerSe0();
    // No flush and no submit: the buffer queued at loading is simply started.
    EXPECT_EQ(Taken(0), (Calls{"stop", "start"}));

    // Only an idle voice is re-armed, and not started.
    logs[1].queued = 0;
    // Effect 0 still has its buffer from loading, as the retrigger did not flush it, so effect 1
    // is the idle one.
    xa2.RearmIdleSe();
    EXPECT_EQ(Taken(0), Calls{}) << "still queued";
    EXPECT_EQ(Taken(1), (Calls{"stop", "flush", Submit()}));
    EXPECT_EQ(logs[1].played, reference);
    EXPECT_EQ(logs[1].queued, 1u);
}

INSTANTIATE_TEST_SUITE_P(Voices, SoundEffectVoiceCalls, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "KeepingACopy" : "KeepingNone";
                         });

}  // namespace
