// The glyph repertoire: the character ranges the atlas pages hold, in atlas
// order, each with the repertoire index of its first code.
#pragma once
#include <cstdint>

struct GlyphRange {
    char16_t first;
    int count;
    int firstIndex;
};

inline constexpr GlyphRange kGlyphRanges[] = {
    {u'\u0020', 96, 0},   {u'\u2160', 32, 96},     {u'\u25A0', 96, 128},    {u'\u3000', 256, 224},
    {u'\u31F0', 16, 480}, {u'\u4E00', 20992, 496}, {u'\uFF00', 240, 21488},
};

constexpr int kGlyphRepertoireSize = 21728;
static_assert(kGlyphRanges[6].firstIndex + kGlyphRanges[6].count == kGlyphRepertoireSize);

// The repertoire in atlas order into `out` (`units` long), the rest zero.
inline void FillGlyphRepertoire(char16_t* out, int units) {
    for (int i = 0; i < units; ++i) out[i] = 0;
    int n = 0;
    for (const GlyphRange& r : kGlyphRanges)
        for (int k = 0; k < r.count && n < units; ++k)
            out[n++] = static_cast<char16_t>(r.first + k);
}
