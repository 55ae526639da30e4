// The sprites of a rendered frame read back from the recording device: each
// draw as the rectangle the painter gave, with its colour, its flip and the
// blend state the renderer chose for it.
#pragma once
#include <cmath>
#include <cstdint>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/Gpu.h"

namespace testsupport {

// The device's blend states, as Drawn::blend holds them.
constexpr int kBlendTextureAlpha = 0;  // opaque white: the texture's own transparency
constexpr int kBlendTranslucent = 1;   // alpha below 255
constexpr int kBlendTinted = 2;        // opaque, not white
constexpr int kBlendDestColour = 5;    // blend mode 1

// One queued sprite as the painters gave it.
struct Drawn {
    int slot;  // -1: the slot held no texture when it was drawn
    int x, y, w, h;
    int srcX, srcY, srcW, srcH;
    uint32_t colour;
    int blend = kBlendTextureAlpha;  // the blend state the renderer chose
    int flip = 0;                    // 0 none, 1 left-right, 2 top-bottom, 3 both
};

inline bool operator==(const Drawn& a, const Drawn& b) {
    return a.slot == b.slot && a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h &&
           a.srcX == b.srcX && a.srcY == b.srcY && a.srcW == b.srcW && a.srcH == b.srcH &&
           a.colour == b.colour && a.blend == b.blend && a.flip == b.flip;
}

inline std::ostream& operator<<(std::ostream& os, const Drawn& d) {
    os << "{slot " << d.slot << " at " << d.x << "," << d.y << " " << d.w << "x" << d.h << " src "
       << d.srcX << "," << d.srcY << " " << d.srcW << "x" << d.srcH << " colour " << std::hex
       << d.colour << std::dec << " blend " << d.blend;
    if (d.flip != 0) os << " flip " << d.flip;
    return os << "}";
}

namespace readback {
inline int ScreenX(float clip) {
    return static_cast<int>(std::lround((clip / 0.00078125f + 1280.0f) / 2.0f));
}
inline int ScreenY(float clip) {
    return static_cast<int>(std::lround((720.0f - clip / 0.00138888f) / 2.0f));
}
inline uint32_t Channel(float c) {
    return static_cast<uint32_t>(std::lround(c * 256.0f));
}
}  // namespace readback

// The draws of the device's last frame, in draw order, from the vertices it was given.
inline std::vector<Drawn> ReadBackSprites(const gpu::Recording& rec, const gpu::Vertex* v) {
    using namespace readback;
    std::vector<Drawn> out;
    out.reserve(rec.draws.size());
    for (const gpu::RecordedDraw& d : rec.draws) {
        const gpu::Vertex& topLeft = v[d.firstIndex + 1];
        const gpu::Vertex& bottomRight = v[d.firstIndex + 2];
        const float texels = d.slot < 528 ? 512.0f : 128.0f;
        Drawn s{};
        s.slot = d.slot;
        s.x = ScreenX(topLeft.x);
        s.y = ScreenY(topLeft.y);
        s.w = ScreenX(bottomRight.x) - s.x;
        s.h = ScreenY(bottomRight.y) - s.y;
        // A flipped sprite takes its texture corners the other way round.
        int u0 = static_cast<int>(std::lround(topLeft.u * texels));
        int v0 = static_cast<int>(std::lround(topLeft.v * texels));
        int u1 = static_cast<int>(std::lround(bottomRight.u * texels));
        int v1 = static_cast<int>(std::lround(bottomRight.v * texels));
        if (u0 > u1) {
            std::swap(u0, u1);
            s.flip |= 1;
        }
        if (v0 > v1) {
            std::swap(v0, v1);
            s.flip |= 2;
        }
        s.srcX = u0;
        s.srcY = v0;
        s.srcW = u1 - u0;
        s.srcH = v1 - v0;
        s.colour = Channel(topLeft.a) << 24 | Channel(topLeft.r) << 16 | Channel(topLeft.g) << 8 |
                   Channel(topLeft.b);
        s.blend = d.blendState;
        out.push_back(s);
    }
    return out;
}

// One sprite a line, for comparing whole frames.
inline std::string SpriteText(const std::vector<Drawn>& sprites) {
    std::ostringstream os;
    for (const Drawn& d : sprites) os << d << '\n';
    return os.str();
}

}  // namespace testsupport
