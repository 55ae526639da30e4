// Where a character's 25 x 25 cell lies in the glyph atlas.
#pragma once
#include <cstdint>

struct GlyphCell {
    char16_t code;  // in
    int32_t srcX;   // out
    int32_t srcY;
    int32_t slot;  // TextureSlot of the atlas page
};
