// Title background, title sheet and ending picture.
#include <cmath>

#include "Pictures.h"

namespace datagen {

namespace {

// Night sky whose top and bottom rows match, since the title rolls it without a seam.
void DrawRollingSky(Image& img) {
    static const uint8_t kBands[] = {kNavy1, kNavy2, kNavy3, kNavy4, kNavy3, kNavy2};
    for (int y = 0; y < 256; ++y) {
        // One full cosine period over 256 rows: t is 0 at row 0, 1 at row 128 and almost 0 again
        // at row 255, so the rolled picture joins up.
        const double t = 0.5 - 0.5 * std::cos(2 * M_PI * y / 256.0);
        const int band = static_cast<int>(t * 5.99);
        for (int x = 0; x < 512; ++x) {
            // Dither between neighbouring bands.
            const double frac = t * 5.99 - band;
            // The fraction decides how many pixels take the next band: at 0.25 the limit is 64, so
            // hash values 0 to 63 of 256 go up.
            const bool up = (Hash(x, y, 7) & 0xFF) < frac * 256;
            // At row 128 band is already 5 with a fraction of 0.99; without the cap the index
            // would run past the six colours.
            img.Set(x, y, kBands[std::min(5, band + (up ? 1 : 0))]);
        }
    }
    img.Speckle(0, 0, 512, 256, kGrey5, 3, 11);
    img.Speckle(0, 0, 512, 256, kWhite, 2, 12);
    img.Speckle(0, 0, 512, 256, kGold3, 1, 13);
}

// The far ridge stays between top - 4 and top + 40, the near one between top + 28 and top + 52.
// They can cross, so the near hill is painted last to win. Row bottom itself is not painted.
void DrawHills(Image& img, int top, int bottom) {
    for (int x = 0; x < 512; ++x) {
        const int far =
            top + static_cast<int>(18 + 14 * std::sin(x / 37.0) + 8 * std::sin(x / 13.0));
        const int near = top + static_cast<int>(40 + 12 * std::sin(x / 23.0 + 1.0));
        for (int y = far; y < bottom; ++y) img.Set(x, y, kLeaf1);
        for (int y = near; y < bottom; ++y) img.Set(x, y, kGrass1);
    }
}

}  // namespace

void AddTitlePictures(std::map<std::u16string, PictureMaker>& out) {
    out[u"grp\\title_bg.png"] = [](const FontText&) {
        Image img;
        DrawRollingSky(img);
        return img;
    };
    out[u"grp\\title_sh.png"] = [](const FontText& font) {
        Image img;
        // Logo (0, 0, 160, 48).
        const std::u16string logo = u"Zezav";
        font.Draw(img, logo, (160 - font.Width(logo, 40)) / 2, 38, 40, kGold3, kWood1);
        img.Fill(16, 42, 128, 2, kGold2);
        // Entries (160, 0, 96, 32) and (160, 32, 96, 32).
        const std::u16string entries[2] = {u"はじめから", u"つづきから"};
        for (int i = 0; i < 2; ++i)
            font.Draw(img, entries[i], 160 + (96 - font.Width(entries[i], 18)) / 2, 32 * i + 23, 18,
                      kWhite, kNavy1);
        // Loading sign (256, 0, 256, 44).
        const std::u16string sign = u"よみこみちゅう";
        font.Draw(img, sign, 256 + (256 - font.Width(sign, 28)) / 2, 33, 28, kWhite, kNavy2);
        // Loading picture (0, 256, 512, 256), drawn over the whole screen.
        Image sky;
        // Both helpers paint from column 0 at full width, and the sky starts at row 0, so a
        // separate image keeps them off the logo and entries.
        DrawRollingSky(sky);
        DrawHills(sky, 170, 256);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 512; ++x) img.Set(x, 256 + y, sky.At(x, y));
        return img;
    };
    out[u"grp\\ending00.png"] = [](const FontText& font) {
        Image img;
        // Dawn: warm sky over the hills, with the closing words.
        static const uint8_t kDawn[] = {kNavy3, kSky1, kSky2, kPink, kOrange, kGold3};
        // Row 200 is the lowest the far ridge can reach with top 160, so the hills cover
        // everything below; change the two numbers together.
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 512; ++x) {
                const double t = y / 200.0 * 5.99;
                const int b = static_cast<int>(t);
                const bool up = (Hash(x, y, 21) & 0xFF) < (t - b) * 256;
                img.Set(x, y, kDawn[std::min(5, b + (up ? 1 : 0))]);
            }
        // Drawn between sky and hills, so that the ridge, at row 192 for x 256, hides what reaches
        // lower.
        img.Disc(256, 172, 36, 28, kGold3);
        DrawHills(img, 160, 256);
        const std::u16string end = u"おしまい";
        font.Draw(img, end, (512 - font.Width(end, 40)) / 2, 90, 40, kWhite, kNavy2);
        const std::u16string thanks = u"あそんでくれて　ありがとう";
        font.Draw(img, thanks, (512 - font.Width(thanks, 20)) / 2, 130, 20, kWhite, kNavy2);
        return img;
    };
}

}  // namespace datagen
