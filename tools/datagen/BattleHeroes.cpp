#include "BattleHeroes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "Shading.h"
#include "data/WorldStartTables.h"

namespace datagen {

namespace {

struct Pt {
    int x, y;
};

// Where the hands hold each weapon class in its 32 x 80 cell: swung weapons by the end of
// the handle, polearms and axes at the butt and further up the shaft, bows at the middle
// of the stave, with the string drawn by the other hand.
constexpr Pt kSwungGrip = {16, 75};
constexpr Pt kPoleRearGrip = {16, 74}, kPoleFrontGrip = {16, 56};
constexpr Pt kBowGrip = {8, 40};
constexpr int kBowPull[] = {3, 7, 12, 0};  // string x beyond the tips, frame by frame

// The program's tables: table 0/1 swung x/y, 2/3 fixed-angle x/y, 4/5 animated x/y.
enum class Style { kSwung = 0, kFixed = 2, kAnimated = 4 };
constexpr int kFixedAngle = 192;

const WeaponPoseSet& MemberPoses() {
    static const WeaponPoseSet poses = [] {
        static WeaponPoseSet sets[2];
        WriteWeaponPoseTables(sets);
        return sets[0];
    }();
    return poses;
}

// The body-cell point where weapon-cell point g lands in phase: the cell's centre goes to
// the table's offset plus (16, 40), and the cell turns about its centre, clockwise on the
// screen for a growing angle.
Pt HandAt(int character, Style style, int phase, Pt g) {
    const WeaponPoseSet& t = MemberPoses();
    const int s = static_cast<int>(style);
    const int cx = t.tables[s][character][phase] + 16, cy = t.tables[s + 1][character][phase] + 40;
    const int angle = style == Style::kSwung   ? t.extraRow[phase]
                      : style == Style::kFixed ? kFixedAngle
                                               : 0;
    const double a = angle * std::numbers::pi / 128.0;
    const double dx = g.x - 16, dy = g.y - 40;
    return {cx + static_cast<int>(std::lround(dx * std::cos(a) - dy * std::sin(a))),
            cy + static_cast<int>(std::lround(dx * std::sin(a) + dy * std::cos(a)))};
}

// A battle figure: hips, the top of the torso, feet and hands, in cell pixels.
struct Body {
    Pt hip, neck, footFront, footBack, handFront, handBack;
    Pt head = {-1, -9};  // head centre from the neck
    bool frontView = false, eyesShut = false;
};

constexpr int kArm = 23;

// Standing at hip x, lowered by crouch, the shoulders leaning by lean (negative: toward
// the foes on the left).
Body Stance(int hipX, int crouch = 0, int lean = 0) {
    Body b;
    b.hip = {hipX, 50 + crouch};
    b.neck = {hipX - 1 + lean, 29 + crouch + std::abs(lean) / 3};
    b.footFront = {hipX - 5 - crouch / 2 + std::min(lean, 0), 76};
    b.footBack = {hipX + 5 + crouch / 2, 76};
    b.handFront = {b.neck.x - 4, b.neck.y + 20};
    b.handBack = {b.neck.x + 5, b.neck.y + 19};
    return b;
}

// Puts the hands on the given points, moving the figure toward them when an arm would
// have to grow beyond its length: sideways with a step, down with bent knees.
Body Reach(Body b, Pt front, Pt back) {
    b.handFront = front, b.handBack = back;
    for (const Pt& h : {front, back}) {
        const Pt shoulder = {b.neck.x, b.neck.y + 2};
        const double dx = h.x - shoulder.x, dy = h.y - shoulder.y, len = std::hypot(dx, dy);
        if (len <= kArm) continue;
        const int mx = static_cast<int>(std::lround(dx * (len - kArm) / len));
        const int my = std::clamp(static_cast<int>(std::lround(dy * (len - kArm) / len)), 0, 14);
        b.hip.x += mx, b.neck.x += mx, b.footFront.x += mx, b.footBack.x += mx / 2;
        b.hip.y += my, b.neck.y += my;
    }
    return b;
}

void Limb(Pen& p, Pt a, Pt b, int r, uint8_t c) {
    p.Thick(a.x, a.y, b.x, b.y, r, c);
}

void Head(Pen& p, const Look& look, Pt c, bool front, bool shut) {
    p.Disc(c.x, c.y, 7, 7, look.skin);
    const uint8_t top = look.hat == Look::kHelmet ? uint8_t{kGrey4}
                        : look.hat == Look::kHood ? look.trim
                                                  : look.hair;
    for (int j = -7; j <= 7; ++j)
        for (int i = -7; i <= 7; ++i) {
            if (i * i + j * j > 52) continue;
            bool cover = j <= -3 + (std::abs(i) >= 6 ? 3 : 0);
            if (!front && i >= 1) cover = cover || j <= 2;
            if (look.hat == Look::kLongHair && (front ? std::abs(i) >= 6 : i >= 2))
                cover = cover || j <= 6;
            if (look.hat == Look::kHood) cover = cover || std::abs(i) >= 6 || (!front && i >= 2);
            if (cover) p.Set(c.x + i, c.y + j, top);
        }
    if (look.hat == Look::kLongHair && front) {
        p.Fill(c.x - 8, c.y - 3, 3, 12, look.hair);
        p.Fill(c.x + 6, c.y - 3, 3, 12, look.hair);
    } else if (look.hat == Look::kLongHair) {
        p.Fill(c.x + 2, c.y, 6, 10, look.hair);
    }
    if (look.hat == Look::kHood)
        p.Fill(c.x - 8 + (front ? 0 : 6), c.y + 5, front ? 17 : 10, 3, look.trim);
    if (look.hat == Look::kCap)
        p.Fill(c.x - (front ? 8 : 10), c.y - 4, front ? 17 : 14, 2, look.trim);
    if (look.hat == Look::kHelmet) p.Fill(c.x - 8, c.y - 2, 17, 2, kGrey3);
    if (look.hat == Look::kHelmet) p.Fill(c.x - 1, c.y - 10, 2, 4, kRed2);
    const uint8_t eye = shut ? Shade(look.skin) : kBlack;
    const int eyes[2] = {front ? -3 : -5, front ? 2 : -5};
    for (int e : eyes) {
        p.Fill(c.x + e, c.y, 2, shut ? 1 : 3, eye);
        if (!shut) p.Set(c.x + e, c.y, kWhite);
    }
    p.Fill(c.x + (front ? -1 : -5), c.y + 4, 2, 1, kRed1);
}

void DrawBody(Pen& p, const Look& look, const Body& b) {
    const Pt shoulder = {b.neck.x, b.neck.y + 2};
    const Pt back = {shoulder.x + (b.frontView ? 6 : 3), shoulder.y};
    const Pt front = {shoulder.x - (b.frontView ? 6 : 2), shoulder.y};
    const Pt hipBack = {b.hip.x + 3, b.hip.y}, hipFront = {b.hip.x - 3, b.hip.y};
    Limb(p, hipBack, b.footBack, 2, Shade(look.legs));
    p.Fill(b.footBack.x - 4, b.footBack.y - 3, 7, 3, kWood1);
    Limb(p, back, b.handBack, 1, Shade(look.tunic));
    p.Disc(b.handBack.x, b.handBack.y, 2, 2, look.skin);
    p.Taper(b.neck.x, b.neck.y + 3, b.hip.x, b.hip.y - 3, 6, 5, look.tunic);
    p.Thick(b.hip.x - 4, b.hip.y - 3, b.hip.x + 4, b.hip.y - 3, 1, look.trim);
    p.Fill(b.neck.x - 2, b.neck.y - 2, 4, 3, look.skin);
    Limb(p, hipFront, b.footFront, 2, look.legs);
    p.Fill(b.footFront.x - 4, b.footFront.y - 3, 7, 3, kWood1);
    Head(p, look, {b.neck.x + b.head.x, b.neck.y + b.head.y}, b.frontView, b.eyesShut);
    Limb(p, front, b.handFront, 1, look.tunic);
    p.Disc(b.handFront.x, b.handFront.y, 2, 2, look.skin);
}

void Figure(Image& img, int x, int y, int w, const Look& look, const Body& b) {
    Pen p(img, x, y, w, 80);
    DrawBody(p, look, b);
    p.ShadeRims();
    p.Outline();
}

Body Front(int hipX, int crouch, Pt handLeft, Pt handRight) {
    Body b = Stance(hipX, crouch);
    b.frontView = true;
    b.head = {0, -9};
    b.neck.x = hipX;
    b.footFront = {hipX - 4, 76}, b.footBack = {hipX + 4, 76};
    b.handFront = handLeft, b.handBack = handRight;
    return b;
}

// The cells of one weapon class: phases 0..3, 4, 5 and 6..7 at x 448, 384, 320, 256.
constexpr int kPhaseOfCell[] = {6, 5, 4, 0};

void AttackRow(Image& img, int y, int character, const Look& look, Style style) {
    for (int k = 0; k < 4; ++k) {
        const int phase = kPhaseOfCell[k];
        Body b = Stance(36, k == 0 ? 6 : 0, k == 0 ? -8 : k == 1 ? -6 : k == 2 ? -4 : 2);
        Pt front, back;
        if (style == Style::kSwung) {
            front = back = HandAt(character, style, phase, kSwungGrip);
            back.x += 2;
        } else if (style == Style::kFixed) {
            front = HandAt(character, style, phase, kPoleFrontGrip);
            back = HandAt(character, style, phase, kPoleRearGrip);
        } else {
            const int frame = phase == 4 ? 1 : phase == 5 ? 2 : phase >= 6 ? 3 : 0;
            front = HandAt(character, style, phase, kBowGrip);
            back = HandAt(character, style, phase, {16 + kBowPull[frame], 40});
            b = Stance(36);
        }
        Figure(img, 256 + 64 * k, y, 64, look, Reach(b, front, back));
    }
}

void Tint(Image& img, int x, int y, int w, int h, uint8_t c) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            if (img.At(i, j) != kClear && img.At(i, j) != kBlack) img.Set(i, j, c);
}

}  // namespace

void DrawHeroSheet(Image& img, int character) {
    const Look look = CharacterLook(character);
    Figure(img, 0, 0, 64, look, Stance(38));  // standing
    {                                         // knocked out, lying on the back (80 wide)
        Body b;
        b.hip = {46, 70}, b.neck = {26, 69}, b.head = {-9, -1};
        b.footFront = {70, 74}, b.footBack = {72, 72};
        b.handFront = {34, 76}, b.handBack = {40, 73};
        b.eyesShut = true;
        Figure(img, 128, 0, 80, look, b);
    }
    {  // asleep on the feet: the head sunk, the eyes shut
        Body b = Stance(38, 2);
        b.head = {-3, -7}, b.eyesShut = true;
        Figure(img, 0, 80, 64, look, b);
        Pen p(img, 0, 80, 64, 80);
        p.Line(14, 10, 19, 10, kWhite), p.Line(19, 10, 14, 15, kWhite),
            p.Line(14, 15, 19, 15, kWhite);
        p.Line(22, 2, 25, 2, kWhite), p.Line(25, 2, 22, 5, kWhite), p.Line(22, 5, 25, 5, kWhite);
    }
    {  // weak: bent over, a hand on the knee
        Body b = Stance(38, 8, -6);
        b.handFront = {b.hip.x - 6, b.hip.y + 6};
        Figure(img, 64, 80, 64, look, b);
        Pen p(img, 64, 80, 64, 80);
        p.Disc(b.neck.x + 6, b.neck.y - 14, 1, 2, kSky3);
    }
    {  // hit: thrown back, the arms flung out
        Body b = Stance(42, 2, 7);
        b.head = {2, -9};
        b.handFront = {b.neck.x - 10, b.neck.y + 6}, b.handBack = {b.neck.x + 12, b.neck.y + 2};
        Figure(img, 128, 80, 64, look, b);
    }
    {  // ready to strike: crouched, leaning in, the hands up
        Body b = Stance(38, 5, -4);
        Figure(img, 192, 80, 64, look,
               Reach(b, {b.neck.x - 9, b.neck.y + 8}, {b.neck.x - 3, b.neck.y + 12}));
    }
    // Casting: the hands brought together, then raised with the spell's light.
    for (int k = 0; k < 2; ++k) {
        Body b = Stance(38, 0, -2);
        const Pt glow = k == 0 ? Pt{b.neck.x - 14, b.neck.y + 10} : Pt{b.neck.x - 8, b.neck.y - 16};
        b.handFront = {glow.x + 3, glow.y + 2}, b.handBack = {glow.x + 6, glow.y + 1};
        Figure(img, 64 * k, 160, 64, look, b);
        Pen p(img, 64 * k, 160, 64, 80);
        p.Disc(glow.x, glow.y, 3 + k, 3 + k, kGold3);
        p.Disc(glow.x, glow.y, 1 + k, 1 + k, kWhite);
    }
    {  // turned to stone
        Pen p(img, 128, 160, 64, 80);
        DrawBody(p, look, Stance(38));
        Tint(img, 128, 160, 64, 80, kStone3);
        p.Speckle(0, 0, 64, 80, kStone2, 30, 77);
        p.ShadeRims();
        p.Outline();
    }
    AttackRow(img, 0, character, look, Style::kSwung);
    AttackRow(img, 80, character, look, Style::kFixed);
    AttackRow(img, 160, character, look, Style::kAnimated);
    {  // bare hands: the fists up, then a punch
        Body b = Stance(38, 3, -2);
        Figure(img, 384, 336, 64, look,
               Reach(b, {b.neck.x - 8, b.neck.y + 6}, {b.neck.x - 3, b.neck.y + 9}));
        b = Stance(36, 4, -8);
        Figure(img, 448, 336, 64, look, Reach(b, {6, b.neck.y + 4}, {b.neck.x + 4, b.neck.y + 10}));
    }
    // The narrow cells: walking left (256..384) and facing the front (416..480), and the
    // cheering (y 336).
    for (int k = 0; k < 5; ++k) {
        Body b = Stance(17);
        const int s = (k % 4 == 1) ? 1 : (k % 4 == 3) ? -1 : 0;
        b.footFront.x += 4 * s, b.footBack.x -= 4 * s;
        b.handFront.x -= 3 * s, b.handBack.x += 3 * s;
        b.footFront.x = std::clamp(b.footFront.x, 4, 28),
        b.footBack.x = std::clamp(b.footBack.x, 4, 28);
        Figure(img, 256 + 32 * k, 256, 32, look, b);
    }
    for (int k = 0; k < 3; ++k)
        Figure(img, 416 + 32 * k, 256, 32, look, Front(16, 0, {8, 48 - 4 * k}, {24, 48 - 4 * k}));
    for (int k = 0; k < 4; ++k) {
        const bool up = k % 2 == 1;
        Figure(img, 256 + 32 * k, 336, 32, look,
               Front(16, up ? 0 : 2, {up ? 6 : 8, up ? 12 : 40}, {up ? 26 : 24, up ? 12 : 40}));
    }
    // The wide cheer and the release of a spell or an item.
    {
        Body b = Stance(38, 0, -3);
        Figure(img, 384, 416, 64, look,
               Reach(b, {b.neck.x - 20, b.neck.y + 4}, {b.neck.x + 6, b.neck.y + 18}));
        b = Stance(38);
        Figure(img, 448, 416, 64, look,
               Reach(b, {b.neck.x - 6, b.neck.y - 20}, {b.neck.x + 5, b.neck.y + 18}));
    }
}

void DrawWeaponCell(Image& img, int x, int y, int kind) {
    Pen p(img, x, y, 32, 80);
    if (kind >= 48) {  // a bow, its string drawn further each frame, the arrow loosed in the last
        const int pull = kBowPull[(kind - 48) % 4], gx = kBowGrip.x, gy = kBowGrip.y;
        p.Taper(gx, gy, gx + 6, gy - 22, 2, 1, kWood3);
        p.Taper(gx + 6, gy - 22, gx + 8, gy - 33, 1, 1, kWood3);
        p.Taper(gx, gy, gx + 6, gy + 22, 2, 1, kWood3);
        p.Taper(gx + 6, gy + 22, gx + 8, gy + 33, 1, 1, kWood3);
        p.Fill(gx - 2, gy - 3, 4, 7, kWood1);
        p.ShadeRims();
        p.Outline();
        p.Line(gx + 8, gy - 33, gx + 8 + pull, gy, kGrey5);
        p.Line(gx + 8 + pull, gy, gx + 8, gy + 33, kGrey5);
        if ((kind - 48) % 4 != 3) {
            p.Line(0, gy - 1, gx + 8 + pull, gy - 1, kWood2);
            p.Fill(0, gy - 3, 3, 5, kGrey5);
            p.Fill(gx + 6 + pull, gy - 3, 3, 5, kRed2);
        }
    } else if (kind >= 32) {  // a polearm (32..35) or an axe (36..)
        p.Fill(15, 6, 3, 74, kWood2);
        p.Fill(15, kPoleRearGrip.y - 3, 3, 6, kWood1);
        p.Fill(15, kPoleFrontGrip.y - 3, 3, 6, kWood1);
        if (kind >= 36) {  // a double-bitted head
            p.Triangle(16, 8, 3, 2, 3, 24, kGrey4);
            p.Triangle(16, 8, 29, 2, 29, 24, kGrey4);
            p.Fill(3, 2, 2, 23, kGrey5), p.Fill(28, 2, 2, 23, kGrey5);
            p.Fill(14, 4, 5, 12, kGrey3);
        } else {
            p.Triangle(16, 0, 12, 12, 20, 12, kGrey5);
            p.Fill(12, 12, 9, 2, kGold2);
        }
        p.ShadeRims();
        p.Outline();
    } else if (kind % 8 == 2) {  // a staff with a gem at its head
        p.Fill(15, 26, 3, 54, kWood3);
        p.Fill(15, kSwungGrip.y - 4, 3, 8, kWood1);
        p.Thick(12, 24, 20, 24, 1, kGold2);
        p.Ball(16, 20, 5, 5, kCyan);
        p.ShadeRims();
        p.Outline();
    } else {  // a blade: the hands hold the handle below the guard
        const int guard = kSwungGrip.y - 6;
        p.Fill(14, 22, 5, guard - 22, kGrey5);
        p.Triangle(14, 22, 18, 22, 16, 17, kGrey5);
        p.Line(16, 19, 16, guard - 2, kWhite);
        p.Fill(9, guard, 15, 3, kGold2);
        p.Fill(15, guard + 3, 3, 8, kWood1);
        p.Disc(16, kSwungGrip.y + 4, 2, 1, kGold2);
        p.ShadeRims();
        p.Outline();
    }
}

}  // namespace datagen
