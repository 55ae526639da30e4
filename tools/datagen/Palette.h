// The one palette every generated picture uses; index 0 is the transparent colour.
#pragma once
#include <array>
#include <cstdint>

namespace datagen {

struct Rgb {
    uint8_t r, g, b;
};

// Named palette indices. Families run dark to light.
enum Colour : uint8_t {
    kClear = 0,
    kBlack,
    kGrey1,
    kGrey2,
    kGrey3,
    kGrey4,
    kGrey5,
    kWhite,
    kGrass1,
    kGrass2,
    kGrass3,
    kGrass4,
    kDirt1,
    kDirt2,
    kDirt3,
    kDirt4,
    kStone1,
    kStone2,
    kStone3,
    kStone4,
    kWater1,
    kWater2,
    kWater3,
    kWater4,
    kWood1,
    kWood2,
    kWood3,
    kRoof1,
    kRoof2,
    kRoof3,
    kSkin1,
    kSkin2,
    kHairBrown,
    kHairBlack,
    kHairBlond,
    kHairRed,
    kHairSilver,
    kRed1,
    kRed2,
    kBlue1,
    kBlue2,
    kGreen1,
    kGreen2,
    kPurple1,
    kPurple2,
    kGold1,
    kGold2,
    kGold3,
    kNavy1,
    kNavy2,
    kNavy3,
    kNavy4,
    kSky1,
    kSky2,
    kSky3,
    kCave1,
    kCave2,
    kCave3,
    kLeaf1,
    kLeaf2,
    kCyan,
    kOrange,
    kPink,
    // Light partners of the two-tone families, for shading.
    kRed3,
    kBlue3,
    kGreen3,
    kPurple3,
    kColourCount
};

const std::array<Rgb, 256>& ThePalette();

}  // namespace datagen
