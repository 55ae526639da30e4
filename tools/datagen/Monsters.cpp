/*
 * Draws each monster and boss as a picture built from overlapping shapes, in an idle and an
 * attacking pose. DrawMonster and DrawBoss open a Pen on the cell, hand it to one routine picked
 * by id, and outline the result. A routine paints from back to front, since later shapes cover
 * earlier ones and kClear erases; it then calls ShadeRims on the finished mass and, except in
 * Jelly, adds the face and small marks after that. The flag a selects the strike, often through an
 * offset l added to x. Nothing is kept between calls.
 */
#include "Monsters.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Shading.h"

namespace datagen {

namespace {

// Every creature stands on the ground line of its 64 x 80 cell and faces right.
constexpr int kGround = 75;

// The jellies of every group: a wobbling dome with a shine; the meaner ones grow fangs.
void Jelly(Pen& p, bool a, uint8_t body, uint8_t eye, bool fangs) {
    // On the strike the lean builds up with height: the base moves 5 pixels, the upper disc 7 and
    // the peak 10, while a smaller top lifts the dome by 8. At rest lean is 0 and the same
    // formulas give an upright jelly.
    const int lean = a ? 5 : 0, top = a ? 34 : 42;
    p.Disc(30 + lean, kGround - 14, 22, 14, body);
    // Squares off the base disc from its widest row down; the 45 columns match the disc's full
    // width of 2 * 22 + 1.
    p.Fill(8 + lean, kGround - 14, 45, 13, body);
    p.Disc(30 + lean + lean / 2, top + 14, 14, 16, body);
    p.Triangle(26 + lean * 2, top - 4, 20 + lean, top + 12, 36 + lean, top + 10, body);
    p.Ball(30 + lean, kGround - 16, 20, 14, body);
    p.Disc(17 + lean, kGround - 24, 4, 3, Light(Light(body)));
    p.Set(15 + lean, kGround - 25, kWhite);
    p.Eye(33 + lean, kGround - 22, 4, eye);
    p.Eye(45 + lean, kGround - 22, 4, eye);
    // A strike opens the mouth with or without fangs, 4 high. At rest only the fanged jellies show
    // a red mouth, 2 high, and the others get a plain line. The mouth goes in before the white
    // fangs, which it would otherwise cover.
    if (a || fangs) {
        p.Disc(42 + lean, kGround - 10, 6, a ? 4 : 2, kRed1);
        if (fangs) {
            p.Triangle(37 + lean, kGround - 13, 39 + lean, kGround - 13, 38 + lean, kGround - 9,
                       kWhite);
            p.Triangle(45 + lean, kGround - 13, 47 + lean, kGround - 13, 46 + lean, kGround - 9,
                       kWhite);
        }
    } else {
        p.Line(39 + lean, kGround - 12, 44 + lean, kGround - 12, Shade(Shade(body)));
    }
    // The rims are shaded last here, so the eyes and mouth are already in the picture when that
    // happens.
    p.ShadeRims();
}

void GiantRat(Pen& p, bool a) {
    // Body, legs and head use both offsets; the tail uses neither and stays planted while the rat
    // rears.
    const int l = a ? 6 : 0, lift = a ? 6 : 0;
    p.Taper(14, kGround - 8, 2, kGround - 26, 2, 1, kPink);  // tail
    p.Taper(2, kGround - 26, 6, kGround - 36, 1, 0, kPink);
    p.Ball(26 + l, kGround - 16 - lift, 17, 13, kDirt2);
    p.Fill(14 + l, kGround - 6 - lift, 5, 6 + lift / 2, kDirt1);  // hind leg
    // The leg starts lift pixels higher and is lift pixels longer, so the foot stays on the
    // ground: rows 69 to 74 at rest, 63 to 74 on the strike.
    p.Fill(34 + l, kGround - 6 - lift, 4, 6 + lift, kDirt1);      // fore leg
    p.Disc(46 + l, kGround - 20 - lift, 10, 8, kDirt2);           // head
    p.Triangle(50 + l, kGround - 26 - lift, 62 + l, kGround - 16 - lift, 50 + l,
               kGround - 13 - lift, kDirt2);            // snout
    p.Disc(41 + l, kGround - 30 - lift, 5, 6, kDirt2);  // ear
    p.Disc(41 + l, kGround - 30 - lift, 3, 4, kPink);
    p.ShadeRims();
    p.Fill(60 + l, kGround - 18 - lift, 3, 3, kPink);  // nose
    p.Eye(50 + l, kGround - 22 - lift, 2, kRed1);
    p.Fill(55 + l, kGround - 14 - lift, 2, 4, kWhite);  // buck teeth
    if (a) p.Fill(57 + l, kGround - 14 - lift, 4, 2, kRed1);
    p.Line(56 + l, kGround - 19 - lift, 63, kGround - 22 - lift, kGrey5);
    p.Line(56 + l, kGround - 18 - lift, 63, kGround - 16 - lift, kGrey5);
}

void HornedRabbit(Pen& p, bool a) {
    // dip lowers the head, ears, horn and face together, while the body only slides by l. A new
    // head part needs both offsets to stay attached.
    const int l = a ? 4 : 0, dip = a ? 4 : 0;
    p.Ball(26 + l, kGround - 15, 16, 14, kWhite);                                // body
    p.Disc(12 + l, kGround - 12, 5, 5, kWhite);                                  // tail
    p.Fill(14 + l, kGround - 5, 12, 5, kGrey5);                                  // hind foot
    p.Fill(34 + l, kGround - 6, 4, 6, kGrey5);                                   // fore leg
    p.Ball(42 + l, kGround - 30 + dip, 10, 9, kWhite);                           // head
    p.Thick(36 + l, kGround - 38 + dip, 26 + l, kGround - 58 + dip, 3, kWhite);  // ears
    p.Thick(40 + l, kGround - 38 + dip, 34 + l, kGround - 60 + dip, 3, kGrey5);
    p.Thick(36 + l, kGround - 40 + dip, 28 + l, kGround - 55 + dip, 1, kPink);
    // At rest the horn points up, from (47, 38) to (58, 23). On the strike it levels out, from
    // (51, 42) to (63, 43). The tip leaves out l because 63 is already the last column of the
    // cell.
    p.Taper(47 + l, kGround - 37 + dip, a ? 63 : 58, kGround - (a ? 36 : 52) + dip, 3, 0,
            kGold2);  // the horn
    p.ShadeRims();
    // The bright edge follows both poses of the horn and ends one column short of its tip, so the
    // two lines must change together.
    p.Line(48 + l, kGround - 36 + dip, (a ? 62 : 57), kGround - (a ? 36 : 51) + dip, kGold3);
    p.Fill(45 + l, kGround - 33 + dip, 2, 3, kRed1);
    p.Set(45 + l, kGround - 33 + dip, kWhite);
    p.Set(51 + l, kGround - 26 + dip, kPink);
}

void PoisonMushroom(Pen& p, bool a) {
    // hop lifts cap, stem, feet and face alike, so the whole mushroom leaves the ground on the
    // strike. capY already contains it, so a shape placed from capY must not subtract it again.
    const int l = a ? 4 : 0, hop = a ? 6 : 0, capY = kGround - 34 - hop;
    p.Ball(32 + l, capY, 28, 18, kPurple2);  // the cap's upper half
    // Erases the ball from capY + 1 down, which leaves a flat-bottomed cap. It has to come before
    // the stem, which is drawn in the same area.
    p.Fill(3 + l, capY + 1, 59, 19, kClear);
    // The height comes to 30 in both poses: 75 - 4 - 41 - 0 at rest and 75 - 4 - 35 - 6 in the
    // hop.
    p.Fill(22 + l, capY + 1, 20, kGround - 4 - capY - hop, kDirt4);  // stem
    p.Fill(20 + l, kGround - 6 - hop, 8, 6, kDirt3);                 // feet
    p.Fill(36 + l, kGround - 6 - hop, 8, 6, kDirt3);
    // Three rows from capY - 1 hide both the cut edge of the cap and the top of the stem.
    p.Fill(6 + l, capY - 1, 53, 3, kPurple1);  // gills
    p.ShadeRims();
    // The first entry spells out std::pair so that the list's type can be deduced; the others can
    // then be bare braces. The second number is a height above the ground, raised with hop, so the
    // spots stay on the cap.
    for (const auto& s : {std::pair{18, 48}, {30, 44}, {42, 50}, {26, 54}, {48, 42}, {12, 42}})
        p.Disc(s.first + l, kGround - s.second - hop + 2, 2, 2, kPink);
    p.Fill(27 + l, kGround - 27 - hop, 3, 3, kBlack);  // a scowling face
    p.Fill(36 + l, kGround - 27 - hop, 3, 3, kBlack);
    p.Line(26 + l, kGround - 30 - hop, 30 + l, kGround - 29 - hop, kBlack);
    p.Line(39 + l, kGround - 30 - hop, 35 + l, kGround - 29 - hop, kBlack);
    p.Fill(30 + l, kGround - 20 - hop, 6, a ? 4 : 2, kRed1);
    // Seven spores are scattered by remainders rather than by chance, so the cloud is the same
    // each time. For k = 3 the column is 50 + 15 % 13 = 52, the row 20 + 21 % 20 = 21 and the
    // radius 2.
    if (a)
        for (int k = 0; k < 7; ++k)
            p.Disc(50 + (k * 5) % 13, 20 + (k * 7) % 20, 1 + k % 2, 1 + k % 2, kGreen3);
}

// A bat-like wing from the shoulder: an arm to the wrist, fingers fanning out to the tips,
// the skin between them cut in scallops of radius r along its trailing edge.
void Wing(Pen& p, int sx, int sy, int wx, int wy, const int (&tips)[3][2], uint8_t skin,
          uint8_t bone, int r) {
    // The triangles share the arm from shoulder to wrist as one side and together form the skin.
    for (const auto& t : tips) p.Triangle(sx, sy, wx, wy, t[0], t[1], skin);
    for (int k = 0; k + 1 < 3; ++k) {  // a bite centred just beyond the edge's middle
        const double mx = (tips[k][0] + tips[k + 1][0]) / 2.0,
                     my = (tips[k][1] + tips[k + 1][1]) / 2.0;
        // Pushes the centre r / 2 past the middle of the edge, along the line from the shoulder,
        // so the bite goes about r / 2 deep: 1.5 pixels for r = 3. The lower limit of 1 avoids a
        // division by zero when the edge's middle falls on the shoulder.
        const double len = std::max(std::hypot(mx - sx, my - sy), 1.0);
        // The kClear disc removes whatever lies under it and not just skin, so a shape drawn
        // before the wing can lose pixels here.
        p.Disc(static_cast<int>(mx + (mx - sx) * r / (2 * len)),
               static_cast<int>(my + (my - sy) * r / (2 * len)), r, r, kClear);
    }
    // Arm and fingers come after the bites so that they aren't cut through. The thickness is a
    // whole-number division: r = 3 and r = 5 both give 1.
    p.Thick(sx, sy, wx, wy, r / 3, bone);
    for (const auto& t : tips) p.Line(wx, wy, t[0], t[1], bone);
}

void VampireBat(Pen& p, bool a) {
    // The body sinks by 6 for the dive while up lifts the outer tips by 8, so those tips end 2
    // rows higher than at rest: row 14 instead of 16.
    const int l = a ? 6 : 0, up = a ? -8 : 0;
    const int cx = 32 + l, cy = 36 + (a ? 6 : 0);
    // s mirrors shoulder, wrist and tips about cx, so one set of numbers serves both sides. Both
    // wings are finished before the body, which covers the shoulders and is out of reach of the
    // bites.
    for (int s : {-1, 1}) {  // the wings spread, raised for the dive
        const int tips[3][2] = {
            {cx + s * 31, cy - 20 + up}, {cx + s * 30, cy + 2 + up / 2}, {cx + s * 14, cy + 12}};
        Wing(p, cx + s * 3, cy - 3, cx + s * 15, cy - 15 + up, tips, kPurple1, kPurple2, 3);
    }
    p.Ball(cx, cy + 2, 8, 10, kGrey2);
    p.Ball(cx + 2, cy - 10, 7, 6, kGrey2);
    p.Triangle(cx - 4, cy - 14, cx - 2, cy - 22, cx + 1, cy - 14, kGrey2);  // ears
    p.Triangle(cx + 3, cy - 14, cx + 7, cy - 22, cx + 8, cy - 13, kGrey2);
    p.ShadeRims();
    p.Fill(cx + 1, cy - 12, 2, 2, kRed2), p.Fill(cx + 5, cy - 12, 2, 2, kRed2);
    p.Set(cx + 3, cy - 7, kWhite), p.Set(cx + 6, cy - 7, kWhite);
    p.Set(cx + 3, cy - 6, kWhite), p.Set(cx + 6, cy - 6, kWhite);
    // The mouth is 2 pixels wide to fit the gap between the fangs at cx + 3 and cx + 6.
    if (a) p.Fill(cx + 4, cy - 8, 2, 2, kRed1);
}

void PebbleSoldier(Pen& p, bool a) {
    const int l = a ? 4 : 0;
    p.Ball(28 + l, kGround - 6, 6, 5, kStone2), p.Ball(40 + l, kGround - 6, 6, 5, kStone2);  // feet
    p.Ball(33 + l, kGround - 22, 13, 12, kStone3);                                           // body
    p.Ball(34 + l, kGround - 42, 10, 9, kStone3);                                            // head
    p.Fill(24 + l, kGround - 54, 21, 5, kGrey4);  // helmet
    p.Disc(34 + l, kGround - 52, 10, 5, kGrey4);
    p.Fill(34 + l, kGround - 62, 2, 6, kRed2);    // plume
    p.Ball(18 + l, kGround - 24, 5, 5, kStone2);  // arms
    if (a) {                                      // the club swung down at the party
        p.Ball(50 + l, kGround - 30, 5, 5, kStone2);
        // The far end is given in plain cell columns, so the blow lands at the right edge whatever
        // l is.
        p.Thick(52 + l, kGround - 32, 62, kGround - 14, 2, kWood2);
        p.Disc(61, kGround - 12, 3, 4, kWood3);
    } else {
        // l is 0 in this branch, so plain columns still line up with the body. The idle branches
        // of other creatures rely on the same.
        p.Ball(48, kGround - 24, 5, 5, kStone2);
        p.Thick(50, kGround - 26, 58, kGround - 56, 2, kWood2);
        p.Disc(58, kGround - 57, 4, 4, kWood3);
    }
    // Flecks the stone before the eyes and mouth go on, so that none can land on the face.
    p.Speckle(18 + l, kGround - 36, 30, 30, kStone1, 14, 17);
    p.ShadeRims();
    p.Fill(34 + l, kGround - 44, 3, 2, kGold3), p.Fill(40 + l, kGround - 44, 3, 2, kGold3);
    p.Line(35 + l, kGround - 38, 41 + l, kGround - 38, kStone1);
}

void CaveLizard(Pen& p, bool a) {
    // A negative value raises the head by 4 on the strike; snout, eye and tongue all carry it.
    const int l = a ? 6 : 0, head = a ? -4 : 0;
    p.Taper(24 + l, kGround - 12, 0, kGround - 2, 6, 1, kGreen1);  // tail
    p.Ball(30 + l, kGround - 13, 16, 8, kGreen2);                  // body
    for (int k : {18, 38}) {                                       // splayed legs
        p.Thick(k + l, kGround - 10, k + l - 4, kGround - 1, 2, kGreen1);
        p.Fill(k + l - 8, kGround - 2, 7, 2, kGreen1);
    }
    p.Ball(50 + l, kGround - 17 + head, 10, 6, kGreen2);  // head
    p.Triangle(54 + l, kGround - 22 + head, 64, kGround - 16 + head, 54 + l, kGround - 12 + head,
               kGreen2);
    // Five spines, each 6 wide and 6 apart, share their corners and form an unbroken ridge from
    // column 16 to 46, before l is added.
    for (int k = 0; k < 5; ++k)  // spine ridge
        p.Triangle(16 + 6 * k + l, kGround - 19, 19 + 6 * k + l, kGround - 25, 22 + 6 * k + l,
                   kGround - 19, kGold2);
    // Only kGreen2 is swapped in this strip, so the legs, painted over the body in kGreen1, keep
    // their colour.
    p.Recolour(16 + l, kGround - 9, 30, 4, kGreen2, kGold3);  // pale belly
    p.ShadeRims();
    p.Eye(51 + l, kGround - 20 + head, 2, kBlack);
    p.Fill(51 + l, kGround - 21 + head, 3, 1, kGold3);
    if (a) {  // the forked tongue
        p.Line(58 + l, kGround - 14 + head, 63, kGround - 12 + head, kRed2);
        p.Set(63, kGround - 13 + head, kRed2), p.Set(63, kGround - 11 + head, kRed2);
    }
}

void GiantSpider(Pen& p, bool a) {
    const int l = a ? 4 : 0;
    for (int k = 0; k < 4; ++k) {  // four legs on each side, bent at the knee
        // Both legs of pair k start from one hip. For k = 1 at rest the hip is (34, 55): the left
        // leg runs by (25, 41) to (22, 74), the right one by (46, 45) to (51, 74). Odd pairs have
        // their knees 4 rows higher, which helps to tell neighbouring legs apart.
        const int hx = 30 + 4 * k + l, knee = kGround - 30 - 4 * (k % 2);
        const bool raised = a && k == 3;
        p.Thick(hx, kGround - 20, hx - 12 + 3 * k, knee, 1, kGrey1);
        p.Thick(hx - 12 + 3 * k, knee, hx - 20 + 8 * k, kGround - 1, 1, kGrey1);
        p.Thick(hx, kGround - 20, hx + 10 + 2 * k, knee + 4, 1, kGrey2);
        // Just the right leg of the last pair is lifted on the strike; it ends at row 31 in the
        // last column instead of on the ground.
        if (raised)
            p.Thick(hx + 10 + 2 * k, knee + 4, 63, kGround - 44, 1, kGrey2);
        else
            p.Thick(hx + 10 + 2 * k, knee + 4, hx + 14 + 3 * k, kGround - 1, 1, kGrey2);
    }
    // The abdomen and the front body come after the legs and hide the hips.
    p.Ball(20 + l, kGround - 22, 15, 13, kGrey2);  // abdomen
    p.Ball(40 + l, kGround - 20, 9, 8, kGrey2);    // head and body
    p.ShadeRims();
    // The two triangles meet at (20 + l, kGround - 24) and form an hourglass.
    p.Triangle(17 + l, kGround - 30, 23 + l, kGround - 30, 20 + l, kGround - 24, kRed2);  // mark
    p.Triangle(17 + l, kGround - 18, 23 + l, kGround - 18, 20 + l, kGround - 24, kRed2);
    for (int k = 0; k < 3; ++k) p.Set(42 + 2 * k + l, kGround - 24 + (k % 2), kRed3);
    p.Fill(44 + l, kGround - 22, 2, 2, kRed2), p.Fill(47 + l, kGround - 21, 2, 2, kRed2);
    p.Line(47 + l, kGround - 16, 49 + l, kGround - 12, kGrey5);  // fangs
    p.Line(44 + l, kGround - 15, 45 + l, kGround - 11, kGrey5);
}

void SkeletonSwordsman(Pen& p, bool a) {
    const int l = a ? 4 : 0;
    const uint8_t bone = kDirt4;
    p.Thick(28 + l, kGround - 26, 24 + l, kGround - 1, 1, bone);  // legs
    p.Thick(36 + l, kGround - 26, 40 + l, kGround - 1, 1, bone);
    p.Fill(20 + l, kGround - 2, 6, 2, bone), p.Fill(38 + l, kGround - 2, 6, 2, bone);
    p.Fill(26 + l, kGround - 29, 12, 4, bone);                                      // hips
    p.Fill(31 + l, kGround - 48, 3, 20, bone);                                      // spine
    // Bars 2 high at a spacing of 4, from rows 29, 33, 37 and 41, leave gaps of 2 rows in which
    // only the spine shows.
    for (int k = 0; k < 4; ++k) p.Fill(25 + l, kGround - 46 + 4 * k, 15, 2, bone);  // ribs
    p.Ball(33 + l, kGround - 56, 8, 8, bone);                                       // skull
    p.Fill(30 + l, kGround - 50, 9, 4, bone);                                       // jaw
    // The shield arm in front of the body, the sword arm behind it.
    p.Thick(26 + l, kGround - 46, 18 + l, kGround - 34, 1, bone);
    p.Ball(16 + l, kGround - 34, 7, 9, kWood2);
    p.Disc(16 + l, kGround - 34, 2, 2, kGrey4);
    if (a) {
        p.Thick(40 + l, kGround - 46, 50 + l, kGround - 36, 1, bone);
        p.Thick(50 + l, kGround - 38, 63, kGround - 30, 1, kGrey4);  // blade thrust forward
        p.Fill(49 + l, kGround - 42, 2, 9, kGold1);
    } else {
        p.Thick(40 + l, kGround - 46, 46, kGround - 36, 1, bone);
        p.Thick(47, kGround - 40, 57, kGround - 68, 1, kGrey4);  // blade raised
        p.Fill(43, kGround - 40, 9, 2, kGold1);
    }
    p.ShadeRims();
    // The red pixels land in the centre of the 3 x 3 sockets, so they must be set after the black.
    p.Fill(31 + l, kGround - 58, 3, 3, kBlack), p.Fill(36 + l, kGround - 58, 3, 3, kBlack);
    p.Set(32 + l, kGround - 57, kRed2), p.Set(37 + l, kGround - 57, kRed2);
    p.Set(38 + l, kGround - 53, kBlack);
    for (int k = 0; k < 4; ++k) p.Set(31 + 2 * k + l, kGround - 49, kBlack);  // teeth
}

void RockCrab(Pen& p, bool a) {
    const int l = a ? 4 : 0;
    // Left feet splay 6 columns to the left of their hips and right feet 6 to the right. The
    // shell, drawn next, hides the joints.
    for (int k = 0; k < 3; ++k) {  // legs
        p.Thick(18 + 8 * k + l, kGround - 12, 12 + 8 * k + l, kGround - 1, 1, kWood2);
        p.Thick(26 + 8 * k + l, kGround - 12, 32 + 8 * k + l, kGround - 1, 1, kWood2);
    }
    p.Ball(28 + l, kGround - 18, 22, 11, kStone3);  // the rocky shell
    // The two passes use different seeds so that they don't repeat one pattern. Stalks and claws
    // are drawn later and stay free of flecks.
    p.Speckle(6 + l, kGround - 30, 46, 22, kStone2, 40, 23);
    p.Speckle(6 + l, kGround - 30, 46, 22, kStone4, 20, 29);
    p.Disc(40 + l, kGround - 30, 2, 5, kWood3),
        p.Disc(46 + l, kGround - 29, 2, 5, kWood3);  // eye stalks
    // Claws: the near one raised, snapping at the party when attacking.
    const int cx = a ? 56 : 52, cy = a ? kGround - 26 : kGround - 38;
    p.Thick(44 + l, kGround - 18, cx - 4, cy + 4, 2, kWood3);
    p.Ball(cx, cy, 7, 6, kRed2);
    // Cuts the opening out of the claw. At rest it reaches 3 rows above cy, on the strike 10, so
    // the pincer gapes. It must follow the ball, which would fill it in again.
    p.Triangle(cx + 2, cy - (a ? 8 : 3), cx + 8, cy - (a ? 10 : 2), cx + 4, cy, kClear);
    p.Ball(14 + l, kGround - 24, 5, 5, kRed2);
    p.ShadeRims();
    p.Fill(40 + l, kGround - 35, 2, 2, kBlack), p.Fill(46 + l, kGround - 34, 2, 2, kBlack);
}

void WillOWisp(Pen& p, bool a) {
    const int l = a ? 8 : 0, cy = 44;
    // A teardrop flame: tongues rising from a round core, paler toward the heart.
    p.Disc(30 + l, cy, 15, 15, kBlue2);
    // The tip takes back the body's shift: column 30 - 2 = 28 at rest and 30 + 8 - 10 = 28 on the
    // strike. The core moves 8 to the right while the flame trails behind.
    p.Triangle(16 + l, cy - 4, 30 + l - (a ? 10 : 2), cy - 36, 44 + l, cy - 4, kBlue2);
    p.Triangle(18 + l, cy - 6, 14 + l - (a ? 6 : 0), cy - 24, 30 + l, cy - 8, kBlue2);
    p.Triangle(32 + l, cy - 8, 46 + l, cy - 26, 44 + l, cy - 2, kBlue2);
    // Each core is smaller and sits a little lower than the one before: radius 15, then 11, then
    // 6. They go from large to small, since a larger disc would bury those inside it.
    p.Disc(30 + l, cy + 1, 11, 11, kCyan);
    p.Triangle(22 + l, cy - 2, 28 + l - (a ? 6 : 1), cy - 24, 38 + l, cy - 2, kCyan);
    p.Disc(30 + l, cy + 3, 6, 6, kWhite);
    p.ShadeRims();
    p.Fill(28 + l, cy - 2, 3, 4, kNavy2), p.Fill(35 + l, cy - 2, 3, 4, kNavy2);
    p.Disc(33 + l, cy + 6, 3, a ? 3 : 1, kNavy2);
    // The column is 52 + (3 * k) % 10, giving 52, 55, 58 and 61, with each spark 9 rows below the
    // last. With radius 2 the outermost still ends at column 63.
    if (a)  // sparks thrown at the party
        for (int k = 0; k < 4; ++k) p.Disc(52 + 3 * k % 10, 30 + 9 * k, 2, 2, kCyan);
    else
        p.Disc(10, 60, 2, 2, kCyan), p.Disc(52, 22, 1, 1, kCyan);
}

void Ghost(Pen& p, bool a) {
    // The ghost hovers: its lowest hem tip is at row 70, above the ground line at 75.
    const int l = a ? 8 : 0, cy = 34;
    p.Ball(30 + l, cy, 15, 15, kGrey5);
    p.Fill(15 + l, cy, 31, 24, kGrey5);
    // The four points are 8 wide and join up along the hem. Their tips lean left and get shorter
    // to the right, from (12, 70) for the first to (33, 64) for the last, before l is added.
    for (int k = 0; k < 4; ++k)  // the ragged hem trailing behind
        p.Triangle(15 + 8 * k + l, cy + 23, 23 + 8 * k + l, cy + 23, 12 + 8 * k + l - k,
                   cy + 36 - k * 2, kGrey5);
    // Comes after the hem so that the trailing points take the tint too; it replaces only kGrey5.
    p.Recolour(14 + l, cy - 4, 10, 40, kGrey5, kSky3);
    // Arm and fingers both hang on (hx, hy), so moving this point moves the whole reach.
    const int hx = a ? 62 : 50, hy = a ? cy - 2 : cy + 6;  // the reaching arm
    p.Taper(40 + l, cy + 4, hx, hy, 4, 2, kGrey5);
    p.ShadeRims();
    for (int k = 0; k < 3; ++k) p.Line(hx, hy, hx + 3, hy - 3 + 3 * k, kGrey3);
    p.Disc(31 + l, cy - 3, 3, 4, kNavy1), p.Disc(40 + l, cy - 3, 3, 4, kNavy1);
    p.Set(32 + l, cy - 4, kCyan), p.Set(41 + l, cy - 4, kCyan);
    p.Disc(36 + l, cy + 8, 3, a ? 5 : 3, kNavy1);
}

void StoneGolem(Pen& p, bool a) {
    const int l = a ? 3 : 0;
    p.Fill(18 + l, kGround - 18, 10, 18, kStone2), p.Fill(36 + l, kGround - 18, 10, 18, kStone2);
    p.Fill(12 + l, kGround - 52, 40, 36, kStone3);  // the block of a body
    p.Fill(24 + l, kGround - 64, 18, 13, kStone3);  // head
    p.Fill(4 + l, kGround - 50, 10, 28, kStone2);   // the far arm
    p.Fill(2 + l, kGround - 24, 13, 10, kStone2);
    if (a) {  // the near fist driven at the party
        p.Fill(48 + l, kGround - 50, 10, 12, kStone2);
        // The fist fills columns 51 to 63, right up to the edge of the cell, and so takes no l.
        p.Fill(51, kGround - 42, 13, 12, kStone3);
    } else {
        p.Fill(50, kGround - 50, 10, 28, kStone2);
        p.Fill(49, kGround - 24, 13, 10, kStone3);
    }
    // Spans the figure from the crown to the ground. The moss goes on before the cracks, eyes and
    // rune so that it can't cover them.
    p.Speckle(2 + l, kGround - 64, 60, 64, kGreen1, 10, 41);  // moss
    p.ShadeRims();
    p.Line(20 + l, kGround - 46, 26 + l, kGround - 38, kStone1);  // cracks
    p.Line(26 + l, kGround - 38, 24 + l, kGround - 30, kStone1);
    p.Line(40 + l, kGround - 30, 46 + l, kGround - 24, kStone1);
    p.Fill(30 + l, kGround - 58, 4, 2, kCyan), p.Fill(37 + l, kGround - 58, 4, 2, kCyan);
    p.Disc(32 + l, kGround - 40, 3, 3, kCyan);  // the rune that moves it
}

void GreatSerpent(Pen& p, bool a) {
    // Between the poses only this head point moves, and the neck is drawn to meet it. The coils
    // stay in place, so the serpent stretches 8 columns further on the strike.
    const int hx = a ? 52 : 44, hy = a ? 24 : 20;
    p.Disc(28, kGround - 8, 24, 8, kGreen1);  // coils
    p.Ball(24, kGround - 14, 20, 8, kGreen2);
    p.Ball(30, kGround - 24, 14, 6, kGreen2);
    p.Taper(36, kGround - 26, hx - 6, hy + 10, 6, 4, kGreen2);  // raised neck
    p.Ball(hx, hy + 2, 9, 7, kGreen2);                          // head
    p.Triangle(hx + 4, hy - 4, hx + 14, hy + 2, hx + 4, hy + 8, kGreen2);
    for (int k = 0; k < 5; ++k)  // the diamonds of its back
        p.Triangle(10 + 8 * k, kGround - 16, 14 + 8 * k, kGround - 20, 18 + 8 * k, kGround - 16,
                   kGold2);
    p.ShadeRims();
    p.Eye(hx + 2, hy - 1, 2, kRed1);
    if (a) {  // the jaws open, fangs and tongue
        // The red wedge is laid over the snout to open the mouth and must come before the fangs
        // that stand in it.
        p.Triangle(hx + 4, hy + 3, hx + 14, hy + 1, hx + 14, hy + 9, kRed1);
        p.Line(hx + 6, hy + 3, hx + 6, hy + 6, kWhite),
            p.Line(hx + 11, hy + 2, hx + 11, hy + 5, kWhite);
        p.Line(hx + 12, hy + 6, 63, hy + 8, kRed2);
    } else {
        p.Line(hx + 12, hy + 3, hx + 16, hy + 3, kRed2);
        p.Set(hx + 17, hy + 2, kRed2), p.Set(hx + 17, hy + 4, kRed2);
    }
}

void IronKnight(Pen& p, bool a) {
    const int l = a ? 4 : 0;
    p.Fill(24 + l, kGround - 22, 7, 22, kGrey3), p.Fill(35 + l, kGround - 22, 7, 22, kGrey3);
    p.Fill(22 + l, kGround - 2, 9, 2, kGrey2), p.Fill(35 + l, kGround - 2, 10, 2, kGrey2);
    p.Fill(21 + l, kGround - 46, 24, 25, kGrey4);                   // breastplate
    p.Fill(21 + l, kGround - 26, 24, 3, kGold1);                    // belt
    p.Ball(33 + l, kGround - 54, 9, 10, kGrey4);                    // helm
    p.Thick(28 + l, kGround - 64, 22 + l, kGround - 72, 2, kRed2);  // plume
    p.Ball(14 + l, kGround - 36, 9, 13, kBlue1);                    // shield
    p.Fill(13 + l, kGround - 46, 3, 20, kGold2), p.Fill(8 + l, kGround - 38, 13, 3, kGold2);
    // The blade swings from upright, with its tip at row 5, to level at row 33. The guard turns
    // with it: 10 wide at rest, 10 high on the strike.
    if (a) {
        p.Fill(44 + l, kGround - 44, 8, 6, kGrey3);
        p.Thick(52 + l, kGround - 42, 63, kGround - 42, 1, kGrey5);  // the lunge
        p.Fill(50 + l, kGround - 47, 2, 10, kGold2);
    } else {
        p.Fill(44 + l, kGround - 44, 6, 16, kGrey3);
        p.Thick(48, kGround - 32, 56, kGround - 70, 1, kGrey5);
        p.Fill(44, kGround - 33, 10, 2, kGold2);
    }
    p.ShadeRims();
    p.Fill(33 + l, kGround - 56, 9, 2, kBlack);  // the visor's slit and the glow in it
    p.Fill(37 + l, kGround - 56, 3, 2, kRed2);
    p.Line(33 + l, kGround - 44, 33 + l, kGround - 28, kGrey3);
}

void ManEatingFlower(Pen& p, bool a) {
    // The top of the stem follows this point while root and leaves stay, so the flower lunges from
    // a planted base.
    const int hx = a ? 40 : 34, hy = a ? 26 : 28;
    p.Thick(30, kGround, 26, kGround - 20, 2, kGreen1);  // stem
    p.Thick(26, kGround - 20, hx - 4, hy + 10, 2, kGreen1);
    p.Triangle(28, kGround - 10, 8, kGround - 20, 14, kGround - 4, kGreen2);  // leaves
    p.Triangle(32, kGround - 14, 52, kGround - 24, 48, kGround - 8, kGreen2);
    // The offsets put six petals 14 to 15 pixels from the centre, roughly sixty degrees apart.
    // With radius 8 the neighbours overlap and close the ring; the gold ball then covers their
    // inner ends.
    for (int k = 0; k < 6; ++k) {  // petals around the mouth
        static const int kDx[] = {0, 13, 13, 0, -13, -13}, kDy[] = {-14, -7, 7, 14, 7, -7};
        p.Ball(hx + kDx[k], hy + kDy[k], 8, 8, kRed2);
    }
    p.Ball(hx, hy, 10, 10, kGold2);
    p.ShadeRims();
    p.Disc(hx + 2, hy, 7, a ? 7 : 4, kRed1);  // the mouth and its teeth
    // Five teeth to a row, 3 columns apart. Their distance of 3 or 6 rows from the middle is one
    // less than the mouth's half-height of 4 or 7, so the two must change together.
    for (int k = -2; k <= 2; ++k) {
        p.Set(hx + 2 + 3 * k, hy - (a ? 6 : 3), kWhite);
        p.Set(hx + 2 + 3 * k, hy + (a ? 6 : 3), kWhite);
    }
    p.Disc(hx + 2, hy, 2, a ? 3 : 1, kPurple1);
    if (a) p.Disc(hx + 10, hy + 8, 1, 2, kGreen3);  // drool
}

void Wyvern(Pen& p, bool a) {
    // A winged reptile: leathery wings on finger bones, a long toothed beak, a spade tail.
    const int l = a ? 6 : 0, cy = a ? 42 : 38, wy = a ? cy - 6 : cy - 24;
    // Far-wing tips at rest. On the strike the next table moves all three by l and drops the first
    // two by 22 and 14, so (0, 8) becomes (6, 30). The wing folds down with its wrist, which sinks
    // from row 14 to 36.
    static const int kFar[3][2] = {{0, 8}, {2, 30}, {14, 46}};
    const int far[3][2] = {{kFar[0][0] + l, kFar[0][1] + (a ? 22 : 0)},
                           {kFar[1][0] + l, kFar[1][1] + (a ? 14 : 0)},
                           {kFar[2][0] + l, kFar[2][1]}};
    Wing(p, 28 + l, cy - 2, 16 + l, wy, far, kWood1, kWood2, 3);
    // The tail's tip and spade follow cy but not l, so the tail stretches as the body lunges.
    p.Taper(18 + l, cy + 6, 3, cy + 18, 3, 1, kOrange);  // tail and its spade
    p.Triangle(0, cy + 18, 5, cy + 14, 5, cy + 22, kRed2);
    p.Ball(28 + l, cy + 4, 11, 8, kOrange);                // body
    p.Thick(25 + l, cy + 11, 23 + l, cy + 20, 1, kWood3);  // legs and talons
    p.Thick(32 + l, cy + 11, 35 + l, cy + 20, 1, kWood3);
    p.Taper(36 + l, cy, 45 + l, cy - 12, 4, 3, kOrange);                           // neck
    p.Ball(47 + l, cy - 15, 6, 5, kOrange);                                        // head
    p.Triangle(50 + l, cy - 19, 64, cy - (a ? 18 : 14), 50 + l, cy - 13, kGold2);  // beak
    if (a) p.Triangle(50 + l, cy - 13, 63, cy - 6, 50 + l, cy - 10, kGold2);
    // The near wing raised behind the neck, or swept back for the dive.
    const int near[3][2] = {{a ? 8 + l : 42, a ? cy - 18 : cy - 38},
                            {a ? 10 + l : 48, a ? cy - 2 : cy - 22},
                            {a ? 22 + l : 38, cy + 8}};
    // Drawn after body, neck and head, so this wing lies over them. Its wrist is at (34, 14) at
    // rest and swings back to (28, 28) on the strike.
    Wing(p, 32 + l, cy - 2, a ? 22 + l : 34, a ? cy - 14 : cy - 24, near, kWood2, kWood3, 3);
    p.Triangle(44 + l, cy - 19, 30 + l, cy - 27, 45 + l, cy - 15, kRed2);  // crest
    p.ShadeRims();
    p.Fill(47 + l, cy - 17, 2, 2, kBlack);
    for (int k = 0; k < 3; ++k) p.Set(54 + l + 3 * k, cy - (a ? 14 : 13), kWhite);  // teeth
}

void MasterOfTheCave(Pen& p, bool a) {
    // A hunched, horned cave troll: long arms, a shaggy hide and a stone club.
    const int l = a ? 10 : 0, g = 154;
    // Heights are counted up from g, the ground row 154 of a cell 160 high. The far arm comes
    // first so that the body covers its shoulder.
    p.Thick(34 + l, g - 104, 20 + l, g - 58, 8, kWood1);  // the far arm, hanging
    p.Ball(20 + l, g - 50, 10, 10, kWood1);
    for (int x : {46, 80}) {  // legs
        p.Ball(x + l, g - 40, 13, 17, kWood2);
        p.Thick(x + l, g - 30, x + l - 2, g - 8, 8, kWood2);
        p.Ball(x + l - 6, g - 5, 14, 5, kDirt1);
    }
    p.Ball(62 + l, g - 84, 38, 34, kWood2);                   // the hunched body
    p.Taper(96 + l, g - 122, 70 + l, g - 152, 6, 1, kDirt4);  // horns
    // The tip of this horn stays at column 124 in both poses, inside the last column 127, while
    // its base moves with l.
    p.Taper(108 + l, g - 120, 124, g - 146, 5, 1, kDirt4);
    p.Ball(98 + l, g - 110, 17, 15, kWood2);               // head, thrust forward
    // Flecks only what is drawn so far. Belly, club arm and face follow and stay smooth; moving
    // one of them above this line would roughen it.
    p.Speckle(22 + l, g - 124, 100, 110, kWood1, 24, 51);  // the shaggy hide
    p.Ball(74 + l, g - 72, 20, 18, kDirt3);                // belly
    if (a) {                                               // the club brought down on the party
        p.Thick(92 + l, g - 92, 114, g - 62, 7, kWood2);
        p.Thick(116, g - 62, 126, g - 22, 4, kWood3);
        // The stone head has come down from (106, 14) at rest to (121, 138).
        p.Ball(121, g - 16, 7, 14, kStone3);
        p.Speckle(112, g - 32, 16, 30, kStone2, 60, 53);
    } else {
        p.Thick(92, g - 92, 110, g - 70, 7, kWood2);
        p.Thick(112, g - 72, 106, g - 136, 4, kWood3);
        p.Ball(106, g - 140, 12, 14, kStone3);
        p.Speckle(94, g - 156, 24, 30, kStone2, 60, 57);
    }
    p.ShadeRims();
    p.Fill(88 + l, g - 120, 22, 3, kWood1);  // the brow, the eyes under it
    p.Fill(91 + l, g - 116, 6, 4, kGold3), p.Fill(103 + l, g - 116, 6, 4, kGold3);
    // The pupils sit nearer the right edge of each eye, which turns the gaze towards the party.
    p.Fill(94 + l, g - 115, 2, 2, kRed1), p.Fill(106 + l, g - 115, 2, 2, kRed1);
    p.Fill(92 + l, g - 104, 18, a ? 8 : 4, kRed1);  // mouth and tusks
    p.Triangle(92 + l, g - 104, 96 + l, g - 104, 93 + l, g - 112, kDirt4);
    p.Triangle(106 + l, g - 104, 110 + l, g - 104, 109 + l, g - 112, kDirt4);
}

void StormDragon(Pen& p, bool a) {
    const int l = a ? 6 : 0, g = 154;
    // Neither table of tips carries l. On the strike shoulders and wrists move 6 columns while the
    // tips hold their place, so the wings stretch.
    static const int kFarTips[3][2] = {{0, 20}, {2, 56}, {22, 76}};
    static const int kNearTips[3][2] = {{96, 2}, {110, 30}, {92, 62}};
    Wing(p, 52 + l, 82, 30 + l, 20, kFarTips, kNavy2, kBlue1, 5);  // the far wing, raised
    p.Taper(34 + l, 118, 12, 132, 11, 7, kBlue1);                  // the tail curling back
    p.Taper(12, 132, 4, 108, 7, 3, kBlue1);
    p.Triangle(0, 96, 10, 104, 2, 112, kGold2);
    p.Ball(42 + l, 124, 14, 16, kBlue1);  // far legs
    p.Thick(42 + l, 132, 38 + l, g - 4, 5, kBlue1);
    Wing(p, 66 + l, 80, 76 + l, 16, kNearTips, kNavy3, kBlue2, 5);  // the near wing
    p.Ball(60 + l, 104, 32, 26, kBlue2);                            // body
    // Each stripe starts 4 columns further right and is 4 shorter, so all four end at column 81 +
    // l.
    for (int k = 0; k < 4; ++k) p.Fill(56 + l + 4 * k, 108 + 5 * k, 26 - 4 * k, 3, kSky3);  // belly
    p.Ball(56 + l, 126, 14, 14, kBlue2);  // near legs and claws
    p.Thick(56 + l, 134, 54 + l, g - 4, 5, kBlue2);
    p.Thick(86 + l, 118, 92 + l, g - 4, 4, kBlue2);
    // Three claws to a foot. The starting columns match the legs that end at 38, 54 and 92, so
    // moving a leg means moving its entry here.
    for (int x : {34, 50, 86})
        for (int k = 0; k < 3; ++k)
            p.Taper(x + l + 3 * k, g - 4, x + l + 3 * k + 2, g, 1, 0, kGrey5);
    const int hx = a ? 106 : 100, hy = a ? 50 : 40;
    p.Taper(78 + l, 88, hx - 8, hy + 8, 13, 9, kBlue2);  // the neck and its spines
    for (int k = 0; k < 4; ++k) {
        // Walks in quarters from (72 + l, 80) towards the head and stops one step short: at rest
        // (72, 80), (77, 70), (82, 60) and (87, 50). Multiplying before dividing limits the
        // rounding: on the strike the last row offset is -30 * 3 / 4 = -22, against -21 the other
        // way round.
        const int nx = 72 + l + (hx - 8 - 72 - l) * k / 4, ny = 80 + (hy - 80) * k / 4;
        p.Triangle(nx - 10, ny - 4, nx - 14, ny - 14, nx - 4, ny - 10, kSky3);
    }
    p.Ball(hx, hy, 14, 10, kBlue2);                                   // head
    p.Triangle(hx + 6, hy - 7, 127, hy + 1, hx + 6, hy + 7, kBlue2);  // snout
    p.Taper(hx - 6, hy - 5, hx - 26, hy - 12, 3, 0, kGold2);          // horns swept back
    p.Taper(hx - 2, hy - 9, hx - 14, hy - 26, 2, 0, kGold2);
    // Drawn before ShadeRims so that the jaw is treated like the rest of the head; the red of the
    // mouth follows afterwards.
    if (a) p.Triangle(hx + 4, hy + 6, 127, hy + 10, hx + 4, hy + 14, kBlue2);  // the lower jaw
    p.ShadeRims();
    p.Fill(hx + 1, hy - 4, 6, 3, kGold3), p.Fill(hx + 4, hy - 4, 1, 3, kBlack);
    p.Set(124, hy, kBlack);
    if (a) {  // roaring lightning
        p.Fill(hx + 6, hy + 7, 20, 3, kRed1);
        const int bolt[][2] = {{hx + 14, hy + 8}, {118, hy + 4}, {112, hy + 20}, {127, hy + 26}};
        // Four points make three strokes, so the loop stops one early to keep k + 1 inside the
        // table. The sparks below work the same way.
        for (int k = 0; k + 1 < 4; ++k)
            p.Thick(bolt[k][0], bolt[k][1], bolt[k + 1][0], bolt[k + 1][1], 1, kGold3);
    }
    // Lightning crackles between the wings.
    const int spark[][2] = {{44, 6}, {52, 20}, {46, 28}, {58, 44}};
    for (int k = 0; k + 1 < 4; ++k)
        p.Line(spark[k][0] + l, spark[k][1], spark[k + 1][0] + l, spark[k + 1][1], kGold3);
}

void DrawCreature(Pen& p, int id, bool attacking) {
    // Ids 0, 32, 48 and 64 share Jelly and differ only in body colour, eye colour and fangs. An id
    // without a case draws nothing; 80 and 81 are handled by DrawBoss.
    switch (id) {
        case 0:
            return Jelly(p, attacking, kGreen2, kBlack, false);
        case 1:
            return GiantRat(p, attacking);
        case 2:
            return HornedRabbit(p, attacking);
        case 3:
            return PoisonMushroom(p, attacking);
        case 16:
            return VampireBat(p, attacking);
        case 17:
            return PebbleSoldier(p, attacking);
        case 18:
            return CaveLizard(p, attacking);
        case 19:
            return GiantSpider(p, attacking);
        case 32:
            return Jelly(p, attacking, kBlue2, kNavy1, false);
        case 33:
            return SkeletonSwordsman(p, attacking);
        case 34:
            return RockCrab(p, attacking);
        case 35:
            return WillOWisp(p, attacking);
        case 48:
            return Jelly(p, attacking, kRed2, kGold1, true);
        case 49:
            return Ghost(p, attacking);
        case 50:
            return StoneGolem(p, attacking);
        case 51:
            return GreatSerpent(p, attacking);
        case 64:
            return Jelly(p, attacking, kGrey2, kRed2, true);
        case 65:
            return IronKnight(p, attacking);
        case 66:
            return ManEatingFlower(p, attacking);
        case 67:
            return Wyvern(p, attacking);
        default:
            return;
    }
}

}  // namespace

void DrawMonster(Image& img, int x, int y, int id, bool attacking) {
    Pen p(img, x, y, 64, 80);
    DrawCreature(p, id, attacking);
    // The outline comes last because it needs the complete figure, with the kClear cuts made and
    // the late details in place.
    p.Outline();
}

void DrawBoss(Image& img, int x, int y, int id, bool attacking) {
    Pen p(img, x, y, 128, 160);
    // The boss routines need the 128 x 160 cell, so they can't be reached through DrawMonster. Any
    // other id fails both tests and leaves no figure.
    if (id == 80) MasterOfTheCave(p, attacking);
    if (id == 81) StormDragon(p, attacking);
    p.Outline();
}

}  // namespace datagen
