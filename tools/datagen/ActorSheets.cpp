// Map actor sheets: the heroes, the townspeople, doors and chests.
#include <string>

#include "Figures.h"
#include "Pictures.h"
#include "Text.h"

namespace datagen {

namespace {

constexpr int kFirstHero = 40;
constexpr int kHeroCount = 5;
constexpr int kPeopleSheets = kPeopleLooks / 2;

std::u16string Numbered(const char* stem, int n) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "grp\\%s%04d.png", stem, n);
    return Utf16(buf);
}

// Pose cell of pattern p in a sheet half.
void PoseCorner(int half, int pattern, int& x, int& y) {
    x = 256 * half + (pattern % 16) * 16;
    y = (pattern / 16) * 80;
}

void DrawDoor(Image& img, int x, int y, bool open) {
    // Fills the bottom row of the cell: drawn without shadow, so it sits on the wall's row.
    img.Fill(x + 1, y + 58, 30, 22, kWood1);
    if (open) {
        img.Fill(x + 4, y + 61, 24, 19, kBlack);
        img.Fill(x + 4, y + 61, 5, 19, kWood2);
    } else {
        img.Fill(x + 4, y + 61, 24, 19, kWood2);
        for (int i = x + 8; i < x + 28; i += 5) img.Fill(i, y + 61, 1, 19, kWood1);
        img.Fill(x + 22, y + 70, 3, 3, kGold2);
    }
}

void DrawChest(Image& img, int x, int y, bool open) {
    const int bottom = y + 78;
    img.Fill(x + 5, bottom - 12, 22, 12, kWood2);
    img.Fill(x + 5, bottom - 12, 22, 2, kGold2);
    img.Fill(x + 5, bottom - 6, 22, 1, kWood1);
    if (open) {
        img.Fill(x + 5, bottom - 20, 22, 7, kWood1);
        img.Fill(x + 7, bottom - 13, 18, 3, kBlack);
        img.Fill(x + 10, bottom - 14, 4, 2, kGold3);
    } else {
        img.Fill(x + 5, bottom - 17, 22, 5, kWood3);
        img.Fill(x + 5, bottom - 17, 22, 1, kGold2);
        img.Fill(x + 14, bottom - 13, 4, 4, kGold3);
    }
}

}  // namespace

void AddActorSheets(std::map<std::u16string, PictureMaker>& out) {
    for (int h = 0; h < kHeroCount; ++h)
        out[Numbered("hero", kFirstHero + h)] = [h](const FontText&) {
            // The right half stays empty: sheet 1 (the leader's right half) hides an actor.
            Image img;
            DrawFigureSheetHalf(img, 0, CharacterLook(kFirstHero + h));
            return img;
        };
    for (int s = 0; s < kPeopleSheets; ++s)
        out[Numbered("npc_", s)] = [s](const FontText&) {
            Image img;
            DrawFigureSheetHalf(img, 0, PeopleLook(2 * s));
            DrawFigureSheetHalf(img, 1, PeopleLook(2 * s + 1));
            return img;
        };
    out[Numbered("npc_", kPeopleSheets)] = [](const FontText&) {
        // The town guard (left) and the mayor (right).
        Image img;
        DrawFigureSheetHalf(img, 0, {kHairBrown, kSkin1, kBlue1, kGold2, kGrey2, Look::kHelmet});
        DrawFigureSheetHalf(img, 1, {kHairSilver, kSkin2, kPurple1, kGold3, kPurple1, Look::kNone});
        return img;
    };
    out[u"grp\\objs0000.png"] = [](const FontText&) {
        // Left half a door (open only in the pose of offset 2, which the door sequence shows),
        // right half a chest (open in the pose of offset 0, which an opened chest shows).
        Image img;
        for (int f = 0; f < 8; ++f)
            for (int v = 0; v <= 8; v += 2) {
                int x, y;
                PoseCorner(0, 10 * f + v, x, y);
                DrawDoor(img, x, y, v == 2);
                Outline(img, x, y, 32, 80);
                PoseCorner(1, 10 * f + v, x, y);
                DrawChest(img, x, y, v == 0);
                Outline(img, x, y, 32, 80);
            }
        return img;
    };
}

}  // namespace datagen
