// The audio layer on OpenAL Soft's loopback device: the voice behaviour the
// sound engine relies on, checked on the mixed output.
#include "platform/Audio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// The test data has the same rate as the device, so one input frame gives one output frame and
// Matches can compare them index by index.
constexpr int kRate = plat::kLoopbackRate;

plat::WaveFormat Stereo16() {
    plat::WaveFormat f;
    f.formatTag = plat::kWaveFormatPcm;
    f.channels = 2;
    f.samplesPerSec = kRate;
    f.avgBytesPerSec = kRate * 4;
    f.blockAlign = 4;
    f.bitsPerSample = 16;
    return f;
}

// Frame i holds left i*7 and right -i*5 (wrapping), so every frame is known.
std::vector<int16_t> Ramp(int frames, int offset = 0) {
    std::vector<int16_t> v(size_t(frames) * 2);
    for (int i = 0; i < frames; ++i) {
        // The modulo keeps both channels inside 16 bits: frame 5000 holds 35000 % 30000 = 5000 on
        // the left. Different slopes and signs make swapped channels show, and another offset
        // gives a block that can be told from this one.
        v[2 * i] = int16_t((i + offset) * 7 % 30000);
        v[2 * i + 1] = int16_t(-((i + offset) * 5 % 30000));
    }
    return v;
}

// The buffer only points into pcm, so the vector has to live until the buffer has been submitted.
// Bytes and frames are counted separately: Ramp(1000) has 2000 samples, which is 4000 bytes and a
// playLength of 1000.
plat::AudioBuffer BufferOf(const std::vector<int16_t>& pcm) {
    plat::AudioBuffer b;
    b.audioBytes = uint32_t(pcm.size() * 2);
    b.audioData = reinterpret_cast<const uint8_t*>(pcm.data());
    b.playLength = uint32_t(pcm.size() / 2);
    return b;
}

// Gives each test a loopback engine with its master, and a slot for the voice it plays. The device
// choice is held outside the fixture, so it is set before the engine is made and put back at the
// end for the tests that follow.
class LoopbackAudio : public ::testing::Test {
  protected:
    void SetUp() override {
        plat::SetAudioDevice(plat::AudioDevice::Loopback);
        engine = plat::CreateAudioEngine();
        ASSERT_TRUE(engine);
        master = engine->CreateMasteringVoice();
        ASSERT_TRUE(master);
    }
    void TearDown() override {
        voice.reset();
        master.reset();
        engine.reset();
        plat::SetAudioDevice(plat::AudioDevice::Default);
    }
    // Pulls the next frames of the mix as interleaved stereo floats. Playback advances only
    // through these calls, so a test decides how far a voice has got by how much it renders.
    std::vector<float> Render(int frames) {
        std::vector<float> out(size_t(frames) * 2);
        EXPECT_TRUE(engine->Render(out.data(), frames));
        return out;
    }
    // Output frames equal to the given PCM, scaled by gain.
    static bool Matches(const std::vector<float>& out, size_t outFrame,
                        const std::vector<int16_t>& pcm, size_t pcmFrame, size_t frames,
                        float gain = 1.f) {
        // i runs over samples, two to a frame. The tolerance is about three 16-bit steps, which
        // allows for rounding. Neighbouring frames of a ramp differ by 7 and 5 steps, so at full
        // gain a shift of one frame is still caught.
        for (size_t i = 0; i < frames * 2; ++i)
            if (std::fabs(out[outFrame * 2 + i] - gain * pcm[pcmFrame * 2 + i] / 32768.f) > 1e-4f)
                return false;
        return true;
    }
    static bool Silent(const std::vector<float>& out) {
        for (float s : out)
            if (s != 0.f) return false;
        return true;
    }

    std::unique_ptr<plat::AudioEngine> engine;
    std::unique_ptr<plat::AudioMaster> master;
    std::unique_ptr<plat::AudioVoice> voice;
};

TEST_F(LoopbackAudio, PlaysStereoSamplesUnchanged) {
    voice = engine->CreateSourceVoice(Stereo16());
    ASSERT_TRUE(voice);
    auto pcm = Ramp(4096);
    ASSERT_TRUE(voice->SubmitSourceBuffer(BufferOf(pcm)));
    EXPECT_TRUE(Silent(Render(512))) << "a voice not started is silent";
    voice->Start();
    // Renders 256 frames more than were queued, to see the voice fall silent after its data. The
    // match from frame 0 also shows that the render before Start used up nothing.
    auto out = Render(4096 + 256);
    EXPECT_TRUE(Matches(out, 0, pcm, 0, 4096));
    EXPECT_TRUE(Silent(std::vector<float>(out.begin() + 4096 * 2, out.end())));
}

TEST_F(LoopbackAudio, StopKeepsThePositionAndQueuedCountsThePlayingBuffer) {
    voice = engine->CreateSourceVoice(Stereo16());
    auto a = Ramp(2048), b = Ramp(2048, 2048);
    voice->SubmitSourceBuffer(BufferOf(a));
    voice->SubmitSourceBuffer(BufferOf(b));
    EXPECT_EQ(voice->BuffersQueued(), 2u);
    voice->Start();
    auto first = Render(1024);
    voice->Stop();
    EXPECT_TRUE(Silent(Render(1024)));
    EXPECT_EQ(voice->BuffersQueued(), 2u);
    voice->Start();
    // Half of a is left, so these 2048 frames take its last 1024 and the first 1024 of b. After
    // that a has left the count, and b stays in it until it too has played out.
    auto rest = Render(2048);
    EXPECT_TRUE(Matches(first, 0, a, 0, 1024));
    EXPECT_TRUE(Matches(rest, 0, a, 1024, 1024)) << "resumes where it stopped";
    EXPECT_TRUE(Matches(rest, 1024, b, 0, 1024));
    EXPECT_EQ(voice->BuffersQueued(), 1u) << "the buffer playing still counts";
    Render(1024);
    EXPECT_EQ(voice->BuffersQueued(), 0u);
}

TEST_F(LoopbackAudio, FlushDropsEveryBufferAndTheVoiceStartsOver) {
    voice = engine->CreateSourceVoice(Stereo16());
    auto a = Ramp(2048), b = Ramp(1024, 9000);
    voice->SubmitSourceBuffer(BufferOf(a));
    voice->FlushSourceBuffers();
    EXPECT_EQ(voice->BuffersQueued(), 0u) << "never started";
    voice->SubmitSourceBuffer(BufferOf(a));
    voice->Start();
    // Only 1000 of 2048 frames are played, so the next flush has to drop a half-played buffer. If
    // the rest of a survived, it would come out ahead of b.
    Render(1000);
    voice->Stop();
    voice->FlushSourceBuffers();
    EXPECT_EQ(voice->BuffersQueued(), 0u);
    voice->SubmitSourceBuffer(BufferOf(b));
    voice->Start();
    auto out = Render(1024);
    EXPECT_TRUE(Matches(out, 0, b, 0, 1024));
}

TEST_F(LoopbackAudio, AStartedVoiceThatRanDryPlaysTheNextSubmitAtOnce) {
    voice = engine->CreateSourceVoice(Stereo16());
    auto a = Ramp(512), b = Ramp(512, 777);
    voice->SubmitSourceBuffer(BufferOf(a));
    voice->Start();
    Render(1024);
    EXPECT_EQ(voice->BuffersQueued(), 0u);
    voice->SubmitSourceBuffer(BufferOf(b));
    // There is no second Start: running dry does not stop the voice, so b is heard from the first
    // frame rendered after its submit.
    auto out = Render(512);
    EXPECT_TRUE(Matches(out, 0, b, 0, 512));
}

TEST_F(LoopbackAudio, SubmitCopiesThePlayRangeOnly) {
    voice = engine->CreateSourceVoice(Stereo16());
    auto pcm = Ramp(1000);
    plat::AudioBuffer buf = BufferOf(pcm);
    buf.playBegin = 100;
    buf.playLength = 200;
    ASSERT_TRUE(voice->SubmitSourceBuffer(buf));
    pcm.assign(pcm.size(), 0);  // the voice holds its own copy
    voice->Start();
    auto out = Render(400);
    EXPECT_TRUE(Matches(out, 0, Ramp(1000), 100, 200));
    EXPECT_TRUE(Silent(std::vector<float>(out.begin() + 400, out.end())));
    // 900 + 200 frames reaches past the 1000 in the data, and the submit fails rather than playing
    // the 100 that exist.
    buf.playBegin = 900;  // past the data
    EXPECT_FALSE(voice->SubmitSourceBuffer(buf));
}

// A kept buffer's data is freed by its owner right after keeping: every later
// play must come from the voice's own copy.
TEST_F(LoopbackAudio, AKeptBufferPlaysFromTheVoicesCopyAfterItsDataIsFreed) {
    voice = engine->CreateSourceVoice(Stereo16());
    auto data = std::make_unique<std::vector<int16_t>>(Ramp(1000));
    plat::AudioBuffer kept = BufferOf(*data);
    kept.playBegin = 100;
    kept.playLength = 600;
    // Keeping also queues the buffer once. It clears the caller's pointer and sets a nonzero
    // keptCopy, and later submits of this same struct play that copy.
    ASSERT_TRUE(voice->KeepSourceBuffer(kept));
    EXPECT_NE(kept.keptCopy, 0u);
    EXPECT_EQ(kept.audioData, nullptr);
    EXPECT_EQ(kept.audioBytes, 4000u) << "the fields stay as given";
    EXPECT_EQ(kept.playLength, 600u);
    data->assign(data->size(), 0);
    data.reset();
    const auto ref = Ramp(1000);

    voice->Start();
    auto out = Render(700);
    EXPECT_TRUE(Matches(out, 0, ref, 100, 600)) << "the keeping submission plays";
    EXPECT_TRUE(Silent(std::vector<float>(out.begin() + 600 * 2, out.end())));
    EXPECT_EQ(voice->BuffersQueued(), 0u);

    // The effect cycle: stop, flush, submit, start; cut short, then replayed.
    for (int play = 0; play < 3; ++play) {
        voice->Stop();
        voice->FlushSourceBuffers();
        ASSERT_TRUE(voice->SubmitSourceBuffer(kept));
        EXPECT_EQ(voice->BuffersQueued(), 1u);
        EXPECT_TRUE(Silent(Render(64))) << "queued, not started";
        voice->Start();
        // The first round stops after 250 of 600 frames, so the second one also shows that a
        // replay begins at the start of the range again.
        out = Render(play == 0 ? 250 : 600);
        EXPECT_TRUE(Matches(out, 0, ref, 100, play == 0 ? 250 : 600)) << "play " << play;
    }
    // Stopped midway, a start goes on from where it was.
    voice->Stop();
    voice->FlushSourceBuffers();
    voice->SubmitSourceBuffer(kept);
    voice->Start();
    Render(200);
    voice->Stop();
    EXPECT_TRUE(Silent(Render(100)));
    voice->Start();
    // 200 frames from playBegin 100 have played, so the voice goes on at frame 300 with the
    // remaining 400.
    EXPECT_TRUE(Matches(Render(400), 0, ref, 300, 400));
}

TEST_F(LoopbackAudio, PlainBuffersNeverOverwriteTheKeptCopy) {
    voice = engine->CreateSourceVoice(Stereo16());
    const auto ref = Ramp(512);
    auto data = Ramp(512);
    plat::AudioBuffer kept = BufferOf(data);
    ASSERT_TRUE(voice->KeepSourceBuffer(kept));
    data.assign(data.size(), 0);
    // The kept buffer plays out between plain ones, queued twice in a row too,
    // so that buffers are reused around it.
    const auto a = Ramp(256, 5000), b = Ramp(256, 9000);
    ASSERT_TRUE(voice->SubmitSourceBuffer(BufferOf(a)));
    ASSERT_TRUE(voice->SubmitSourceBuffer(kept));
    ASSERT_TRUE(voice->SubmitSourceBuffer(kept));
    // Keeping put the first entry in the queue, so the order is kept, a, kept, kept, starting at
    // output frames 0, 512, 768 and 1280.
    EXPECT_EQ(voice->BuffersQueued(), 4u);
    voice->Start();
    auto out = Render(512 + 256 + 512 + 512);
    EXPECT_TRUE(Matches(out, 0, ref, 0, 512));
    EXPECT_TRUE(Matches(out, 512, a, 0, 256));
    EXPECT_TRUE(Matches(out, 768, ref, 0, 512));
    EXPECT_TRUE(Matches(out, 1280, ref, 0, 512));
    EXPECT_EQ(voice->BuffersQueued(), 0u);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(voice->SubmitSourceBuffer(BufferOf(i ? b : a)));
    out = Render(768);
    EXPECT_TRUE(Matches(out, 0, a, 0, 256));
    EXPECT_TRUE(Matches(out, 256, b, 0, 256));
    EXPECT_TRUE(Matches(out, 512, b, 0, 256));
    // The voice is still started after the flush, so the kept buffer plays without another Start.
    // The copy outlives both the flush and the plain buffers before it.
    voice->FlushSourceBuffers();
    ASSERT_TRUE(voice->SubmitSourceBuffer(kept));
    EXPECT_TRUE(Matches(Render(512), 0, ref, 0, 512));
}

TEST_F(LoopbackAudio, AKeptBufferIsRefusedWhereItsCopyIsNot) {
    voice = engine->CreateSourceVoice(Stereo16());
    auto other = engine->CreateSourceVoice(Stereo16());
    auto data = Ramp(512);
    plat::AudioBuffer kept = BufferOf(data);
    kept.playLength = 400;
    ASSERT_TRUE(voice->KeepSourceBuffer(kept));
    voice->FlushSourceBuffers();
    EXPECT_FALSE(other->SubmitSourceBuffer(kept)) << "another voice holds no copy";
    plat::AudioBuffer othersOwn = kept;
    othersOwn.keptCopy = 0;
    othersOwn.audioData = reinterpret_cast<const uint8_t*>(data.data());
    ASSERT_TRUE(other->KeepSourceBuffer(othersOwn));
    // The two voices' copies have different ids, so a voice can refuse an id that is not its own
    // even when it holds a copy with the same range.
    EXPECT_NE(othersOwn.keptCopy, kept.keptCopy);
    other->FlushSourceBuffers();
    EXPECT_FALSE(other->SubmitSourceBuffer(kept)) << "nor one of its own for it";
    EXPECT_EQ(other->BuffersQueued(), 0u);
    struct Case {
        uint32_t playBegin, playLength;
    };
    // The copy covers frames 0 to 399. A shorter, shifted or zero range no longer matches it and
    // is refused, as the range was fixed when the buffer was kept.
    for (Case c : {Case{0, 300}, Case{10, 400}, Case{0, 0}}) {
        plat::AudioBuffer changed = kept;
        changed.playBegin = c.playBegin;
        changed.playLength = c.playLength;
        EXPECT_FALSE(voice->SubmitSourceBuffer(changed)) << c.playBegin << " " << c.playLength;
    }
    EXPECT_EQ(voice->BuffersQueued(), 0u);
    plat::AudioBuffer bad = BufferOf(data);
    bad.playBegin = 400;  // past the data: nothing is kept
    EXPECT_FALSE(voice->KeepSourceBuffer(bad));
    EXPECT_EQ(bad.keptCopy, 0u);
    EXPECT_NE(bad.audioData, nullptr);
    ASSERT_TRUE(voice->SubmitSourceBuffer(kept)) << "the copy kept before is still there";
    voice->Start();
    EXPECT_TRUE(Matches(Render(400), 0, Ramp(512), 0, 400));
}

TEST_F(LoopbackAudio, KeepingAnotherBufferReplacesTheCopyAfterTheLastOnePlays) {
    voice = engine->CreateSourceVoice(Stereo16());
    const auto first = Ramp(300), second = Ramp(300, 4000);
    auto data = first;
    plat::AudioBuffer a = BufferOf(data);
    ASSERT_TRUE(voice->KeepSourceBuffer(a));
    data = second;
    plat::AudioBuffer b = BufferOf(data);
    // a is still queued here, so its data has to last until it has played, next to the new copy of
    // b. From now on a can no longer be submitted, but the play already queued is unaffected.
    ASSERT_TRUE(voice->KeepSourceBuffer(b));
    data.assign(data.size(), 0);
    EXPECT_FALSE(voice->SubmitSourceBuffer(a)) << "only the last copy is kept";
    voice->Start();
    auto out = Render(600);
    EXPECT_TRUE(Matches(out, 0, first, 0, 300)) << "queued before, played whole";
    EXPECT_TRUE(Matches(out, 300, second, 0, 300));
    // The first copy's buffer is free again; plain data put in it leaves the
    // kept one alone.
    const auto c = Ramp(300, 8000);
    ASSERT_TRUE(voice->SubmitSourceBuffer(BufferOf(c)));
    ASSERT_TRUE(voice->SubmitSourceBuffer(b));
    out = Render(600);
    EXPECT_TRUE(Matches(out, 0, c, 0, 300));
    EXPECT_TRUE(Matches(out, 300, second, 0, 300));
}

TEST_F(LoopbackAudio, VoiceAndMasterVolumesScaleTheOutput) {
    voice = engine->CreateSourceVoice(Stereo16());
    auto pcm = Ramp(4096);
    voice->SetVolume(0.5f);
    EXPECT_FLOAT_EQ(voice->GetVolume(), 0.5f);
    voice->SubmitSourceBuffer(BufferOf(pcm));
    voice->Start();
    auto out = Render(1024);
    EXPECT_TRUE(Matches(out, 0, pcm, 0, 1024, 0.5f));
    master->SetVolume(0.f);
    voice->SetVolume(1.f);
    // Gain changes glide over one mix; after it the output is silent.
    Render(512);
    EXPECT_TRUE(Silent(Render(256)));
}

TEST_F(LoopbackAudio, RefusesFormatsItCannotPlay) {
    plat::WaveFormat f = Stereo16();
    f.formatTag = 3;  // float
    EXPECT_FALSE(engine->CreateSourceVoice(f));
    f = Stereo16();
    f.channels = 6;
    EXPECT_FALSE(engine->CreateSourceVoice(f));
    f = Stereo16();
    f.channels = 1;
    f.blockAlign = 2;
    EXPECT_TRUE(engine->CreateSourceVoice(f));
}

TEST(AudioDevice, MissingDeviceGivesNoEngineAndAFailingOutputNoMaster) {
    plat::SetAudioDevice(plat::AudioDevice::Missing);
    EXPECT_FALSE(plat::CreateAudioEngine());
    // Here the engine can be made but its output cannot, so both kinds of voice fail. The format
    // is plain 16-bit stereo, with 44100 * 4 = 176400 bytes a second, so it is not the cause.
    plat::SetAudioDevice(plat::AudioDevice::OutputFails);
    auto engine = plat::CreateAudioEngine();
    ASSERT_TRUE(engine);
    EXPECT_FALSE(engine->CreateMasteringVoice());
    EXPECT_FALSE(engine->CreateSourceVoice(plat::WaveFormat{1, 2, 44100, 176400, 4, 16}));
    plat::SetAudioDevice(plat::AudioDevice::Default);
}

}  // namespace
