/*
 * Builds the table of 256 colours that palette indices stand for and hands the same table to each
 * caller. The first call fills it through a small helper that stores one colour under one index,
 * and later calls return the finished table by reference.
 */
#include "Palette.h"

namespace datagen {

const std::array<Rgb, 256>& ThePalette() {
    // The static is filled once, on the first call, even if several threads arrive together.
    static const std::array<Rgb, 256> palette = [] {
        // The empty braces zero the whole array, so an index without a set line is black, just
        // like kBlack.
        std::array<Rgb, 256> p{};
        // Components must lie in 0..255, because the casts keep only the low eight bits: 300 would
        // be stored as 44. Without the casts the braces would refuse an int for a uint8_t.
        auto set = [&](Colour c, int r, int g, int b) {
            p[c] = {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)};
        };
        set(kClear, 255, 0, 255);
        set(kBlack, 0, 0, 0);
        set(kGrey1, 40, 40, 48);
        set(kGrey2, 80, 80, 92);
        set(kGrey3, 120, 120, 132);
        set(kGrey4, 170, 170, 180);
        set(kGrey5, 215, 215, 222);
        set(kWhite, 255, 255, 255);
        set(kGrass1, 46, 110, 46);
        set(kGrass2, 70, 140, 58);
        set(kGrass3, 98, 168, 72);
        set(kGrass4, 140, 196, 96);
        set(kDirt1, 110, 80, 50);
        set(kDirt2, 150, 112, 70);
        set(kDirt3, 190, 152, 102);
        set(kDirt4, 222, 196, 144);
        set(kStone1, 70, 70, 78);
        set(kStone2, 104, 104, 112);
        set(kStone3, 140, 138, 144);
        set(kStone4, 180, 176, 172);
        set(kWater1, 20, 50, 130);
        set(kWater2, 36, 84, 176);
        set(kWater3, 70, 130, 210);
        set(kWater4, 150, 200, 240);
        set(kWood1, 80, 50, 28);
        set(kWood2, 122, 80, 44);
        set(kWood3, 164, 116, 66);
        set(kRoof1, 120, 30, 30);
        set(kRoof2, 168, 52, 44);
        set(kRoof3, 204, 90, 70);
        set(kSkin1, 214, 160, 120);
        set(kSkin2, 244, 200, 164);
        set(kHairBrown, 106, 62, 30);
        set(kHairBlack, 36, 30, 36);
        set(kHairBlond, 232, 200, 90);
        set(kHairRed, 190, 60, 40);
        set(kHairSilver, 200, 204, 220);
        set(kRed1, 150, 30, 36);
        set(kRed2, 210, 60, 60);
        set(kBlue1, 40, 60, 150);
        set(kBlue2, 70, 110, 210);
        set(kGreen1, 30, 110, 60);
        set(kGreen2, 60, 170, 90);
        set(kPurple1, 90, 40, 120);
        set(kPurple2, 140, 80, 180);
        set(kGold1, 150, 110, 20);
        set(kGold2, 210, 170, 40);
        set(kGold3, 250, 226, 120);
        set(kNavy1, 8, 12, 40);
        set(kNavy2, 16, 28, 80);
        set(kNavy3, 32, 52, 128);
        set(kNavy4, 60, 90, 170);
        set(kSky1, 60, 90, 170);
        set(kSky2, 110, 150, 220);
        set(kSky3, 180, 210, 245);
        set(kCave1, 34, 28, 30);
        set(kCave2, 64, 52, 50);
        set(kCave3, 96, 80, 72);
        set(kLeaf1, 24, 80, 36);
        set(kLeaf2, 40, 120, 50);
        set(kCyan, 80, 220, 230);
        set(kOrange, 236, 140, 40);
        set(kPink, 236, 130, 170);
        set(kRed3, 244, 120, 104);
        set(kBlue3, 130, 170, 240);
        set(kGreen3, 130, 214, 130);
        set(kPurple3, 190, 140, 224);
        // Two indices may share a colour, as kNavy4 and kSky1 do with 60, 90, 170, so a colour
        // doesn't always lead back to one index.
        return p;
    }();
    return palette;
}

}  // namespace datagen
