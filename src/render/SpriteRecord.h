// One draw request for CDx_Gr::AddSprite: 23 four-byte fields. Callers zero the
// whole record before filling it; the reserved fields are never read.
#pragma once
#include <cstdint>

struct SpriteRecord {
    int32_t x;  // left edge on the virtual screen, before scaling and rotation
    int32_t y;  // top edge
    int32_t z;  // not read
    int32_t w;  // size on the screen
    int32_t h;
    int32_t srcX;  // source rectangle in the texture, texels
    int32_t srcY;
    int32_t srcW;
    int32_t srcH;
    int32_t reserved9;
    int32_t reserved10;
    float scaleX;  // about the pivot; 1.0 = none
    float scaleY;
    int32_t flip;  // 0 none, 1 left-right, 2 top-bottom, 3 both; other values act as 0
    float pivotX;  // relative to x
    float pivotY;  // relative to y
    int32_t reserved16;
    int32_t angleX;     // 1/256 turns about the horizontal screen axis, 0..255
    int32_t angleY;     // about the vertical screen axis
    int32_t angleZ;     // in the screen plane
    int32_t blendMode;  // 0 normal, 1 destination-colour blend; others act as normal
    uint32_t colour;    // ARGB
    int32_t slot;       // TextureSlot 0..1567
};
static_assert(sizeof(SpriteRecord) == 23 * 4);

constexpr uint32_t kSpriteOpaqueWhite = 0xFFFFFFFF;

// A plain sprite: no flip, scale 1, no rotation, blend mode 0; every other field zero.
inline SpriteRecord PlainSprite(int x, int y, int w, int h, int srcX, int srcY, int srcW, int srcH,
                                int slot, uint32_t colour = kSpriteOpaqueWhite) {
    SpriteRecord s{};
    s.x = x;
    s.y = y;
    s.w = w;
    s.h = h;
    s.srcX = srcX;
    s.srcY = srcY;
    s.srcW = srcW;
    s.srcH = srcH;
    s.scaleX = 1.0f;
    s.scaleY = 1.0f;
    s.colour = colour;
    s.slot = slot;
    return s;
}
