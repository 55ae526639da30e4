// Loop files: the line reading of a text-mode Unicode stream and the values
// stored for each track.
#include <gtest/gtest.h>

#include "audio/LoopFileReader.h"
#include "audio/SoundFixture.h"
#include "support/ProgramForm.h"

namespace {

// Checks loop files at two levels. Whole files go through the temporary folder and
// loader.ReadLoopInfo into the per-track start and length in sys.runtime, with a table pairing
// each text with the two values expected. Below that, raw bytes go straight to LoopFileReader and
// single lines to ParseLoopValue, to pin down line ends, encodings and number parsing.
struct LoopCase {
    const char* name;
    std::u16string text;
    int start;
    int length;
};

// SoundFixture is already a gtest Test, so the parameter comes from WithParamInterface;
// TestWithParam would add a second Test base.
class LoopFiles : public SoundFixture, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(LoopFiles, StoresTheValuesOfTheTrack) {
    const LoopCase& c = GetParam();
    dir.Write("t.ogg.sli", LoopFile(c.text));
    // Stale values from an earlier track: a case that expects kLoopUnset passes because the read
    // itself resets the fields.
    sys.runtime.loopStart[9] = 77;
    sys.runtime.loopLength[9] = 77;
    ASSERT_TRUE(loader.ReadLoopInfo(dir.ProgramPath("t.ogg.sli"), 9));
    EXPECT_EQ(sys.runtime.loopStart[9], c.start);
    EXPECT_EQ(sys.runtime.loopLength[9], c.length);
    EXPECT_TRUE(boxes.empty());
}

// Values are read as unsigned 32-bit and stored as int: 4294967296 is one too many and leaves the
// field unset, while 3000000000 fits and is stored as -1294967296.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoopFiles,
    ::testing::Values(
        LoopCase{"TwoLines", u"LoopStart=44100\nLoopLength=88200", 44100, 88200},
        LoopCase{"TwoLinesEndingInNewline", u"LoopStart=44100\r\nLoopLength=88200\r\n", 44100,
                 88200},
        LoopCase{"CommentFirstAndBlankBetween", u";loop\nLoopStart=5\n\nLoopLength=6\n", 5, 6},
        LoopCase{"BlankAfterLengthLeavesItUnset", u"LoopStart=5\nLoopLength=6\n\n", 5, kLoopUnset},
        LoopCase{"CommentsOnly", u";a\n;b\n", kLoopUnset, kLoopUnset},
        LoopCase{"Empty", u"", kLoopUnset, kLoopUnset},
        LoopCase{"WrongKey", u"Start=5\nLoopLength=6", kLoopUnset, 6},
        LoopCase{"SpacesBeforeTheNumber", u"LoopStart=  12\nLoopLength= 34", 12, 34},
        LoopCase{"TooBigForThirtyTwoBits", u"LoopStart=4294967296\nLoopLength=1", kLoopUnset, 1},
        LoopCase{"AboveTheSignedRangeTurnsNegative", u"LoopStart=3000000000\nLoopLength=1",
                 static_cast<int>(3000000000u), 1},
        LoopCase{"LongLineReadInPieces",
                 u"LoopStart=1" + std::u16string(100, u'0') + u"\nLoopLength=2", kLoopUnset, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundFixture, AMissingLoopFileIsReported) {
    EXPECT_FALSE(loader.ReadLoopInfo(dir.ProgramPath("none.ogg.sli"), 0));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, ShownForm(dir / "none.ogg.sli") + u" ファイルが見つかりません");
    EXPECT_EQ(boxes[0].caption, u"Message");
}

TEST(LoopFileReader, PicksTheEncodingByItsMark) {
    std::u16string line;
    std::vector<unsigned char> utf8 = {0xEF, 0xBB, 0xBF, 'L', '=', '1', '\r', '\n', 'x'};
    LoopFileReader a(utf8);
    ASSERT_TRUE(a.ReadLine(line));
    EXPECT_EQ(line, u"L=1\n");
    ASSERT_TRUE(a.ReadLine(line));
    EXPECT_EQ(line, u"x");
    // At the end ReadLine returns false and does not touch the string, so a caller must test the
    // result and not look for an empty line.
    EXPECT_FALSE(a.ReadLine(line));
    EXPECT_EQ(line, u"x") << "the end leaves the last line";
    LoopFileReader b(Utf16Bytes(u"ab\ncd", false));
    ASSERT_TRUE(b.ReadLine(line));
    EXPECT_EQ(line, u"ab\n");
}

// A minus sign wraps around, trailing text ends the number, and a value over 4294967295 or without
// digits fails. The key must match from the first character, so a leading space is refused.
TEST(LoopFileReader, ParsesLikeScanfUnsigned) {
    uint32_t v = 9;
    EXPECT_TRUE(ParseLoopValue(u"K=-1", u"K=", v));
    EXPECT_EQ(v, 0xFFFFFFFFu);
    EXPECT_TRUE(ParseLoopValue(u"K=12abc", u"K=", v));
    EXPECT_EQ(v, 12u);
    EXPECT_FALSE(ParseLoopValue(u"K=", u"K=", v));
    EXPECT_FALSE(ParseLoopValue(u" K=1", u"K=", v));
    EXPECT_FALSE(ParseLoopValue(u"K=99999999999", u"K=", v));
}

}  // namespace
