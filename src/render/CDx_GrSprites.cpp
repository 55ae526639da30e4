/*
 * Turns sprite records into batch entries. AddSprite writes slot, colour and blend mode at index
 * spriteCount and four finished clip-space vertices at four times that index, so scaling, rotation
 * and flipping are done on the CPU. RenderFrame reads the same arrays by the same index.
 * usedEntries marks how far they have been written, and ClearSprites zeroes just that much.
 */
#include <cstring>

#include "app/System.h"
#include "data/MapSceneEntity.h"
#include "render/CDx_Gr.h"
#include "render/SpriteRecord.h"

namespace {

// Slots below this hold 512x512 sheets; from here on 128x128 glyph textures.
constexpr int kFirstGlyphTextureSlot = 528;
constexpr float kSheetTexels = 512.0f;
constexpr float kGlyphTexels = 128.0f;
constexpr int kAngleSteps = 256;
constexpr float kCornerDepth = 0.5f;

constexpr float kScreenWidth = 1280.0f;
constexpr float kScreenHeight = 720.0f;
// 1/1280 and about 1/720: screen x 0 becomes -1 and 1280 becomes +1, while y runs from about +1 at
// the top to -1 at the bottom.
constexpr float kClipScaleX = 0.00078125f;
constexpr float kClipScaleY = 0.00138888f;
constexpr float kDepthScale = 0.0001f;
constexpr float kRotatedDepth = 0.8192f;
constexpr float kColourScale = 1.0f / 256.0f;

// Sign of the texel inset on uL, uR, vT, vB by flip.
constexpr float kInsetSign[4][4] = {
    {+1, +1, +1, +1},
    {-1, -1, +1, +1},
    {+1, +1, -1, +1},
    {-1, +1, -1, +1},
};

// Per vertex: corner (left?, bottom?) and, by flip, whether it takes uR and vT.
struct CornerUse {
    bool left, bottom;
    bool useRight[4];
    bool useTop[4];
};
// The order is bottom left, top left, bottom right, top right. Flip 1 swaps left and right, 2
// swaps top and bottom, 3 does both.
constexpr CornerUse kCorners[kVerticesPerSprite] = {
    {true, true, {false, true, false, true}, {false, false, true, true}},
    {true, false, {false, true, false, true}, {true, true, false, false}},
    {false, true, {true, false, true, false}, {false, false, true, true}},
    {false, false, {true, false, true, false}, {true, true, false, false}},
};

}  // namespace

int CDx_Gr::AddSprite(const SpriteRecord* s) {
    // A slot or angle out of range would index past the slots or the tables.
    if (s->slot < 0 || s->slot >= texslot::kSlotCount) return 0;
    for (int angle : {s->angleX, s->angleY, s->angleZ})
        if (angle < 0 || angle >= kAngleSteps) return 0;

    const uint32_t i = spriteCount;
    spriteSlots[i] = s->slot;
    spriteColours[i] = s->colour;
    spriteBlendModes[i] = s->blendMode;
    // At 14969 the count stops, so each further sprite overwrites the last entry, which has room
    // but is never drawn.
    if (i < kMaxSprites) spriteCount = i + 1;
    if (usedEntries <= i) usedEntries = i + 1;

    // Source pixels become texture fractions: srcX 64 with srcW 32 gives 0.125 to 0.1875 on a
    // sheet, but 0.5 to 0.75 on a glyph texture, before the inset.
    const float texels = s->slot < kFirstGlyphTextureSlot ? kSheetTexels : kGlyphTexels;
    const float inset = system ? system->GetRuntime().texelInset : 0.0f;
    const int flip = (s->flip >= 1 && s->flip <= 3) ? s->flip : 0;
    const float* sign = kInsetSign[flip];
    const float uL = static_cast<float>(s->srcX) / texels + sign[0] * inset;
    const float uR = static_cast<float>(s->srcX + s->srcW) / texels + sign[1] * inset;
    const float vT = static_cast<float>(s->srcY) / texels + sign[2] * inset;
    const float vB = static_cast<float>(s->srcY + s->srcH) / texels + sign[3] * inset;

    const float X = static_cast<float>(s->x), Y = static_cast<float>(s->y);
    const float W = static_cast<float>(s->w), H = static_cast<float>(s->h);
    const float PX = X + s->pivotX, PY = Y + s->pivotY;
    // Corners are taken relative to the pivot, so scale and rotation leave that point in place; PX
    // and PY are added back later. With x 100, w 40, pivotX 20 and scaleX 2 the edges are -40 and
    // 40, on screen 80 to 160.
    const float left = (X - PX) * s->scaleX;
    const float right = (X + W - PX) * s->scaleX;
    const float top = (Y - PY) * s->scaleY;
    const float bottom = (Y + H - PY) * s->scaleY;

    const float r = static_cast<float>((s->colour >> 16) & 0xFF) * kColourScale;
    const float g = static_cast<float>((s->colour >> 8) & 0xFF) * kColourScale;
    const float b = static_cast<float>(s->colour & 0xFF) * kColourScale;
    const float a = static_cast<float>(s->colour >> 24) * kColourScale;

    const bool rotated = s->angleX != 0 || s->angleY != 0 || s->angleZ != 0;
    // The sine table follows the 256 cosines in the same block. A rotated sprite needs mapScene,
    // so AttachGame must have set it by then.
    const double* cosTable = rotated ? mapScene->GetCosTable() : nullptr;
    const double* sinTable = rotated ? cosTable + kAngleSteps : nullptr;

    for (int k = 0; k < kVerticesPerSprite; ++k) {
        const CornerUse& c = kCorners[k];
        float x = c.left ? left : right;
        float y = c.bottom ? bottom : top;
        float z = kCornerDepth;
        // Turns about z, then y, then x; the order matters once more than one angle is set.
        if (rotated) {
            float cs = static_cast<float>(cosTable[s->angleZ]);
            float sn = static_cast<float>(sinTable[s->angleZ]);
            const float x1 = x * cs - y * sn;
            const float y1 = x * sn + y * cs;
            cs = static_cast<float>(cosTable[s->angleY]);
            sn = static_cast<float>(sinTable[s->angleY]);
            const float x2 = x1 * cs + z * sn;
            const float z1 = z * cs - x1 * sn;
            cs = static_cast<float>(cosTable[s->angleX]);
            sn = static_cast<float>(sinTable[s->angleX]);
            const float y2 = y1 * cs - z1 * sn;
            const float z2 = z1 * cs + y1 * sn;
            x = x2;
            y = y2;
            z = z2;
        }
        const float xs = x + PX, ys = y + PY;
        gpu::Vertex& v = vertices[i * kVerticesPerSprite + k];
        v.x = -(kScreenWidth - 2.0f * xs) * kClipScaleX;
        v.y = (kScreenHeight - 2.0f * ys) * kClipScaleY;
        // The offset lifts rotated corners, whose depth can be negative: z -100 becomes 0.8092,
        // while an unrotated corner stays at 0.00005.
        v.z = z * kDepthScale + (rotated ? kRotatedDepth : 0.0f);
        v.r = r;
        v.g = g;
        v.b = b;
        v.a = a;
        v.u = c.useRight[flip] ? uR : uL;
        v.v = c.useTop[flip] ? vT : vB;
    }
    return 1;
}

// Writes no vertices, so the entry keeps those it had, zero after a clear.
void CDx_Gr::AddSpriteAttributes(int slot, int colour, int blendMode) {
    const uint32_t i = spriteCount;
    spriteSlots[i] = slot;
    spriteColours[i] = static_cast<uint32_t>(colour);
    spriteBlendModes[i] = blendMode;
    if (i < kMaxSprites) spriteCount = i + 1;
    if (usedEntries <= i) usedEntries = i + 1;
}

void CDx_Gr::ClearSprites() {
    // Entries past usedEntries are still zero from the previous clear.
    spriteCount = 0;
    // spriteBlendModes is not zeroed, as both ways of adding a sprite write it before the entry
    // can be drawn.
    std::memset(spriteSlots, 0, sizeof spriteSlots[0] * usedEntries);
    std::memset(spriteColours, 0, sizeof spriteColours[0] * usedEntries);
    std::memset(vertices, 0, sizeof vertices[0] * kVerticesPerSprite * usedEntries);
    usedEntries = 0;
}
