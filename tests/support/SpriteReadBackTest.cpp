// The read-back gives a flipped sprite its own rectangle and names the flip.
#include <gtest/gtest.h>

#include <vector>

#include "render/CDx_Gr.h"
#include "render/SpriteRecord.h"
#include "support/GameFixture.h"
#include "support/SpriteReadBack.h"

namespace {

class SpriteReadBackTest : public ::testing::Test, public testsupport::GameFixture {};

// A sprite is queued, rendered and read back for each flip value. Flip 4 is the case outside the
// four that can be read back and is expected to come out unflipped.
TEST_F(SpriteReadBackTest, AFlippedSpriteReadsBackWithItsSourceAndItsFlip) {
    UseRecordingDevice();
    const uint32_t texel = 0xFFFFFFFF;
    // Slot 120 needs a texture before the draw, as a slot without one reads back as -1 and would
    // not match.
    game->graphics->GetDevice()->CreateTexture(120, gpu::Format::R8G8B8A8, 1, 1, &texel);
    struct Case {
        int flip, readBack;
    };
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{3, 3}, Case{4, 0}}) {
        SCOPED_TRACE(c.flip);
        game->graphics->ClearSprites();
        SpriteRecord s = PlainSprite(100, 200, 48, 64, 16, 32, 48, 64, 120);
        s.flip = c.flip;
        game->graphics->AddSprite(&s);
        // Emptied so that the single draw expected below belongs to this case.
        recording.draws.clear();
        game->graphics->RenderFrame();
        const std::vector<testsupport::Drawn> drawn =
            testsupport::ReadBackSprites(recording, game->graphics->GetVertices());
        ASSERT_EQ(drawn.size(), 1u);
        testsupport::Drawn want{120, 100, 200, 48, 64, 16, 32, 48, 64, 0xFFFFFFFF};
        want.flip = c.readBack;
        EXPECT_EQ(drawn[0], want);
    }
}

}  // namespace
