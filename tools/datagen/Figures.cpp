/*
 * Paints people from filled rectangles and discs in palette colours, with a Look supplying the
 * colours and the headgear. Later shapes cover earlier ones, so the order of the drawing calls
 * decides what is seen. A sheet half is built cell by cell: DrawFigure paints one pose and Outline
 * then rims it in black. Looks come from a fixed table that wraps around for ids beyond its end,
 * while a few character ids have looks of their own.
 */
#include "Figures.h"

#include <cstdlib>

#include "Shading.h"

namespace datagen {

// Tests a copy taken before any change, so freshly set black pixels never count as shape. Black
// neighbours are passed over too, so black parts such as eyes cause no rim. Neighbours outside the
// rectangle are ignored, which keeps adjacent cells of a sheet from affecting each other.
void Outline(Image& img, int x, int y, int w, int h) {
    Image copy = img;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) {
            if (copy.At(i, j) != kClear) continue;
            bool near = false;
            for (int d = 0; d < 4 && !near; ++d) {
                // d = 0..3 looks right, left, down and up; diagonal neighbours do not count.
                const int a = i + (d == 0) - (d == 1), b = j + (d == 2) - (d == 3);
                near = a >= x && b >= y && a < x + w && b < y + h && copy.At(a, b) != kClear &&
                       copy.At(a, b) != kBlack;
            }
            if (near) img.Set(i, j, kBlack);
        }
}

void DrawFigure(Image& img, int x, int y, const Look& look, View view, int step) {
    const int cx = x + 16;
    // First row below the soles: the legs fill y + 66 to y + 76 and three rows of the cell stay
    // free under them.
    const int feet = y + 77;
    const bool side = view == View::kLeft || view == View::kRight;
    // Sign of the walking direction along x. It is 1 for the front and back views as well, where
    // it only matters in tests shared with the side views.
    const int dir = view == View::kLeft ? -1 : 1;
    // Legs: two columns that swing apart with the step.
    const int legTop = feet - 11;
    if (side) {
        // The legs move by the same amount in opposite directions. Facing right with step 2, this
        // one starts at cx and the shaded one at cx - 3; only this leg gets a shoe.
        img.Fill(cx - 2 + dir * step, legTop, 3, 11, look.legs);
        img.Fill(cx - 1 - dir * step, legTop, 3, 11, Shade(look.legs));
        img.Fill(cx - 2 + dir * step, feet - 2, 4, 2, kWood1);
    } else {
        // Both legs end at feet - |step| / 2, where the shoes are placed. With step 2 this leg
        // starts one row higher and is 11 rows long, the other 10, so they end level.
        img.Fill(cx - 4, legTop - (step > 0 ? 1 : 0), 3,
                 11 + (step > 0 ? 1 : 0) - std::abs(step) / 2, look.legs);
        img.Fill(cx + 1, legTop - (step < 0 ? 1 : 0), 3,
                 11 + (step < 0 ? 1 : 0) - std::abs(step) / 2, Shade(look.legs));
        img.Fill(cx - 4, feet - 2 - std::abs(step) / 2, 3, 2, kWood1);
        img.Fill(cx + 1, feet - 2 - std::abs(step) / 2, 3, 2, kWood1);
    }
    // Body: a tunic with a belt.
    const int bodyTop = legTop - 14;
    // The 15 rows reach down to legTop itself, one more than the distance between the two tops, so
    // no gap opens above the legs.
    img.Fill(cx - 6, bodyTop, 12, 15, look.tunic);
    img.Fill(cx - 6, bodyTop + 10, 12, 2, look.trim);
    // The darker strip lies at the back in side views, on the side away from dir, and at the right
    // edge otherwise.
    img.Fill(side ? cx - dir * 6 : cx + 4, bodyTop, 2, 15, Shade(look.tunic));
    // Arms swing against the legs.
    if (side) {
        // Same offset as the shaded leg, so the arm swings against the first leg.
        img.Fill(cx - 1 - dir * step, bodyTop + 2, 3, 10, Shade(look.tunic));
        img.Fill(cx - 1 - dir * step, bodyTop + 11, 3, 2, look.skin);
    } else {
        // step / 2 rounds toward zero, so only steps -2 and 2 move the arms here, one pixel each
        // and in opposite directions.
        img.Fill(cx - 8, bodyTop + 1 + step / 2, 2, 10, look.tunic);
        img.Fill(cx + 6, bodyTop + 1 - step / 2, 2, 10, Shade(look.tunic));
        img.Fill(cx - 8, bodyTop + 11 + step / 2, 2, 2, look.skin);
        img.Fill(cx + 6, bodyTop + 11 - step / 2, 2, 2, look.skin);
    }
    // Head.
    const int headY = bodyTop - 6;
    img.Disc(cx, headY, 6, 6, look.skin);
    // Hair or hat covers the top, and the whole back of the head from behind.
    const uint8_t top = look.hat == Look::kHelmet ? uint8_t{kGrey4}
                        : look.hat == Look::kHood ? look.trim
                                                  : look.hair;
    for (int j = -6; j <= 6; ++j)
        for (int i = -6; i <= 6; ++i) {
            // The limit is a little above the 36 of the skin disc, so hair can stand out past the
            // head: (6, -2) gives exactly 40 and is coloured.
            if (i * i + j * j > 40) continue;
            bool cover = j <= -2;
            if (view == View::kBack) cover = true;
            // In profile, the columns behind the face are covered down to two rows below the
            // centre instead of stopping two rows above it.
            if (side && i * dir < -1) cover = j <= 2;
            // Long hair in profile reaches further down, to row 5, and takes all columns behind
            // the centre.
            if (look.hat == Look::kLongHair && view != View::kFront && j <= 5)
                cover = cover || i * dir < 0;
            if (cover) img.Set(cx + i, headY + j, top);
        }
    // Strands at both edges of the head; from behind the loop above has already covered the whole
    // head.
    if (look.hat == Look::kLongHair && view != View::kBack) {
        img.Fill(cx - 7, headY - 2, 2, 10, look.hair);
        img.Fill(cx + 5, headY - 2, 2, 10, look.hair);
    }
    // A cap keeps the hair colour on top, so this band is all that marks it.
    if (look.hat == Look::kCap) img.Fill(cx - 7, headY - 3, 14, 2, look.trim);
    if (look.hat == Look::kHelmet) img.Fill(cx - 7, headY - 1, 14, 2, kGrey3);
    // Eyes.
    if (view == View::kFront) {
        img.Fill(cx - 3, headY + 1, 2, 2, kBlack);
        img.Fill(cx + 2, headY + 1, 2, 2, kBlack);
    } else if (side) {
        img.Fill(cx + dir * 3, headY + 1, 2, 2, kBlack);
    }
}

void DrawFigureSheetHalf(Image& img, int half, const Look& look) {
    // Facing codes: 0 up, 10 down, 20 left, 30 up-left, 40 down-left, 50 right, 60 up-right,
    // 70 down-right; pose offsets 0..8 with 4 standing.
    static const View kViews[] = {View::kBack, View::kFront, View::kLeft,  View::kLeft,
                                  View::kLeft, View::kRight, View::kRight, View::kRight};
    for (int f = 0; f < 8; ++f)
        for (int v = 0; v <= 8; v += 2) {
            // Only even patterns occur, so cells start at multiples of 32 and never overlap.
            // Facing 5 with v = 6 gives pattern 56: column 8, x = 128 in the left half, row 3, y =
            // 240, and step 1.
            const int pattern = 10 * f + v;
            const int x = 256 * half + (pattern % 16) * 16;
            const int y = (pattern / 16) * 80;
            DrawFigure(img, x, y, look, kViews[f], (v - 4) / 2);
            // Must follow the figure at once and needs a clear cell around it, since only clear
            // pixels next to a shape turn black.
            Outline(img, x, y, 32, 80);
        }
}

void DrawPortrait(Image& img, int x, int y, const Look& look) {
    const int cx = x + 16;
    // The background fills the whole cell, so unlike a pose the portrait has no clear pixels left
    // to outline.
    img.Fill(x, y, 32, 80, kNavy2);
    img.Fill(x, y + 60, 32, 20, kNavy3);
    // Shoulders and collar.
    img.Disc(cx, y + 74, 14, 12, look.tunic);
    img.Fill(cx - 3, y + 60, 6, 6, look.trim);
    // Neck and face.
    img.Fill(cx - 3, y + 52, 6, 8, look.skin);
    img.Disc(cx, y + 40, 10, 13, look.skin);
    const uint8_t top = look.hat == Look::kHelmet ? uint8_t{kGrey4}
                        : look.hat == Look::kHood ? look.trim
                                                  : look.hair;
    // This ellipse is 11 by 14, one pixel larger than the face each way. Columns up to 7 from the
    // centre stop at y + 34 and leave the forehead free; the outer ones run on to y + 40 and frame
    // the face.
    for (int j = -14; j <= 0; ++j)
        for (int i = -11; i <= 11; ++i)
            if (i * i * 196 + j * j * 121 <= 121 * 196 && j <= -6 + (std::abs(i) > 7 ? 8 : 0))
                img.Set(cx + i, y + 40 + j, top);
    if (look.hat == Look::kLongHair) {
        img.Fill(cx - 12, y + 30, 4, 26, look.hair);
        img.Fill(cx + 8, y + 30, 4, 26, look.hair);
    }
    if (look.hat == Look::kCap) img.Fill(cx - 12, y + 31, 24, 3, look.trim);
    if (look.hat == Look::kHelmet) img.Fill(cx - 12, y + 33, 24, 3, kGrey3);
    img.Fill(cx - 6, y + 40, 3, 4, kBlack);
    img.Fill(cx + 3, y + 40, 3, 4, kBlack);
    // One white pixel in the upper left corner of each eye, so it has to come after the black.
    img.Fill(cx - 6, y + 40, 1, 1, kWhite);
    img.Fill(cx + 3, y + 40, 1, 1, kWhite);
    img.Fill(cx - 2, y + 49, 4, 1, kRed1);
}

Look PeopleLook(int k) {
    // The values follow the field order of Look: hair, skin, tunic, trim, legs, hat. A row too
    // many does not compile, but a missing one would leave a zero-filled look at the end.
    static const Look kLooks[kPeopleLooks] = {
        {kHairBrown, kSkin2, kGreen2, kWood2, kDirt2, Look::kNone},
        {kHairRed, kSkin2, kRed2, kWhite, kBlue1, Look::kLongHair},
        {kHairBlack, kSkin1, kBlue2, kGold2, kGrey2, Look::kCap},
        {kHairBlond, kSkin2, kPurple2, kWhite, kPurple1, Look::kLongHair},
        {kHairSilver, kSkin2, kWood3, kWood1, kWood1, Look::kNone},
        {kHairBrown, kSkin1, kGrey4, kRed1, kGrey2, Look::kHelmet},
        {kHairBlack, kSkin2, kOrange, kWood2, kDirt1, Look::kLongHair},
        {kHairSilver, kSkin1, kPurple1, kGold2, kPurple1, Look::kHood},
        {kHairBlond, kSkin2, kBlue1, kWhite, kBlue1, Look::kCap},
        {kHairRed, kSkin1, kGreen1, kGold1, kWood1, Look::kNone},
        {kHairBrown, kSkin2, kPink, kWhite, kRed1, Look::kLongHair},
        {kHairBlack, kSkin1, kStone3, kBlue1, kStone1, Look::kHood},
        {kHairBlond, kSkin1, kRed1, kGold2, kGrey1, Look::kNone},
        {kHairSilver, kSkin2, kWhite, kBlue2, kGrey3, Look::kLongHair},
        {kHairBrown, kSkin1, kDirt3, kGreen1, kDirt1, Look::kCap},
        {kHairBlack, kSkin2, kGreen2, kGold2, kGreen1, Look::kLongHair},
        {kHairRed, kSkin2, kBlue2, kRed2, kGrey2, Look::kHelmet},
        {kHairBlond, kSkin2, kGold2, kWood1, kWood2, Look::kNone},
        {kHairSilver, kSkin1, kNavy3, kGold3, kNavy2, Look::kHood},
        {kHairBrown, kSkin2, kPurple2, kGold2, kGrey1, Look::kCap},
        {kHairBlack, kSkin1, kRed2, kBlack, kRed1, Look::kNone},
        {kHairRed, kSkin2, kWhite, kGreen2, kDirt2, Look::kLongHair},
        {kHairBlond, kSkin1, kGrey3, kGold1, kGrey1, Look::kHelmet},
        {kHairSilver, kSkin2, kGreen1, kWhite, kWood1, Look::kNone},
    };
    // The second modulo brings negative indices into range: -1 gives 23, the last row, and 24
    // gives 0.
    return kLooks[((k % kPeopleLooks) + kPeopleLooks) % kPeopleLooks];
}

Look CharacterLook(int id) {
    switch (id) {
        case 40:
            return {kHairBrown, kSkin2, kBlue2, kGold2, kBlue1, Look::kNone};
        case 41:
            return {kHairRed, kSkin2, kRed2, kWhite, kGrey2, Look::kLongHair};
        case 42:
            return {kHairBlack, kSkin1, kGrey4, kRed1, kGrey2, Look::kHelmet};
        case 43:
            return {kHairBlond, kSkin2, kGreen2, kWood2, kWood1, Look::kCap};
        case 44:
            return {kHairSilver, kSkin2, kPurple2, kGold3, kPurple1, Look::kHood};
        default:
            // Other ids share the townspeople's table and repeat after 24, so id 47 gets row 23.
            return PeopleLook(id);
    }
}

}  // namespace datagen
