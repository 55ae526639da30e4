// WAVE music tracks: exact loops at the loop points and the rewind.
#include <gtest/gtest.h>

#include "audio/RewindBgmTrack.h"
#include "audio/SoundFixture.h"
#include "audio/WaveTrack.h"

namespace {

class WaveStream : public SoundFixture {
  protected:
    void SetUp() override {
        SoundFixture::SetUp();
        sys.runtime.soundMode = kSoundWave;
    }
    void Open(int t, const std::u16string& loop) {
        pcm = NoiseFrames(20000, 2, 99);
        dir.Write("w.wav", WaveFile(pcm, 2, 44100));
        dir.Write("w.wav.sli", LoopFile(loop));
        ASSERT_TRUE(loader.OpenBgmTrack(dir.ProgramPath("w.wav"), kSoundWave, t));
    }
    // Frames the fills give, as indexes into the track.
    std::vector<int16_t> Fill(int t, int bytes) {
        // Samples start as 0x7777 so that any the read leaves unwritten do not pass for silence. A
        // frame is 4 bytes: two channels of 16 bits.
        std::vector<int16_t> out(bytes / 2, 0x7777);
        xa2.ReadWaveLooped(bytes, t, reinterpret_cast<uint8_t*>(out.data()));
        return out;
    }
    // Positions and counts are in frames, hence the factor 2. The caller keeps both ranges inside
    // their vectors, since std::equal checks neither.
    bool Frames(const std::vector<int16_t>& out, size_t at, size_t from, size_t n) {
        return std::equal(out.begin() + at * 2, out.begin() + (at + n) * 2, pcm.begin() + from * 2);
    }
    std::vector<int16_t> pcm;
};

// The 10000 frames are 0 to 4000, then 1000 to 4000 twice. The rewind must then lead to frame 0,
// not to the loop start.
TEST_F(WaveStream, LoopsExactlyAtTheLoopEnd) {
    Open(2, u"LoopStart=1000\nLoopLength=3000\n");
    auto out = Fill(2, 10000 * 4);
    EXPECT_TRUE(Frames(out, 0, 0, 4000));
    EXPECT_TRUE(Frames(out, 4000, 1000, 3000));
    EXPECT_TRUE(Frames(out, 7000, 1000, 3000));
    RewindBgmTrack(sys, 2);
    out = Fill(2, 100 * 4);
    EXPECT_TRUE(Frames(out, 0, 0, 100));
}

// A length of 0 drops the loop start of 1000 too, so frame 0 follows the last one. In the second
// half 15000 + 90000 passes the end, so the loop is the 5000 frames from 15000 to 20000.
TEST_F(WaveStream, ZeroLengthAndPastTheEndFallBack) {
    Open(3, u"LoopStart=1000\nLoopLength=0\n");
    auto out = Fill(3, 25000 * 4);
    EXPECT_TRUE(Frames(out, 0, 0, 20000));
    EXPECT_TRUE(Frames(out, 20000, 0, 5000)) << "the whole track loops";
    xa2.CloseAllTracks();
    Open(3, u"LoopStart=15000\nLoopLength=90000\n");
    out = Fill(3, 25000 * 4);
    EXPECT_TRUE(Frames(out, 0, 0, 20000));
    EXPECT_TRUE(Frames(out, 20000, 15000, 5000)) << "the end is pulled back to the track's";
}

TEST_F(WaveStream, AFileThatIsNotWaveIsReported) {
    // Just the RIFF tag and a size, with no WAVE tag after them.
    dir.Write("x.wav", {'R', 'I', 'F', 'F', 0, 0, 0, 0});
    EXPECT_FALSE(loader.OpenBgmWave(dir.ProgramPath("x.wav"), 4));
    EXPECT_LT(loader.openStatus, 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"WAVEファイルを開くのに失敗");
}

}  // namespace
