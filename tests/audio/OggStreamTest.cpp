// Ogg music tracks filled half by half: the loop seam, the loop-point
// fallbacks, rewinds and the formats refused.
#include <gtest/gtest.h>

#include "audio/COggVStm.h"
#include "audio/OggTrack.h"
#include "audio/RewindBgmTrack.h"
#include "audio/SoundFixture.h"
#include "audio/StreamCheck.h"
#include "platform/MessageBox.h"
#include "platform/WStr.h"
#include "support/ProgramForm.h"

namespace {

// Opens tracks of noise, pulls their music in halves through COggVStm::FillHalf and lets RunsOf
// map the result back to stretches of the one-pass decode. OpenTrack must come first: it writes
// the Ogg and loop files, opens the track and leaves the decode in ref for the comparison. Since
// noise differs from frame to frame, a wrong seam or stale audio breaks the match. The last tests
// cover files that must not open and the messages they give.
constexpr int kRate = 44100;
constexpr int kTrackFrames = 3 * kRate;
// One read decodes at most one long Vorbis block's worth of new frames.
constexpr int64_t kMaxReadFrames = 1024;

// Holds the decode of the track opened last, so a test that opens several must compare each one
// before opening the next.
class OggStream : public SoundFixture {
  protected:
    // Track t: 3 s of stereo noise with the given loop file.
    void OpenTrack(int t, const std::u16string& loop, uint32_t seed = 5) {
        const std::string name = "bgm" + std::to_string(t) + ".ogg";
        WriteOgg(name, NoiseFrames(kTrackFrames, 2, seed));
        dir.Write(name + ".sli", LoopFile(loop));
        // The ASSERTs here leave just this helper when they fail, not the test that called it.
        ASSERT_TRUE(loader.OpenBgmTrack(dir.ProgramPath(name), kSoundOgg, t));
        ref = Reference(name);
        ASSERT_EQ(ref.size(), size_t(kTrackFrames) * 2);
    }
    // Draws the next halves of track t and joins them as samples; kHalfBytes / 2 is the number of
    // 16-bit samples in a half.
    std::vector<int16_t> Fill(int t, int halves) {
        std::vector<int16_t> out;
        std::vector<uint8_t> half(kHalfBytes);
        // A new stream object for every call: the play position belongs to the track and not to
        // this object, so a later Fill carries on where the last one stopped.
        COggVStm stm(&sys);
        for (int h = 0; h < halves; ++h) {
            stm.FillHalf(kHalfBytes, t, half.data());
            const size_t at = out.size();
            out.resize(at + kHalfBytes / 2);
            std::memcpy(out.data() + at, half.data(), kHalfBytes);
        }
        return out;
    }
    std::vector<int16_t> ref;
};

TEST_F(OggStream, LoopsAtTheLoopEndKeepingTheReadThatReachedIt) {
    OpenTrack(1, u"LoopStart=44100\nLoopLength=66150\n");
    // The end is at frame 110250. It is tested after a read, whose frames are all kept, so a pass
    // may end anywhere from 110250 to 111273.
    const int64_t loopEnd = 44100 + 66150;
    auto stream = Fill(1, 60);  // about 11 s: several passes
    auto runs = RunsOf(stream, ref, 0, 44100);
    ASSERT_GE(runs.size(), 5u) << "the stream must follow the track";
    EXPECT_EQ(runs[0].from, 0);
    // The last run is left out because it stops wherever the requested halves run out.
    for (size_t i = 0; i + 1 < runs.size(); ++i) {
        if (i > 0) {
            EXPECT_EQ(runs[i].from, 44100);
        }
        EXPECT_GE(runs[i].to, loopEnd) << "pass " << i << " cut short";
        EXPECT_LT(runs[i].to, loopEnd + kMaxReadFrames) << "pass " << i << " ran on";
    }
    EXPECT_EQ(runs.back().from, 44100);
}

// 44100 + 1000000 lies past the 132300 frames of the track, so each later pass covers 44100 to
// 132300.
TEST_F(OggStream, ALoopEndPastTheTrackIsPulledBackToItsEnd) {
    OpenTrack(2, u"LoopStart=44100\nLoopLength=1000000\n");
    auto runs = RunsOf(Fill(2, 50), ref, 0, 44100);
    ASSERT_GE(runs.size(), 3u) << "no stale audio between the passes";
    EXPECT_EQ(runs[0].to, kTrackFrames);
    EXPECT_EQ(runs[1].from, 44100);
    EXPECT_EQ(runs[1].to, kTrackFrames);
}

// In order: a zero length, a start past frame 132300, an end that overflows 32 bits, no values at
// all, and a length lost to the blank line after it. Each must loop from frame 0.
TEST_F(OggStream, LoopPointsThatCannotBeUsedLoopTheWholeTrack) {
    for (const std::u16string loop :
         {u"LoopStart=44100\nLoopLength=0\n", u"LoopStart=200000\nLoopLength=5\n",
          u"LoopStart=2147483647\nLoopLength=2147483647\n", u";only a comment\n",
          u"LoopStart=44100\nLoopLength=5\n\n"}) {
        OpenTrack(3, loop);
        auto runs = RunsOf(Fill(3, 40), ref, 0, 0);
        ASSERT_GE(runs.size(), 3u);
        EXPECT_EQ(runs[0].to, kTrackFrames);
        EXPECT_EQ(runs[1].from, 0);
        EXPECT_EQ(runs[1].to, kTrackFrames);
        // Track 3 and its files are used again in the next round, so it is closed first.
        COggVStm(&sys).Close(3);
    }
}

TEST_F(OggStream, ARewindStartsTheTrackOverAndALeftTrackKeepsItsPlace) {
    OpenTrack(4, u"LoopStart=0\nLoopLength=132300\n");
    Fill(4, 3);
    // Starting the comparison at three halves proves that the second Fill resumed; had it begun at
    // frame 0, RunsOf would return no runs or a different first one.
    auto resumed = RunsOf(Fill(4, 1), ref, 3 * kHalfFrames, 0);
    ASSERT_EQ(resumed.size(), 1u);
    RewindBgmTrack(sys, 4);
    auto again = RunsOf(Fill(4, 2), ref, 0, 0);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].to, 2 * kHalfFrames);
}

TEST_F(OggStream, TracksMustBeStereoAt44100) {
    // Declared before the hold that refers to it, so that it is destroyed after it.
    plat::HeldMessages held;
    plat::HoldMessages hold(held);
    WriteOgg("mono.ogg", NoiseFrames(kRate, 1), 1);
    EXPECT_FALSE(COggVStm(&sys).Open(dir.ProgramPath("mono.ogg"), 5));
    WriteOgg("low.ogg", NoiseFrames(22050, 2), 2, 22050);
    EXPECT_FALSE(COggVStm(&sys).Open(dir.ProgramPath("low.ogg"), 6));
    EXPECT_FALSE(COggVStm(&sys).Open(dir.ProgramPath("none.ogg"), 7));
    EXPECT_EQ(oggTracks[7].isOpen, 0);
    dir.Write("junk.ogg", {1, 2, 3, 4});
    EXPECT_FALSE(COggVStm(&sys).Open(dir.ProgramPath("junk.ogg"), 8));
    EXPECT_EQ(oggTracks[8].isOpen, 0) << "a decoder that failed leaves the track closed";
    // The texts name each file by its path on this system.
    auto text = [](const std::string& t) { return plat::HeldMessages::Held{false, {}, {}, t}; };
    auto shown = [&](const char* name) { return wstr::ToUtf8(ShownForm(dir / name)); };
    // Messages are compared in the order of the four opens, so moving an open above means moving
    // its text here.
    EXPECT_EQ(held.Messages(), (std::vector<plat::HeldMessages::Held>{
                                   text("Not 44100 Hz stereo : " + shown("mono.ogg") + "\n"),
                                   text("Not 44100 Hz stereo : " + shown("low.ogg") + "\n"),
                                   text("Open Error : " + shown("none.ogg")),
                                   text("Input does not appear to be an Ogg bitstream.\n")}));
}

// The Ogg file itself is good; the missing .sli file alone makes the open fail, with one message
// box.
TEST_F(OggStream, ATrackWithoutItsLoopFileFailsToOpen) {
    WriteOgg("bgm9.ogg", NoiseFrames(kRate, 2));
    EXPECT_FALSE(loader.OpenBgmTrack(dir.ProgramPath("bgm9.ogg"), kSoundOgg, 9));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, u"Message");
}

}  // namespace
