// Battle pictures: the heroes' battle sheets, monster and boss sheets, weapons, hit sparks,
// effect particles, backdrops, and the system sheet's battle cells.
#include <cstdio>
#include <string>

#include "BattleHeroes.h"
#include "Figures.h"
#include "Monsters.h"
#include "Pictures.h"
#include "Text.h"

namespace datagen {

namespace {

constexpr int kFirstHero = 40;
constexpr int kHeroCount = 5;
constexpr int kMonsterGroups = 5;
constexpr int kBackdrops = 4;
constexpr int kBackdropW = 432, kBackdropH = 256;

std::u16string Name(const char* stem, int n) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "grp\\%s%04d.png", stem, n);
    return Utf16(buf);
}

void Quarter(int q, int& x, int& y) {
    x = q % 2 ? 256 : 0;
    y = q / 2 ? 256 : 0;
}

// Backdrop 0 the woods by the town, 1 the open fields (900, 906, 917), 2 the caves
// (910..913), 3 the sea cave and the tower (914..916).
void DrawBackdrop(Image& img, int kind) {
    static const uint8_t kSky[] = {kGreen1, kSky2, kCave1, kNavy2};
    static const uint8_t kGround[] = {kLeaf1, kGrass3, kCave2, kStone2};
    img.Fill(0, 0, kBackdropW, kBackdropH, kSky[kind]);
    img.Fill(0, 150, kBackdropW, kBackdropH - 150, kGround[kind]);
    img.Speckle(0, 150, kBackdropW, kBackdropH - 150, kind == 1 ? kGrass4 : kStone3, 24, 11 + kind);
    if (kind == 1) {
        img.Disc(80, 40, 30, 10, kWhite), img.Disc(300, 60, 40, 12, kWhite);
    } else if (kind == 0) {
        for (int t = 0; t < 9; ++t) img.Disc(24 + 50 * t, 120, 26, 50, t % 2 ? kLeaf2 : kGrass1);
    } else if (kind == 2) {
        for (int t = 0; t < 7; ++t) img.Fill(30 + 60 * t, 0, 16, 40 + 17 * (t % 3), kCave3);
    } else {
        for (int t = 0; t < 5; ++t) img.Fill(20 + 90 * t, 30, 24, 120, kStone3);
        img.Speckle(0, 0, kBackdropW, 140, kWhite, 3, 5);
    }
}

}  // namespace

void DrawBattleCells(Image& img) {
    img.Fill(48, 0, 16, 16, kWhite);  // the critical flash
    // Target cursor (64, 0): a downward arrow; choosing marker (80, 0): a small triangle.
    for (int j = 0; j < 7; ++j) img.Fill(64 + 1 + j, 4 + j, 14 - 2 * j, 1, kGold3);
    for (int j = 0; j < 5; ++j) img.Fill(80 + 3 + j, 5 + j, 10 - 2 * j, 1, kWhite);
    // Ailment icons (96 + 16 k, 0): poison, paralysis, sleep, confusion, stone, silence.
    static const uint8_t kAilment[] = {kPurple2, kGold3, kSky3, kPink, kGrey4, kWhite};
    for (int k = 0; k < 6; ++k) {
        img.Disc(96 + 16 * k + 8, 8, 6, 6, kAilment[k]);
        img.Fill(96 + 16 * k + 5, 7, 6, 2, kBlack);
        Outline(img, 96 + 16 * k, 0, 16, 16);
    }
    // Battle shadows: small (0, 32, 64, 16), knocked out (0, 48, 80, 16), large (0, 80, 128, 32).
    img.Disc(32, 40, 28, 6, kBlack);
    img.Disc(40, 56, 36, 6, kBlack);
    img.Disc(64, 96, 58, 12, kBlack);
}

void AddBattlePictures(std::map<std::u16string, PictureMaker>& out) {
    for (int h = 0; h < kHeroCount; ++h)
        out[Name("btlh", kFirstHero + h)] = [h](const FontText&) {
            Image img;
            DrawHeroSheet(img, kFirstHero + h);
            return img;
        };
    // Group g's monsters 16 g + q stand in quarter q: idle at its corner, attacking 64 right.
    for (int g = 0; g < kMonsterGroups; ++g)
        out[Name("mons", g)] = [g](const FontText&) {
            Image img;
            for (int q = 0; q < 4; ++q) {
                int x, y;
                Quarter(q, x, y);
                DrawMonster(img, x, y, 16 * g + q, false);
                DrawMonster(img, x + 64, y, 16 * g + q, true);
            }
            return img;
        };
    out[Name("boss", 0)] = [](const FontText&) {
        // The two bosses, 128 x 160, in quarters 0 and 1; attacking 128 right.
        Image img;
        for (int q = 0; q < 2; ++q) {
            int x, y;
            Quarter(q, x, y);
            DrawBoss(img, x, y, 80 + q, false);
            DrawBoss(img, x + 128, y, 80 + q, true);
        }
        return img;
    };
    out[u"grp\\weapon00.png"] = [](const FontText&) {
        // Weapon kind k: quarter 0 for k < 24, 1 for 24..47, 2 for 48 and up; 8 columns.
        Image img;
        for (int k = 0; k < 72; ++k) {
            const int q = k >= 48 ? 2 : k / 8 >= 3 ? 1 : 0;
            const int row = k / 8 - (q == 2 ? 6 : q == 1 ? 3 : 0);
            int x, y;
            Quarter(q, x, y);
            DrawWeaponCell(img, x + 32 * (k % 8), y + 80 * row, k);
        }
        return img;
    };
    out[u"grp\\spark000.png"] = [](const FontText&) {
        // Quarters 0..2, six strips of four growing bursts each.
        static const uint8_t kSpark[] = {kWhite, kGold3, kOrange, kCyan, kPink, kSky3};
        Image img;
        for (int q = 0; q < 3; ++q)
            for (int s = 0; s < 6; ++s)
                for (int f = 0; f < 4; ++f) {
                    int x, y;
                    Quarter(q, x, y);
                    x += 128 * (s % 2) + 32 * f;
                    y += 80 * (s / 2);
                    const uint8_t c = kSpark[(s + q) % 6];
                    img.Line(x + 16 - 4 * f, y + 40, x + 16 + 4 * f, y + 40, c);
                    img.Line(x + 16, y + 40 - 5 * f, x + 16, y + 40 + 5 * f, c);
                    img.Disc(x + 16, y + 40, 1 + f, 1 + f, kWhite);
                }
        return img;
    };
    out[u"grp\\effect00.png"] = [](const FontText&) {
        // 32 x 32 particles: row r a colour, column c a size; (64, 160) the reflect shimmer.
        static const uint8_t kRow[] = {kRed2,  kOrange, kSky3,    kCyan, kGold3,
                                       kWhite, kGreen2, kPurple2, kPink, kGrey5};
        Image img;
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 8; ++c) {
                const int rad = 3 + (c < 4 ? 3 * c : 3 * (7 - c));
                img.Disc(32 * c + 16, 32 * r + 16, rad, rad, kRow[r]);
                img.Disc(32 * c + 14, 32 * r + 14, rad / 3 + 1, rad / 3 + 1, kWhite);
            }
        img.Fill(64, 160, 32, 32, kClear);
        for (int d = 0; d < 32; d += 4) img.Line(64 + d, 160, 64, 160 + d, kSky3);
        return img;
    };
    for (int b = 0; b < kBackdrops; ++b)
        out[Name("back", b)] = [b](const FontText&) {
            Image img;
            DrawBackdrop(img, b);
            return img;
        };
}

}  // namespace datagen
