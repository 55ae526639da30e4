/*
 * Queues sprites, calls RenderFrame and inspects what the recording device in r.rec saw: uploads,
 * blend changes, draws, clears and presents. A frame uploads the queued vertices and then draws
 * one quad per counted sprite in queue order. The default RecordingRenderer has already created
 * its device, while one built with false leaves that to the test. Setting r.rec.status or
 * r.rec.createResult afterwards simulates a lost device or a failed creation, which the device
 * tests follow through release, re-creation and RecoverDevice.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "platform/MessageBox.h"
#include "render/Dib.h"
#include "support/MessageLog.h"

using rendertest::RecordingRenderer;
using rendertest::Sprite;

namespace {

// A failed ASSERT here returns from this helper alone; the calling test carries on.
void MakeTexture(CDx_Gr& gr, int slot) {
    Dib dib(512, 512, 8);
    ASSERT_EQ(gr.CreateTexture16FromDib8(slot, &dib), 1);
}

// The factor is the sprite colour multiplied by its alpha, each byte divided by 256, with alpha
// itself in the last place. Mode 1 with 0x40200000 has red 32 / 256 = 0.125 and alpha 64 / 256 =
// 0.25, so red ends as 0.03125.
struct BlendCase {
    int mode;
    uint32_t colour;
    int state;
    float factor[4];
};

TEST(CDx_GrRenderFrame, BlendStateAndFactorPerSprite) {
    // In mode 0 the colour picks the state: opaque white gives 0, the two translucent whites give
    // 1, and an opaque colour other than white gives 2. Both mode 1 rows use state 5 whatever
    // their alpha, and modes 2 and -3 fall back to state 0.
    const BlendCase cases[] = {
        {0,
         0xFFFFFFFF,
         0,
         {0.99609375f * 0.99609375f, 0.99609375f * 0.99609375f, 0.99609375f * 0.99609375f,
          0.99609375f}},
        {0, 0x80FFFFFF, 1, {0.498046875f, 0.498046875f, 0.498046875f, 0.5f}},
        {0,
         0xFF808080,
         2,
         {0.5f * 0.99609375f, 0.5f * 0.99609375f, 0.5f * 0.99609375f, 0.99609375f}},
        {0, 0x00FFFFFF, 1, {0, 0, 0, 0}},
        {1,
         0xFFFFFFFF,
         5,
         {0.99609375f * 0.99609375f, 0.99609375f * 0.99609375f, 0.99609375f * 0.99609375f,
          0.99609375f}},
        {1, 0x40200000, 5, {0.125f * 0.25f, 0, 0, 0.25f}},
        {2, 0x80808080, 0, {0.25f, 0.25f, 0.25f, 0.5f}},
        {-3, 0xFF000000, 0, {0, 0, 0, 0.99609375f}},
    };
    for (const BlendCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " colour " << std::hex << c.colour);
        RecordingRenderer r;
        SpriteRecord s = Sprite(0, 0, 8, 8, 0, c.colour, c.mode);
        r.gr->AddSprite(&s);
        r.gr->RenderFrame();
        // Stops here if nothing was drawn, since the next lines index the first draw.
        ASSERT_EQ(r.rec.draws.size(), 1u);
        EXPECT_EQ(r.rec.draws[0].blendState, c.state);
        for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(r.rec.draws[0].factor[k], c.factor[k]);
    }
}

TEST(CDx_GrRenderFrame, DrawsInQueueOrderWithOneQuadEach) {
    RecordingRenderer r;
    MakeTexture(*r.gr, 3);
    MakeTexture(*r.gr, 600);
    const int slots[] = {3, 600, 3, 7};  // 7 is empty
    for (int slot : slots) {
        SpriteRecord s = Sprite(0, 0, 8, 8, slot);
        r.gr->AddSprite(&s);
    }
    EXPECT_EQ(r.gr->RenderFrame(), 0);
    ASSERT_EQ(r.rec.draws.size(), 4u);
    // An empty slot does not skip the sprite: its quad is still drawn, with no texture bound,
    // recorded as -1.
    const int bound[] = {3, 600, 3, -1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(r.rec.draws[i].slot, bound[i]);
        EXPECT_EQ(r.rec.draws[i].firstIndex, static_cast<uint32_t>(4 * i));
    }
    // Only the queued sprites' corners go up.
    EXPECT_EQ(r.rec.uploadedVertices, 16u);
}

TEST(CDx_GrRenderFrame, UploadCoversTheQueuedEntriesAndTheOneAfterTheLimit) {
    RecordingRenderer r;
    for (uint32_t i = 0; i < kMaxSprites; ++i) {
        SpriteRecord s = Sprite(static_cast<int>(i % 1280), 0, 1, 1, 1);
        r.gr->AddSprite(&s);
    }
    // This sprite goes into the entry after the limit. It is uploaded with the rest but not drawn,
    // so the frame has kMaxSprites draws and yet kSpriteVertexCount vertices.
    SpriteRecord late = Sprite(20, 0, 1, 1, 2);
    r.gr->AddSprite(&late);
    r.gr->RenderFrame();
    ASSERT_EQ(r.rec.uploadedVertices, static_cast<size_t>(kSpriteVertexCount));
    EXPECT_EQ(r.rec.draws.size(), static_cast<size_t>(kMaxSprites));
    EXPECT_EQ(0, std::memcmp(r.rec.vertices.data(), r.gr->GetVertices(),
                             sizeof(gpu::Vertex) * kSpriteVertexCount));

    // A smaller batch after the clear uploads its own entries, as written.
    r.gr->ClearSprites();
    for (int i = 0; i < 3; ++i) {
        SpriteRecord s = Sprite(8 * i, 4, 8, 8, 1, 0x80FFFFFF);
        r.gr->AddSprite(&s);
    }
    r.gr->RenderFrame();
    // Three sprites of four vertices each; the earlier full batch must not inflate the upload.
    ASSERT_EQ(r.rec.uploadedVertices, 12u);
    EXPECT_EQ(0, std::memcmp(r.rec.vertices.data(), r.gr->GetVertices(), sizeof(gpu::Vertex) * 12));
    EXPECT_EQ(r.rec.draws.size(), 3u);
}

TEST(CDx_GrRenderFrame, BlendIsSetOnlyWhenNeeded) {
    RecordingRenderer r;
    // Three opaque white sprites share state 0; the translucent ones each set theirs.
    const uint32_t colours[] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
                                0x80FFFFFF, 0x80FFFFFF, 0xFFFFFFFF};
    for (uint32_t c : colours) {
        SpriteRecord s = Sprite(0, 0, 8, 8, 0, c);
        r.gr->AddSprite(&s);
    }
    // Taken before the frame so that blend sets made while the device was being created do not
    // count.
    const int before = r.rec.blendSets;
    r.gr->RenderFrame();
    // One set for the first white sprite, none for the next two, one for each translucent sprite,
    // and one for the return to white: 1 + 0 + 0 + 1 + 1 + 1 = 4.
    EXPECT_EQ(r.rec.blendSets - before, 4);
}

TEST(CDx_GrRenderFrame, EmptyBatchStillClearsAndPresents) {
    RecordingRenderer r;
    r.system.GetScreenMetrics().vsyncOn = 1;
    EXPECT_EQ(r.gr->RenderFrame(), 0);
    EXPECT_EQ(r.rec.clears, 1);
    EXPECT_EQ(r.rec.presents, 1);
    EXPECT_TRUE(r.rec.lastVsync);
    EXPECT_TRUE(r.rec.draws.empty());
    // The setting is read again for each frame, so a change takes effect without re-creating the
    // device.
    r.system.GetScreenMetrics().vsyncOn = 0;
    r.gr->RenderFrame();
    EXPECT_FALSE(r.rec.lastVsync);
}

TEST(CDx_GrRenderFrame, LostDeviceAtPresentSetsDeviceLost) {
    // The returned result and the removal reason differ for a hung device: RenderFrame returns the
    // removed code, and the hang is visible only through GetDeviceRemovedReason().
    const struct {
        gpu::Status status;
        long result;
        long reason;
    } cases[] = {
        {gpu::Status::Reset, kDxgiErrorDeviceReset, kDxgiErrorDeviceReset},
        {gpu::Status::Removed, kDxgiErrorDeviceRemoved, kDxgiErrorDeviceRemoved},
        {gpu::Status::Hung, kDxgiErrorDeviceRemoved, kDxgiErrorDeviceHung},
    };
    for (const auto& c : cases) {
        RecordingRenderer r;
        EXPECT_EQ(r.gr->GetDeviceRemovedReason(), 0);
        // Set after construction, so the device starts healthy and the loss first appears during
        // this frame.
        r.rec.status = c.status;
        EXPECT_EQ(r.gr->RenderFrame(), static_cast<int>(c.result));
        EXPECT_EQ(r.system.GetScreenMetrics().deviceLost, 1);
        EXPECT_EQ(r.gr->GetDeviceRemovedReason(), c.reason);
    }
}

TEST(CDx_GrDevice, ReleaseAllIsSafeUncreatedAndTwice) {
    RecordingRenderer r(false);
    EXPECT_TRUE(r.gr->ReleaseAll());
    // A renderer that never had InitDevice called on it; releasing must still succeed, and so must
    // releasing again.
    CDx_Gr bare;
    EXPECT_TRUE(bare.ReleaseAll());
    EXPECT_TRUE(bare.ReleaseAll());
    EXPECT_EQ(bare.GetDeviceRemovedReason(), 0);
}

TEST(CDx_GrDevice, RecreationEmptiesEverySlot) {
    RecordingRenderer r;
    MakeTexture(*r.gr, 0);
    // Slots 0 and 1567 are the two ends of the slot range, so a reset loop that misses either end
    // is caught.
    MakeTexture(*r.gr, 1567);
    EXPECT_TRUE(r.gr->ReleaseAll());
    r.gr->ResetPointers();
    EXPECT_EQ(r.gr->InitDevice(), 1);
    // One creation by the RecordingRenderer constructor and one by the InitDevice call above.
    EXPECT_EQ(r.rec.creates, 2);
    for (int slot = 0; slot < texslot::kSlotCount; ++slot) ASSERT_FALSE(r.gr->HasTexture(slot));
}

TEST(CDx_GrDevice, InitDevicePassesTheFailureOn) {
    RecordingRenderer r(false);
    r.rec.createResult = -1;
    EXPECT_EQ(r.gr->InitDevice(), -1);
}

}  // namespace

namespace {

TEST(CDx_GrDevice, RecoverDeviceRecreatesAHungOrResetDevice) {
    // A marker that none of the creation results equals. It shows that RecoverDevice writes its
    // output only when it tries to create the device again.
    constexpr int kUntouched = 7;
    const struct {
        gpu::Status status;
        int createResult;
        long result;
        int creates;
        size_t boxes;
        int created;  // what the caller learns of the re-creation
    } cases[] = {
        {gpu::Status::Ok, 1, 0, 1, 0, kUntouched},
        {gpu::Status::Hung, 1, 0, 2, 1, 1},
        {gpu::Status::Reset, 1, 0, 2, 1, 1},
        {gpu::Status::Removed, 1, kDxgiErrorDeviceRemoved, 1, 1, kUntouched},
        {gpu::Status::Reset, gpu::kCreateFailed, gpu::kCreateFailed, 2, 1, gpu::kCreateFailed},
    };
    // Hung and reset devices are created again, so the count rises from 1 to 2 even when the new
    // attempt fails. A removed device is not: its error comes back and created keeps its marker.
    // Every loss shows one message box, and a healthy device shows none.
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.status));
        std::vector<testsupport::Box> boxes;
        // Must exist before RecoverDevice runs so that its message boxes land in the vector.
        testsupport::RecordBoxes record(boxes);
        RecordingRenderer r;
        r.rec.status = c.status;
        r.rec.createResult = c.createResult;
        int created = kUntouched;
        EXPECT_EQ(r.gr->RecoverDevice(&created), c.result);
        EXPECT_EQ(created, c.created);
        EXPECT_EQ(r.rec.creates, c.creates);
        ASSERT_EQ(boxes.size(), c.boxes);
        if (c.boxes) {
            EXPECT_EQ(boxes[0], (testsupport::Box{u"失敗しました。", u"Message"}));
        }
    }
}

}  // namespace
