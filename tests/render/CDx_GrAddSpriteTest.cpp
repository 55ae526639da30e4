/*
 * Feeds sprite records to AddSprite on a RecordingRenderer and reads the result back through
 * GetVertices(). A sprite takes four consecutive vertices (left-bottom, left-top, right-bottom,
 * right-top), so sprite n starts at vertex 4n. Positions are given on a 1280x720 virtual screen
 * and checked in clip space, where x and y run from -1 to 1 and y points up. The later tests cover
 * colour, the sprite limit, rejected records and the zeroing done by ClearSprites.
 */
#include <gtest/gtest.h>

#include <functional>

#include "RenderTestSupport.h"

using rendertest::RecordingRenderer;
using rendertest::Sprite;

namespace {

struct Corner {
    float xs, ys, u, v;  // virtual-screen position and texture coordinate
};

// The edit runs on a shared base sprite, so a case spells out just what differs from it. Expected
// corners are in virtual-screen units, while z is the final depth.
struct VertexCase {
    const char* name;
    std::function<void(SpriteRecord&)> edit;
    Corner expected[4];  // left-bottom, left-top, right-bottom, right-top
    float z;
};

constexpr float kH = 0.001f;  // texel inset used by the table
// A 64x32 sprite at (100, 50) from source (16, 32) of a 512 sheet.
constexpr float uL = 16.0f / 512, uR = 80.0f / 512, vT = 32.0f / 512, vB = 64.0f / 512;
// Half a unit of depth at 0.0001 per unit. A sprite turned about an axis also gets 0.8192 added.
constexpr float kFlat = 0.00005f;
constexpr float kTurned = 0.8192f + 0.00005f;

// Half of the 64x32 base size, which puts the pivot of a sprite at (100, 50) on the screen point
// (132, 66).
void Centre(SpriteRecord& s) {
    s.pivotX = 32;
    s.pivotY = 16;
}

// The plain case spans x 100 to 100 + 64 = 164 and y 50 to 50 + 32 = 82. Flips swap texture
// coordinates and leave positions alone; the sign of the inset changes with the flip and is part
// of what is checked. Slots 527 and 528 sit on either side of the switch from 512 to 128 texels,
// so the same source x of 16 becomes 16/512 or 16/128.
const VertexCase kCases[] = {
    {"plain",
     [](SpriteRecord&) {},
     {{100, 82, uL + kH, vB + kH},
      {100, 50, uL + kH, vT + kH},
      {164, 82, uR + kH, vB + kH},
      {164, 50, uR + kH, vT + kH}},
     kFlat},
    {"flip left-right",
     [](SpriteRecord& s) { s.flip = 1; },
     {{100, 82, uR - kH, vB + kH},
      {100, 50, uR - kH, vT + kH},
      {164, 82, uL - kH, vB + kH},
      {164, 50, uL - kH, vT + kH}},
     kFlat},
    {"flip top-bottom",
     [](SpriteRecord& s) { s.flip = 2; },
     {{100, 82, uL + kH, vT - kH},
      {100, 50, uL + kH, vB + kH},
      {164, 82, uR + kH, vT - kH},
      {164, 50, uR + kH, vB + kH}},
     kFlat},
    {"flip both",
     [](SpriteRecord& s) { s.flip = 3; },
     {{100, 82, uR + kH, vT - kH},
      {100, 50, uR + kH, vB + kH},
      {164, 82, uL - kH, vT - kH},
      {164, 50, uL - kH, vB + kH}},
     kFlat},
    {"unknown flip acts as none",
     [](SpriteRecord& s) { s.flip = -1; },
     {{100, 82, uL + kH, vB + kH},
      {100, 50, uL + kH, vT + kH},
      {164, 82, uR + kH, vB + kH},
      {164, 50, uR + kH, vT + kH}},
     kFlat},
    {"last sheet slot uses 512 texels",
     [](SpriteRecord& s) { s.slot = 527; },
     {{100, 82, uL + kH, vB + kH},
      {100, 50, uL + kH, vT + kH},
      {164, 82, uR + kH, vB + kH},
      {164, 50, uR + kH, vT + kH}},
     kFlat},
    {"glyph slot uses 128 texels",
     [](SpriteRecord& s) { s.slot = 528; },
     {{100, 82, 16.0f / 128 + kH, 64.0f / 128 + kH},
      {100, 50, 16.0f / 128 + kH, 32.0f / 128 + kH},
      {164, 82, 80.0f / 128 + kH, 64.0f / 128 + kH},
      {164, 50, 80.0f / 128 + kH, 32.0f / 128 + kH}},
     kFlat},
    {"scale about the origin",
     [](SpriteRecord& s) { s.scaleX = 0.5f, s.scaleY = 3.0f; },
     {{100, 146, uL + kH, vB + kH},
      {100, 50, uL + kH, vT + kH},
      {132, 146, uR + kH, vB + kH},
      {132, 50, uR + kH, vT + kH}},
     kFlat},
    {"scale about the centre",
     [](SpriteRecord& s) {
         // The pivot (132, 66) stays put: half of the doubled width is 64, giving x 68 to 196, and
         // half of the doubled height is 32, giving y 34 to 98.
         Centre(s);
         s.scaleX = s.scaleY = 2.0f;
     },
     {{68, 98, uL + kH, vB + kH},
      {68, 34, uL + kH, vT + kH},
      {196, 98, uR + kH, vB + kH},
      {196, 34, uR + kH, vT + kH}},
     kFlat},
    {"quarter turn in the screen plane",
     [](SpriteRecord& s) {
         // A full turn is 256 steps, so 64 is a quarter, clockwise on the screen. An offset (x, y)
         // from the pivot becomes (-y, x): left-bottom (-32, 16) goes to (-16, -32), which is
         // (116, 34).
         Centre(s);
         s.angleZ = 64;
     },
     {{116, 34, uL + kH, vB + kH},
      {148, 34, uL + kH, vT + kH},
      {116, 98, uR + kH, vB + kH},
      {148, 98, uR + kH, vT + kH}},
     kTurned},
    {"half turn in the screen plane",
     [](SpriteRecord& s) {
         // Both offsets change sign, so left-bottom (-32, 16) lands at (132 + 32, 66 - 16) = (164,
         // 50).
         Centre(s);
         s.angleZ = 128;
     },
     {{164, 50, uL + kH, vB + kH},
      {164, 82, uL + kH, vT + kH},
      {100, 50, uR + kH, vB + kH},
      {100, 82, uR + kH, vT + kH}},
     kTurned},
};

// Position, depth and texture coordinate of each corner.
TEST(CDx_GrAddSprite, VertexTable) {
    for (const VertexCase& c : kCases) {
        SCOPED_TRACE(c.name);
        RecordingRenderer r(false);
        // Must be set before AddSprite, which works the inset into the texture coordinates it
        // writes.
        r.system.GetRuntime().texelInset = kH;
        SpriteRecord s = Sprite(100, 50, 64, 32, 0);
        s.srcX = 16;
        s.srcY = 32;
        c.edit(s);
        ASSERT_EQ(r.gr->AddSprite(&s), 1);
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(k);
            const gpu::Vertex& v = r.gr->GetVertices()[k];
            // Virtual x 100 becomes (200 - 1280) / 1280 = -0.84375. The y tolerance is wider
            // because y ends slightly short of the clip edge, as the full-screen test below shows.
            EXPECT_NEAR(v.x, (2 * c.expected[k].xs - 1280) / 1280, 1e-5);
            EXPECT_NEAR(v.y, (720 - 2 * c.expected[k].ys) / 720, 2e-5);
            EXPECT_NEAR(v.z, c.z, 1e-6);
            EXPECT_NEAR(v.u, c.expected[k].u, 1e-6);
            EXPECT_NEAR(v.v, c.expected[k].v, 1e-6);
        }
    }
}

TEST(CDx_GrAddSprite, TurnsAboutTheScreenAxesMoveDepth) {
    RecordingRenderer r(false);
    SpriteRecord s = Sprite(100, 50, 64, 32, 0);
    Centre(s);
    s.angleY = 64;  // every corner swings onto the vertical axis at x = +0.5
    r.gr->AddSprite(&s);
    s.angleY = 0;
    s.angleX = 64;  // every corner onto the horizontal axis at y = -0.5
    r.gr->AddSprite(&s);
    // Corner offsets from the pivot, in vertex order. They turn into depth once the sprite stands
    // edge-on.
    const float offsetX[4] = {-32, -32, 32, 32};
    const float offsetY[4] = {16, -16, 16, -16};
    for (int k = 0; k < 4; ++k) {
        const gpu::Vertex& aboutY = r.gr->GetVertices()[k];
        // The pivot x of 132 plus the half unit of depth, which the quarter turn swings into x.
        // For the left corners z is 0.0032 + 0.8192 = 0.8224.
        EXPECT_NEAR(aboutY.x, (2 * (132.5f) - 1280) / 1280, 1e-5);
        EXPECT_NEAR(aboutY.z, -offsetX[k] * 0.0001f + 0.8192f, 1e-6);
        const gpu::Vertex& aboutX = r.gr->GetVertices()[4 + k];
        // Here the half unit moves y up from 66 to 65.5, and the vertical offset becomes depth: a
        // bottom corner gets 0.0016 + 0.8192 = 0.8208.
        EXPECT_NEAR(aboutX.y, (720 - 2 * (65.5f)) / 720, 2e-5);
        EXPECT_NEAR(aboutX.z, offsetY[k] * 0.0001f + 0.8192f, 1e-6);
    }
}

// x reaches -1 and 1 exactly, but y stops 0.0000064 short of the edge at both top and bottom.
TEST(CDx_GrAddSprite, FullScreenSpriteReachesTheClipEdges) {
    RecordingRenderer r(false);
    r.system.GetRuntime().texelInset = 0;
    SpriteRecord s = Sprite(0, 0, 1280, 720, 0);
    r.gr->AddSprite(&s);
    const gpu::Vertex* v = r.gr->GetVertices();
    EXPECT_FLOAT_EQ(v[0].x, -1.0f);
    EXPECT_FLOAT_EQ(v[3].x, 1.0f);
    EXPECT_FLOAT_EQ(v[1].y, 0.9999936f);
    EXPECT_FLOAT_EQ(v[0].y, -0.9999936f);
}

// The colour is packed as alpha, red, green, blue from the high byte down. 0x80 gives 128 / 256 =
// 0.5, and a full 0xFF gives 255 / 256 = 0.99609375, so a channel cannot reach 1.
TEST(CDx_GrAddSprite, ColourIsDividedBy256) {
    RecordingRenderer r(false);
    SpriteRecord s = Sprite(0, 0, 8, 8, 0, 0x80FF4000);
    r.gr->AddSprite(&s);
    for (int k = 0; k < 4; ++k) {
        const gpu::Vertex& v = r.gr->GetVertices()[k];
        EXPECT_FLOAT_EQ(v.r, 0.99609375f);
        EXPECT_FLOAT_EQ(v.g, 0.25f);
        EXPECT_FLOAT_EQ(v.b, 0.0f);
        EXPECT_FLOAT_EQ(v.a, 0.5f);
    }
}

TEST(CDx_GrAddSprite, CountStopsAtTheLimitAndTheOverflowEntryIsReused) {
    RecordingRenderer r(false);
    for (uint32_t i = 0; i < kMaxSprites; ++i) {
        SpriteRecord s = Sprite(0, 0, 1, 1, 1);
        r.gr->AddSprite(&s);
    }
    EXPECT_EQ(r.gr->GetSpriteCount(), kMaxSprites);
    // Past the limit the sprite is still written, one entry beyond the counted ones, so the vertex
    // array needs room for kMaxSprites + 1 entries.
    SpriteRecord late = Sprite(10, 0, 1, 1, 2);
    r.gr->AddSprite(&late);
    late.x = 20;
    r.gr->AddSprite(&late);
    EXPECT_EQ(r.gr->GetSpriteCount(), kMaxSprites);
    // Both overflow sprites went into entry 14,969; the second overwrote the first.
    EXPECT_NEAR(r.gr->GetVertices()[kMaxSprites * 4].x, (2 * 20.0f - 1280) / 1280, 1e-6);
}

// Valid slots are 0 to 1567 and valid angles 0 to 255. A record outside them returns 0 and takes
// no entry; the count is read after all five, so a single leak would show.
TEST(CDx_GrAddSprite, OutOfRangeSlotOrAngleIsDropped) {
    RecordingRenderer r(false);
    const std::function<void(SpriteRecord&)> bad[] = {
        [](SpriteRecord& s) { s.slot = -1; },     [](SpriteRecord& s) { s.slot = 1568; },
        [](SpriteRecord& s) { s.angleX = 256; },  [](SpriteRecord& s) { s.angleY = -1; },
        [](SpriteRecord& s) { s.angleZ = 1000; },
    };
    for (const auto& edit : bad) {
        SpriteRecord s = Sprite(0, 0, 8, 8, 0);
        edit(s);
        EXPECT_EQ(r.gr->AddSprite(&s), 0);
    }
    EXPECT_EQ(r.gr->GetSpriteCount(), 0u);
    // The highest valid slot and angle together, to pin the upper bounds from the inside.
    SpriteRecord ok = Sprite(0, 0, 8, 8, 1567);
    ok.angleZ = 255;
    EXPECT_EQ(r.gr->AddSprite(&ok), 1);
    EXPECT_EQ(r.gr->GetSpriteCount(), 1u);
}

TEST(CDx_GrAddSprite, ClearSpritesEmptiesTheBatch) {
    RecordingRenderer r(false);
    SpriteRecord s = Sprite(5, 5, 8, 8, 3);
    r.gr->AddSprite(&s);
    r.gr->ClearSprites();
    EXPECT_EQ(r.gr->GetSpriteCount(), 0u);
    EXPECT_EQ(r.gr->GetVertices()[0].x, 0.0f);
    EXPECT_EQ(r.gr->GetVertices()[3].u, 0.0f);
}

TEST(CDx_GrAddSprite, ClearZeroesEveryEntryWrittenSinceTheLastClear) {
    RecordingRenderer r(false);
    // Shrinking and growing batches would expose a clear that covers too few entries. The largest
    // writes 40 sprites plus one attribute entry, well inside the 64 entries checked; the batch of
    // 0 leaves the attribute entry alone.
    for (int batch : {40, 3, 0, 7}) {
        for (int i = 0; i < batch; ++i) {
            SpriteRecord s = Sprite(i, i, 8, 8, 5, 0x80FF4000);
            s.angleZ = i % 2 ? 64 : 0;
            r.gr->AddSprite(&s);
        }
        // Attributes alone also take an entry.
        r.gr->AddSpriteAttributes(9, 0x12345678, 1);
        r.gr->ClearSprites();
        const gpu::Vertex* v = r.gr->GetVertices();
        // Bytes are compared instead of floats, so even a negative zero left behind fails.
        const auto* bytes = reinterpret_cast<const unsigned char*>(v);
        for (size_t k = 0; k < sizeof(gpu::Vertex) * 4 * 64; ++k)
            ASSERT_EQ(bytes[k], 0) << "batch " << batch << " byte " << k;
        EXPECT_EQ(r.gr->GetSpriteCount(), 0u);
    }
}

}  // namespace
