// Shading for the battle pictures: the darker and lighter partner of each palette colour,
// round shapes lit from the upper left, thick strokes and filled triangles, drawn through a
// pen whose coordinates start at a cell's corner.
#pragma once
#include <cstdint>

#include "Image.h"

namespace datagen {

// The next darker or lighter colour of the same family (itself at the family's end).
uint8_t Shade(uint8_t c);
uint8_t Light(uint8_t c);

class Pen {
  public:
    Pen(Image& img, int x, int y, int w, int h) : img_(img), x_(x), y_(y), w_(w), h_(h) {}

    // Drawing is clipped to the cell, so that no creature spills into its neighbour.
    void Set(int x, int y, uint8_t c) {
        if (x >= 0 && y >= 0 && x < w_ && y < h_) img_.Set(x_ + x, y_ + y, c);
    }
    uint8_t At(int x, int y) const {
        return x >= 0 && y >= 0 && x < w_ && y < h_ ? img_.At(x_ + x, y_ + y) : uint8_t{kClear};
    }
    void Fill(int x, int y, int w, int h, uint8_t c);
    void Disc(int cx, int cy, int rx, int ry, uint8_t c);
    void Line(int x0, int y0, int x1, int y1, uint8_t c);
    // Scatters c over the shapes already drawn in the rectangle (chance in 1/256, the same
    // for every run): fur, moss, grain.
    void Speckle(int x, int y, int w, int h, uint8_t c, int chance, uint32_t seed);
    // An ellipse in three tones: c, its shade on the lower right, a light spot upper left.
    void Ball(int cx, int cy, int rx, int ry, uint8_t c);
    // A stroke r pixels wide on each side of the line (limbs, tails, horns).
    void Thick(int x0, int y0, int x1, int y1, int r, uint8_t c);
    // A stroke narrowing from r0 to r1 (horns, claws, tails).
    void Taper(int x0, int y0, int x1, int y1, int r0, int r1, uint8_t c);
    void Triangle(int ax, int ay, int bx, int by, int cx, int cy, uint8_t c);
    // A round eye of radius r looking right, its pupil in the given colour.
    void Eye(int cx, int cy, int r, uint8_t pupil);
    // Recolours the c pixels of the rectangle to d.
    void Recolour(int x, int y, int w, int h, uint8_t c, uint8_t d);
    // Lights the upper-left rims of the shapes and shades the lower-right ones.
    void ShadeRims();
    // Outlines every shape of the cell in black; the last step of a picture.
    void Outline();

  private:
    Image& img_;
    int x_, y_, w_, h_;
};

}  // namespace datagen
