// Every generated picture loaded into a texture by the program's own PNG loader.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "platform/MessageBox.h"
#include "platform/WStr.h"
#include "render/CLoadTex.h"
#include "render/RenderTestSupport.h"
#include "support/MessageLog.h"
#include "tools/DataFolder.h"

namespace {

using namespace datafolder;

// Rows are packed without padding at two bytes per texel, so texel (32, 1) of a 512-wide texture
// starts at byte (512 + 32) * 2 = 1088.
uint16_t Texel(const gpu::RecordedTexture& t, int x, int y) {
    uint16_t v;
    std::memcpy(&v, t.texels.data() + (static_cast<size_t>(y) * t.width + x) * 2, 2);
    return v;
}

constexpr int kSlot = 120;
// Only the top bit is set: the alpha bit of a 16-bit texel whose colour bits are all zero.
constexpr uint16_t kOpaqueBlack = 0x8000;

TEST(SamplePictureReadBack, EveryListedPictureLoadsWithoutAMessage) {
    std::vector<testsupport::Box> boxes;
    testsupport::RecordBoxes record(boxes);
    rendertest::RecordingRenderer r;
    std::set<std::u16string> names;
    for (auto list :
         {u"grp/grp_0003.txt", u"scn/scn000_1.txt", u"scn/scn000_2.txt", u"scn/scn901_1.txt"}) {
        auto lines = SplitCrLf(ReadUtf16(DataDir() / std::u16string(list)));
        // The last piece is dropped before the names are collected; the set then loads a name
        // listed twice only once.
        lines.pop_back();
        names.insert(lines.begin(), lines.end());
    }
    for (const auto& n : names) {
        // Every picture uses the same slot, so it is emptied first; otherwise the null check below
        // could pass on the previous picture's texture.
        r.gr->ReleaseTexture(kSlot);
        CLoadTex loader(r.gr.get());
        EXPECT_TRUE(loader.LoadPngTexture(kSlot, ProgramPath(n))) << Narrow(n);
        ASSERT_NE(r.rec.slots[kSlot], nullptr) << Narrow(n);
        EXPECT_EQ(r.rec.slots[kSlot]->width, 512) << Narrow(n);
    }
    EXPECT_TRUE(boxes.empty()) << testing::PrintToString(boxes);
    // The system sheet last: its fade tile must come out opaque black, as fades expect.
    r.gr->ReleaseTexture(kSlot);
    CLoadTex loader(r.gr.get());
    ASSERT_TRUE(loader.LoadPngTexture(kSlot, ProgramPath(u"grp\\system00.png")));
    for (int y = 0; y < 16; ++y)
        for (int x = 32; x < 48; ++x)
            ASSERT_EQ(Texel(*r.rec.slots[kSlot], x, y), kOpaqueBlack) << x << "," << y;
}

}  // namespace
