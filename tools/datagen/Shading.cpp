/*
 * Draws shapes into one cell of a picture and finds the darker and lighter partner of a palette
 * colour. The shapes work in cell coordinates and write through Set, which drops pixels outside
 * the cell, while At reads kClear there. Ball and ShadeRims take their tones from Shade and Light,
 * which share one family table. ShadeRims looks for clear pixels beside a finished shape, so black
 * already drawn around a shape hides its rim.
 */
#include "Shading.h"

#include <algorithm>
#include <cmath>

#include "Figures.h"

namespace datagen {

namespace {

// Families dark to light (kClear ends a short one); a colour's partners are its neighbours.
constexpr int kFamilyLength = 7;
// Row order matters, because a colour in several rows uses the first. kRed2 darkens to kRed1 in
// the red row, and the later row starting with kRed2 serves kPink. Entries left out of a short row
// are zero, so the end test relies on kClear being zero.
constexpr uint8_t kFamilies[][kFamilyLength] = {
    {kBlack, kGrey1, kGrey2, kGrey3, kGrey4, kGrey5, kWhite},
    {kGrass1, kGrass2, kGrass3, kGrass4},
    {kDirt1, kDirt2, kDirt3, kDirt4},
    {kStone1, kStone2, kStone3, kStone4},
    {kWater1, kWater2, kWater3, kWater4},
    {kWood1, kWood2, kWood3, kDirt3},
    {kRoof1, kRoof2, kRoof3},
    {kSkin1, kSkin2},
    {kRed1, kRed2, kRed3},
    {kBlue1, kBlue2, kBlue3, kSky3},
    {kGreen1, kGreen2, kGreen3},
    {kPurple1, kPurple2, kPurple3},
    {kGold1, kGold2, kGold3},
    {kNavy1, kNavy2, kNavy3, kNavy4},
    {kSky1, kSky2, kSky3, kWhite},
    {kCave1, kCave2, kCave3},
    {kLeaf1, kLeaf2, kGrass3},
    {kWood3, kOrange, kGold3},
    {kRed2, kPink, kWhite},
    {kBlue2, kCyan, kWhite},
};

uint8_t Neighbour(uint8_t c, int step) {
    for (const auto& f : kFamilies)
        for (int i = 0; i < kFamilyLength && f[i] != kClear; ++i) {
            if (f[i] != c) continue;
            const int j = i + step;
            // Past either end of a row the colour stays itself, so a non-clear colour never turns
            // into kClear.
            if (j < 0 || j >= kFamilyLength || f[j] == kClear) return c;
            return f[j];
        }
    return c;
}

}  // namespace

// The first family holding c names its partners.
uint8_t Shade(uint8_t c) {
    return Neighbour(c, -1);
}

// Not always the inverse of Shade: Light(kWood3) is kDirt3, but Shade(kDirt3) is kDirt2, from the
// dirt row.
uint8_t Light(uint8_t c) {
    return Neighbour(c, 1);
}

void Pen::Fill(int x, int y, int w, int h, uint8_t c) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) Set(i, j, c);
}

void Pen::Disc(int cx, int cy, int rx, int ry, uint8_t c) {
    for (int j = -ry; j <= ry; ++j)
        for (int i = -rx; i <= rx; ++i)
            if (i * i * ry * ry + j * j * rx * rx <= rx * rx * ry * ry) Set(cx + i, cy + j, c);
}

void Pen::Line(int x0, int y0, int x1, int y1, uint8_t c) {
    // At least one step, so a line of a single point does not divide by zero.
    const int n = std::max({std::abs(x1 - x0), std::abs(y1 - y0), 1});
    for (int k = 0; k <= n; ++k)
        Set(x0 + ((x1 - x0) * k * 2 + (x1 > x0 ? n : -n)) / (2 * n),
            y0 + ((y1 - y0) * k * 2 + (y1 > y0 ? n : -n)) / (2 * n), c);
}

void Pen::Speckle(int x, int y, int w, int h, uint8_t c, int chance, uint32_t seed) {
    // The hash takes cell coordinates, so equal seeds give equal patterns in different cells.
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            if (At(i, j) != kClear && At(i, j) != kBlack &&
                Hash(i, j, seed) % 256 < uint32_t(chance))
                Set(i, j, c);
}

void Pen::Ball(int cx, int cy, int rx, int ry, uint8_t c) {
    const uint8_t dark = Shade(c), light = Light(c);
    for (int j = -ry; j <= ry; ++j)
        for (int i = -rx; i <= rx; ++i) {
            const double u = double(i) / std::max(rx, 1), v = double(j) / std::max(ry, 1);
            const double r = u * u + v * v;
            if (r > 1.0) continue;
            uint8_t tone = c;
            // The shade starts beyond a slanted line that bends with r: at the centre 0 is below
            // 0.8, near the lower-right rim about 0.99 exceeds 0.45.
            if (u * 0.55 + v * 0.83 > 0.45 + 0.35 * (1.0 - r)) tone = dark;
            const double hu = u + 0.35, hv = v + 0.45;
            if (hu * hu + hv * hv < 0.09) tone = light;
            Set(cx + i, cy + j, tone);
        }
}

void Pen::Thick(int x0, int y0, int x1, int y1, int r, uint8_t c) {
    Taper(x0, y0, x1, y1, r, r, c);
}

void Pen::Taper(int x0, int y0, int x1, int y1, int r0, int r1, uint8_t c) {
    const int n = std::max({std::abs(x1 - x0), std::abs(y1 - y0), 1});
    for (int k = 0; k <= n; ++k) {
        const int x = x0 + (x1 - x0) * k / n, y = y0 + (y1 - y0) * k / n;
        // Integer division drops the fraction: from r0 = 3 to r1 = 0 over six steps the radii are
        // 3, 3, 2, 2, 1, 1, 0, and the last is a single pixel.
        const int r = r0 + (r1 - r0) * k / n;
        if (r <= 0)
            Set(x, y, c);
        else
            Disc(x, y, r, r, c);
    }
}

void Pen::Triangle(int ax, int ay, int bx, int by, int cx, int cy, uint8_t c) {
    const int x0 = std::min({ax, bx, cx}), x1 = std::max({ax, bx, cx});
    const int y0 = std::min({ay, by, cy}), y1 = std::max({ay, by, cy});
    auto side = [](int px, int py, int qx, int qy, int x, int y) {
        return (qx - px) * (y - py) - (qy - py) * (x - px);
    };
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const int d0 = side(ax, ay, bx, by, x, y), d1 = side(bx, by, cx, cy, x, y),
                      d2 = side(cx, cy, ax, ay, x, y);
            // Three equal signs mean inside, whichever way round the corners are given; zero puts
            // the edges inside too.
            if ((d0 >= 0 && d1 >= 0 && d2 >= 0) || (d0 <= 0 && d1 <= 0 && d2 <= 0)) Set(x, y, c);
        }
}

void Pen::Eye(int cx, int cy, int r, uint8_t pupil) {
    Disc(cx, cy, r, r, kWhite);
    const int p = std::max(r / 2, 1);
    Fill(cx + r - 2 * p + 1, cy - p + 1, p + (r > 2), 2 * p - (r <= 2), pupil);
}

void Pen::Recolour(int x, int y, int w, int h, uint8_t c, uint8_t d) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            if (At(i, j) == c) Set(i, j, d);
}

void Pen::ShadeRims() {
    auto clear = [&](int i, int j) {
        // Testing the live image is sound while recolouring, as Shade and Light never clear a
        // pixel.
        return i < 0 || j < 0 || i >= w_ || j >= h_ || At(i, j) == kClear;
    };
    Image before = img_;
    auto was = [&](int i, int j) { return before.At(x_ + i, y_ + j); };
    for (int j = 0; j < h_; ++j)
        for (int i = 0; i < w_; ++i) {
            const uint8_t c = was(i, j);
            if (c == kClear || c == kBlack || c == kWhite) continue;
            // The shaded rim reaches two pixels up from the lower edge, the lit one is one pixel
            // deep. Shade is tested first and wins on thin parts.
            if (clear(i + 1, j + 1) || clear(i + 1, j + 2) || clear(i, j + 2))
                Set(i, j, Shade(c));
            else if (clear(i - 1, j - 1) || clear(i, j - 1))
                Set(i, j, Light(c));
        }
}

void Pen::Outline() {
    // Qualified, because the member's own name hides the free function.
    datagen::Outline(img_, x_, y_, w_, h_);
}

}  // namespace datagen
