// The generated sounds opened by the program's own sound loader: every effect and track
// loads, and a played track comes back round its loop without a break.
#include <gtest/gtest.h>

#include <cstring>

#include "audio/COggVStm.h"
#include "audio/SoundFixture.h"
#include "platform/WStr.h"
#include "tools/DataFolder.h"

namespace {

using namespace datafolder;

class SampleSoundReadBack : public SoundFixture {
  protected:
    std::vector<std::u16string> List() {
        auto lines = SplitCrLf(ReadUtf16(DataDir() / "ogg/ogg_0000.txt"));
        lines.pop_back();
        return lines;
    }
};

TEST_F(SampleSoundReadBack, EveryEffectAndTrackOpensWithItsLoopFile) {
    const auto list = List();
    ASSERT_EQ(list.size(), 96u);
    for (int n = 0; n < 32; ++n)
        EXPECT_TRUE(loader.LoadSoundEffect(ProgramPath(list[64 + n]), kSoundOgg, n)) << n;
    for (int t = 0; t < 64; ++t) {
        ASSERT_TRUE(loader.OpenBgmTrack(ProgramPath(list[t]), kSoundOgg, t)) << t;
        const auto ref = DecodeReference(Resolve(list[t]).string());
        EXPECT_GT(sys.runtime.loopLength[t], 0) << t;
        EXPECT_LE(int64_t(sys.runtime.loopStart[t]) + sys.runtime.loopLength[t],
                  int64_t(ref.size() / 2))
            << t;
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(SampleSoundReadBack, TheTownTuneLoopsSeamlessly) {
    // The loop spans the whole file, so the stream must repeat the track exactly.
    const auto list = List();
    const int t = 6;
    ASSERT_TRUE(loader.OpenBgmTrack(ProgramPath(list[t]), kSoundOgg, t));
    const auto ref = DecodeReference(Resolve(list[t]).string());
    ASSERT_EQ(sys.runtime.loopStart[t], 0);
    ASSERT_EQ(size_t(sys.runtime.loopLength[t]) * 2, ref.size());
    const size_t halfSamples = kHalfBytes / 2;
    const size_t halves = ref.size() / halfSamples + 3;  // past the loop end
    std::vector<int16_t> stream(halves * halfSamples);
    COggVStm stm(&sys);
    for (size_t h = 0; h < halves; ++h)
        stm.FillHalf(kHalfBytes, t, reinterpret_cast<uint8_t*>(stream.data() + h * halfSamples));
    for (size_t i = 0; i < stream.size(); ++i)
        ASSERT_EQ(stream[i], ref[i % ref.size()]) << "sample " << i;
    // And the end of the tune meets its start smoothly (no step of a click).
    const int step = std::abs(int(ref.front()) - int(ref[ref.size() - 2]));
    EXPECT_LT(step, 2000);
}

}  // namespace
