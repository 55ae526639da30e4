// Sound effects: loading, playing, re-arming and volumes, heard through the
// loopback device.
#include <gtest/gtest.h>

#include "audio/SoundFixture.h"

namespace {

// Loads short noise effects through the loader, plays them with CXa2 and renders the loopback
// device on demand, so what is heard can be compared sample by sample with the decoded file or the
// WAVE input. Time moves on with each Render call, and successive calls continue the same output.
// Buffer fields and queue counts are checked beside the sound to tell a loaded, a playing, a
// finished and a re-armed effect apart. The last two tests build their own engine, because the
// fixture insists on a working device.
constexpr int kRate = 44100;

class SoundEffects : public SoundFixture {
  protected:
    // A 0.5 s stereo effect loaded as effect n; returns its decoded samples.
    std::vector<int16_t> LoadHalfSecond(int n, uint32_t seed = 1) {
        auto path = WriteOgg("se" + std::to_string(n) + ".ogg", NoiseFrames(kRate / 2, 2, seed));
        // EXPECT and not ASSERT, since a gtest ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(loader.LoadSoundEffect(path, kSoundOgg, n));
        return Reference("se" + std::to_string(n) + ".ogg");
    }
};

// Half a second is 22050 frames of 4 bytes, hence 88200 bytes. Loading queues the buffer but does
// not start the voice, so the first render is silent.
TEST_F(SoundEffects, OggEffectIsDecodedWholeAndWaitsStopped) {
    auto ref = LoadHalfSecond(3);
    ASSERT_EQ(ref.size(), size_t(kRate / 2 * 2));
    EXPECT_EQ(xa2.seBuffers[3].audioBytes, 88200u);
    EXPECT_EQ(xa2.seBuffers[3].playLength, 22050u);
    EXPECT_EQ(xa2.seBuffers[3].flags, plat::kBufferEndOfStream);
    EXPECT_EQ(xa2.seVoices[3]->BuffersQueued(), 1u);
    EXPECT_TRUE(Silent(Render(1024)));
    xa2.PlaySe(3);
    auto out = Render(kRate / 2 + 512);
    EXPECT_TRUE(Matches(out, 0, ref, 0, kRate / 2));
    // Offsets into the output count samples, two to a frame: kRate is frame 22050, where the
    // effect ends.
    EXPECT_TRUE(Silent(std::vector<float>(out.begin() + kRate, out.end())));
}

TEST_F(SoundEffects, PlayingAgainCutsTheEffectAndStartsItOver) {
    auto ref = LoadHalfSecond(0);
    xa2.PlaySe(0);
    Render(3000);
    xa2.PlaySe(0);
    // The second call in a row must replace the queued buffer; if it added one, the effect would
    // be heard again after its end.
    xa2.PlaySe(0);
    auto out = Render(kRate / 2);
    EXPECT_TRUE(Matches(out, 0, ref, 0, kRate / 2));
    EXPECT_TRUE(Silent(Render(512))) << "played once, not twice";
}

TEST_F(SoundEffects, AFinishedEffectIsRearmedAndRetriggeredFromItsStart) {
    auto ref = LoadHalfSecond(0);
    xa2.PlaySe(0);
    // 100 frames past the end, so the voice has used up its buffer and counts as idle.
    Render(kRate / 2 + 100);
    EXPECT_EQ(xa2.seVoices[0]->BuffersQueued(), 0u);
    xa2.RearmIdleSe();
    EXPECT_EQ(xa2.seVoices[0]->BuffersQueued(), 1u);
    EXPECT_TRUE(Silent(Render(1024))) << "re-armed, not started";
    xa2.RetriggerSe0();
    auto out = Render(2000);
    EXPECT_TRUE(Matches(out, 0, ref, 0, 2000));
    // While it plays, a retrigger continues where it was.
    xa2.RetriggerSe0();
    out = Render(2000);
    // The three renders of 2000 frames continue one another, which shows that neither the
    // retrigger nor the re-arm disturbed a playing effect.
    EXPECT_TRUE(Matches(out, 0, ref, 2000, 2000));
    xa2.RearmIdleSe();  // not idle: left alone
    out = Render(2000);
    EXPECT_TRUE(Matches(out, 0, ref, 4000, 2000));
}

TEST_F(SoundEffects, StopSeHoldsTheEffectWhereItWas) {
    auto ref = LoadHalfSecond(16);
    xa2.PlaySe(16);
    Render(1500);
    xa2.StopSe(16);
    EXPECT_TRUE(Silent(Render(1000)));
    // The buffer is still queued, so a stop alone does not make the voice idle for RearmIdleSe.
    EXPECT_EQ(xa2.seVoices[16]->BuffersQueued(), 1u);
}

TEST_F(SoundEffects, EffectsPlayOverEachOther) {
    auto a = LoadHalfSecond(1, 11);
    auto b = LoadHalfSecond(2, 22);
    // 5000 of 10000 halves each effect, so the expected mix is (a + b) / 2. The integer division
    // is off by at most half a step, about 0.000015, well inside the tolerance of Matches.
    sys.runtime.seVolume = 5000;
    xa2.ApplySeVolume();
    xa2.PlaySe(1);
    xa2.PlaySe(2);
    auto out = Render(4000);
    std::vector<int16_t> mix(a.size());
    for (size_t i = 0; i < mix.size(); ++i) mix[i] = int16_t((a[i] + b[i]) / 2);
    EXPECT_TRUE(Matches(out, 0, mix, 0, 4000, 1.f));
}

// The buffer holds three seconds, 132300 frames or 529200 bytes, of a four-second file. The
// end-of-stream flag stays clear because the file did not end within the buffer.
TEST_F(SoundEffects, AnEffectLongerThanItsBufferIsCutAtTheEnd) {
    auto path = WriteOgg("long.ogg", NoiseFrames(kRate * 4, 2));
    ASSERT_TRUE(loader.LoadSoundEffect(path, kSoundOgg, 5));
    EXPECT_EQ(xa2.seBuffers[5].audioBytes, uint32_t(kSeOggBufferBytes));
    EXPECT_EQ(xa2.seBuffers[5].playLength, uint32_t(kSeOggBufferBytes / 4));
    EXPECT_EQ(xa2.seBuffers[5].flags, 0u);
    auto ref = Reference("long.ogg");
    xa2.PlaySe(5);
    auto out = Render(kRate * 3 + 1000);
    // Checks the last 1000 frames before the cut; the silence test below then starts at frame
    // 132300.
    EXPECT_TRUE(Matches(out, kRate * 3 - 1000, ref, kRate * 3 - 1000, 1000));
    EXPECT_TRUE(Silent(std::vector<float>(out.begin() + kRate * 3 * 2, out.end())));
}

// Refused and missing Ogg effects return false without a message box, unlike the WAVE ones. With
// kSoundOff the call succeeds even for a missing file.
TEST_F(SoundEffects, OnlyStereoAt44100IsAccepted) {
    EXPECT_FALSE(
        loader.LoadSoundEffect(WriteOgg("mono.ogg", NoiseFrames(kRate / 2, 1), 1), kSoundOgg, 0));
    EXPECT_FALSE(
        loader.LoadSoundEffect(WriteOgg("low.ogg", NoiseFrames(11025, 2), 2, 22050), kSoundOgg, 1));
    dir.Write("junk.ogg", {'n', 'o', 't', ' ', 'o', 'g', 'g'});
    EXPECT_FALSE(loader.LoadSoundEffect(dir.ProgramPath("junk.ogg"), kSoundOgg, 2));
    EXPECT_FALSE(loader.LoadSoundEffect(dir.ProgramPath("missing.ogg"), kSoundOgg, 3));
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(loader.LoadSoundEffect(dir.ProgramPath("missing.ogg"), kSoundOff, 4))
        << "another mode loads nothing";
}

TEST_F(SoundEffects, WaveEffectReadsAtMostOneSecond) {
    sys.runtime.soundMode = kSoundWave;
    // 2.5 s at 22,050 Hz mono: one second is kept, with no end-of-stream mark.
    auto pcm = NoiseFrames(55125, 1);
    dir.Write("long.wav", WaveFile(pcm, 1, 22050));
    ASSERT_TRUE(loader.LoadSoundEffect(dir.ProgramPath("long.wav"), kSoundWave, 7));
    // One second of 16-bit mono at 22050 Hz: 22050 frames of 2 bytes.
    EXPECT_EQ(xa2.seBuffers[7].audioBytes, 44100u);
    EXPECT_EQ(xa2.seBuffers[7].playLength, 22050u);
    EXPECT_EQ(xa2.seBuffers[7].flags, 0u);
    auto shortPcm = NoiseFrames(4410, 2);
    dir.Write("short.wav", WaveFile(shortPcm, 2, kRate));
    ASSERT_TRUE(loader.LoadSoundEffect(dir.ProgramPath("short.wav"), kSoundWave, 8));
    EXPECT_EQ(xa2.seBuffers[8].audioBytes, 4410u * 4);
    EXPECT_EQ(xa2.seBuffers[8].flags, plat::kBufferEndOfStream);
    xa2.PlaySe(8);
    auto out = Render(4410);
    // WAVE data is not lossy, so the output is compared with the input itself.
    EXPECT_TRUE(Matches(out, 0, shortPcm, 0, 4410));
}

TEST_F(SoundEffects, TheVoiceHoldsTheOnlyCopyOfALoadedEffect) {
    auto ref = LoadHalfSecond(4);
    auto pcm = NoiseFrames(4410, 2, 77);
    dir.Write("short.wav", WaveFile(pcm, 2, kRate));
    ASSERT_TRUE(loader.LoadSoundEffect(dir.ProgramPath("short.wav"), kSoundWave, 9));
    // The engine's own pointer is null after loading, and keptCopy is the handle by which the
    // voice finds the samples again.
    for (int n : {4, 9}) {
        EXPECT_EQ(xa2.seData[n], nullptr) << n;
        EXPECT_NE(xa2.seBuffers[n].keptCopy, 0u) << n;
    }
    // Played over and re-armed after running out, from the voice's copy.
    for (int round = 0; round < 2; ++round) {
        xa2.PlaySe(4);
        EXPECT_TRUE(Matches(Render(kRate / 2), 0, ref, 0, kRate / 2)) << "round " << round;
        xa2.PlaySe(9);
        EXPECT_TRUE(Matches(Render(4410), 0, pcm, 0, 4410)) << "round " << round;
        // Runs effect 9 past its end, so both voices are idle when RearmIdleSe looks. In the
        // second round PlaySe must then replace the re-armed buffer and not play it twice.
        Render(256);
        xa2.RearmIdleSe();
        EXPECT_EQ(xa2.seVoices[4]->BuffersQueued(), 1u);
    }
}

TEST_F(SoundEffects, AWaveEffectThatCannotBeOpenedSaysSo) {
    sys.runtime.soundMode = kSoundWave;
    EXPECT_FALSE(loader.LoadSoundEffect(dir.ProgramPath("none.wav"), kSoundWave, 0));
    // A RIFF file whose form is AVI and not WAVE: it exists, yet it fails in the same way as a
    // missing one.
    dir.Write("bad.wav", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '});
    EXPECT_FALSE(loader.LoadSoundEffect(dir.ProgramPath("bad.wav"), kSoundWave, 1));
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, u"Waveファイルのオープンに失敗");
    EXPECT_EQ(boxes[0].caption, u"Error");
}

TEST_F(SoundEffects, VolumesMapTenThousandToFull) {
    LoadHalfSecond(0);
    ASSERT_TRUE(xa2.CreateBgmVoice());
    struct Case {
        int value;
        float volume;
    };
    for (Case c : {Case{10000, 1.f}, Case{5000, 0.5f}, Case{0, 0.f}}) {
        sys.runtime.bgmVolume = c.value;
        sys.runtime.seVolume = c.value;
        xa2.ApplyBgmVolume();
        xa2.ApplySeVolume();
        EXPECT_FLOAT_EQ(xa2.bgmVoice->GetVolume(), c.volume) << c.value;
        EXPECT_FLOAT_EQ(xa2.seVoices[0]->GetVolume(), c.volume) << c.value;
        // Takes the volume from its argument and not from the settings: with 10000 stored, passing
        // 5000 gives 0.5.
        xa2.SetBgmVolumeRaw(c.value / 2);
        EXPECT_FLOAT_EQ(xa2.bgmVoice->GetVolume(), c.volume / 2) << c.value;
    }
}

TEST_F(SoundEffects, WithSoundOffNothingPlays) {
    // Loaded while the mode is still Ogg, so a buffer is queued and the silence below comes from
    // the mode.
    LoadHalfSecond(0);
    sys.runtime.soundMode = kSoundOff;
    xa2.PlaySe(0);
    EXPECT_TRUE(Silent(Render(2000)));
    sys.runtime.seVolume = 0;
    xa2.ApplySeVolume();
    // The voice stays at full volume although the setting is 0, since volumes are not applied
    // while sound is off.
    EXPECT_FLOAT_EQ(xa2.seVoices[0]->GetVolume(), 1.f);
}

// A missing device is no failure of Init: it returns true, sets audioFailed and leaves no engine.
// Every call below must then cope with voices that don't exist.
TEST(SoundEngine, WithoutADeviceTheGameRunsSilent) {
    plat::SetAudioDevice(plat::AudioDevice::Missing);
    System sys;
    sys.runtime.soundMode = kSoundOgg;
    CXa2 xa2;
    xa2.AttachSystem(&sys);
    EXPECT_TRUE(xa2.Init());
    EXPECT_EQ(sys.runtime.audioFailed, 1);
    EXPECT_FALSE(xa2.engine);
    for (int n = 0; n < kSeCount; ++n) {
        xa2.PlaySe(n);
        xa2.StopSe(n);
    }
    xa2.RetriggerSe0();
    xa2.RearmIdleSe();
    xa2.ApplyBgmVolume();
    xa2.ApplySeVolume();
    xa2.SetBgmVolumeRaw(100);
    xa2.Release();
    // The device choice outlives this test, so it is put back for the ones after it.
    plat::SetAudioDevice(plat::AudioDevice::Default);
}

// Unlike a missing device, this makes Init return false and leaves audioFailed at 0.
TEST(SoundEngine, AnOutputThatCannotBeMadeFailsInit) {
    plat::SetAudioDevice(plat::AudioDevice::OutputFails);
    System sys;
    sys.runtime.soundMode = kSoundOgg;
    CXa2 xa2;
    xa2.AttachSystem(&sys);
    EXPECT_FALSE(xa2.Init());
    EXPECT_EQ(sys.runtime.audioFailed, 0);
    xa2.Release();
    plat::SetAudioDevice(plat::AudioDevice::Default);
}

}  // namespace
