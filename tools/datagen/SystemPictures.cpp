// The system sheet, the window skins and the face sheet.
#include "Figures.h"
#include "Pictures.h"

namespace datagen {

namespace {

// Each skin is 16 pixels wide, so ten fill x 0 to 159 and the two cursors follow at 160 and 176.
constexpr int kSkinCount = 10;
constexpr int kCharacterCount = 48;
// Eight faces to a row put the 48 characters in six rows, 256 by 480 pixels in all.
constexpr int kFaceW = 32, kFaceH = 80, kFacesPerRow = 8;

// Top and bottom colour the two halves of the centre; light, mid and dark colour the frame.
struct SkinColours {
    uint8_t top, bottom, light, mid, dark;
};

// Window centre gradient (drawn half transparent) and a bevelled 4-pixel frame.
void DrawSkin(Image& img, int x, const SkinColours& c) {
    for (int j = 0; j < 16; ++j) img.Fill(x, j, 16, 1, j < 8 ? c.top : c.bottom);
    // From the outside in: a dark edge, a light line, a mid line and a dark inner edge.
    const uint8_t ring[4] = {c.dark, c.light, c.mid, c.dark};
    for (int k = 0; k < 4; ++k) {
        // Each ring is one pixel further in and two shorter. Ring 1 covers rows 17 and 30 and
        // columns x + 1 and x + 14, each 14 pixels long.
        img.Fill(x + k, 16 + k, 16 - 2 * k, 1, ring[k]);
        img.Fill(x + k, 31 - k, 16 - 2 * k, 1, ring[k]);
        img.Fill(x + k, 16 + k, 1, 16 - 2 * k, ring[k]);
        img.Fill(x + 15 - k, 16 + k, 1, 16 - 2 * k, ring[k]);
    }
    // The rings take offsets 0 to 3 and 12 to 15, so this clears exactly the 8 by 8 pixels they
    // enclose.
    for (int k = 4; k < 12; ++k)
        for (int j = 4; j < 12; ++j) img.Set(x + k, 16 + j, kClear);
    // Rounded outer corners.
    img.Set(x, 16, kClear);
    img.Set(x + 15, 16, kClear);
    img.Set(x, 31, kClear);
    img.Set(x + 15, 31, kClear);
}

// Draws straight into the sheet without a Pen, so nothing here clips to the 16 by 16 cell: the
// shapes must keep their offsets within 0 to 15. Later shapes paint over earlier ones.
void DrawIcon(Image& img, int x, int y, int kind) {
    switch (kind) {
        case 0:  // potion
            img.Fill(x + 6, y + 2, 4, 3, kWood3);
            // The disc's top row is y + 5, directly below the neck's last row.
            img.Disc(x + 8, y + 10, 5, 5, kRed2);
            img.Set(x + 6, y + 8, kWhite);
            break;
        case 1:  // sword
            img.Line(x + 3, y + 13, x + 13, y + 3, kGrey5);
            // A second line beside the first thickens the blade and gives it a darker side.
            img.Line(x + 4, y + 13, x + 13, y + 4, kGrey4);
            // The guard runs across the blade and meets it at (4, 12).
            img.Line(x + 2, y + 10, x + 6, y + 14, kGold2);
            break;
        case 2:  // spear
            img.Line(x + 2, y + 14, x + 12, y + 4, kWood3);
            img.Fill(x + 11, y + 2, 3, 3, kGrey5);
            break;
        case 3:  // axe
            img.Line(x + 4, y + 14, x + 10, y + 2, kWood3);
            img.Disc(x + 11, y + 5, 3, 3, kGrey4);
            break;
        case 4:  // bow
            img.Line(x + 4, y + 2, x + 12, y + 8, kWood3);
            img.Line(x + 12, y + 8, x + 4, y + 14, kWood3);
            img.Line(x + 4, y + 2, x + 4, y + 14, kGrey5);
            break;
        case 5:  // staff
            img.Line(x + 4, y + 14, x + 11, y + 4, kWood2);
            img.Disc(x + 12, y + 3, 2, 2, kCyan);
            break;
        case 6:  // shield
            img.Fill(x + 3, y + 2, 10, 8, kBlue2);
            // The disc overlaps the lower part of the rectangle and rounds off the bottom of the
            // shield.
            img.Disc(x + 8, y + 10, 5, 4, kBlue2);
            img.Fill(x + 7, y + 3, 2, 10, kGold2);
            break;
        case 7:  // helmet
            img.Disc(x + 8, y + 9, 6, 5, kGrey4);
            img.Fill(x + 2, y + 10, 12, 3, kGrey3);
            break;
        case 8:  // armour
            img.Fill(x + 3, y + 3, 10, 11, kGrey4);
            // The darker patch at the top edge forms the neck opening.
            img.Fill(x + 6, y + 3, 4, 3, kGrey2);
            break;
        case 9:  // gauntlet
            img.Fill(x + 4, y + 4, 8, 9, kWood3);
            img.Fill(x + 4, y + 10, 8, 3, kGold2);
            break;
        case 10:  // key item
            img.Disc(x + 5, y + 8, 3, 3, kGold2);
            // The shaft starts on the ring's right edge, and the bit hangs from the shaft's far
            // end.
            img.Fill(x + 8, y + 7, 6, 2, kGold2);
            img.Fill(x + 12, y + 9, 2, 3, kGold2);
            break;
        // The item table reaches this with 11, as would any other number without a case.
        default:  // unknown: a grey stone
            img.Disc(x + 8, y + 8, 5, 5, kGrey3);
            break;
    }
}

}  // namespace

// Registers a maker under each file name; a picture is drawn when its maker is called. An entry
// already present under the same name is replaced.
void AddSystemPictures(std::map<std::u16string, PictureMaker>& out) {
    out[u"grp\\system00.png"] = [](const FontText&) {
        Image img;
        img.Disc(16, 8, 14, 6, kBlack);   // actor shadow (0, 0, 32, 16)
        img.Fill(32, 0, 16, 16, kBlack);  // fade and mask tile: opaque black
        // Item icons at y 16 from x 48: unknown, potion, sword x5 kinds, shield x2, helmet,
        // armour, gauntlet, key item (the order of the item icon table).
        static const int kItemIcons[] = {11, 0, 1, 2, 3, 4, 5, 6, 6, 7, 8, 9, 10};
        // The count must match the table. Entry 0 lands at x 48 and entry 12 at x 240, so the row
        // ends at x 255.
        for (int i = 0; i < 13; ++i) {
            DrawIcon(img, 48 + 16 * i, 16, kItemIcons[i]);
            // Outlined after drawing and only within its own cell, since the outline follows the
            // finished shape.
            Outline(img, 48 + 16 * i, 16, 16, 16);
        }
        // Magic icons at y 64, x 16 (index + 1): coloured orbs.
        static const uint8_t kMagic[] = {kGreen2, kCyan,   kGold3,  kRed2,  kWater4,
                                         kGold2,  kGreen1, kWood3,  kWhite, kPurple2,
                                         kPink,   kBlue2,  kOrange, kGrey5};
        for (int i = 0; i < 14; ++i) {
            // Centre of the cell: 72 is 64 + 8. Orb 0 has its cell at x 16 and orb 13 at x 224.
            img.Disc(16 * (i + 1) + 8, 72, 5, 5, kMagic[i]);
            // A highlight two pixels up and left of the centre, set before the outline.
            img.Set(16 * (i + 1) + 6, 70, kWhite);
            Outline(img, 16 * (i + 1), 64, 16, 16);
        }
        DrawBattleCells(img);
        return img;
    };
    out[u"grp\\winskin0.png"] = [](const FontText&) {
        static const SkinColours kSkins[kSkinCount] = {
            {kNavy3, kNavy2, kWhite, kGrey4, kNavy1},
            {kGreen1, kLeaf1, kWhite, kGrass4, kBlack},
            {kRed1, kRoof1, kWhite, kRoof3, kBlack},
            {kPurple1, kNavy2, kWhite, kPurple2, kBlack},
            {kGrey2, kGrey1, kWhite, kGrey4, kBlack},
            {kWood2, kWood1, kGold3, kGold2, kBlack},
            {kWater2, kWater1, kWhite, kWater4, kNavy1},
            {kCave2, kCave1, kGrey5, kCave3, kBlack},
            {kGold1, kWood1, kGold3, kGold2, kBlack},
            {kBlack, kGrey1, kWhite, kGrey3, kBlack},
        };
        Image img;
        for (int k = 0; k < kSkinCount; ++k) DrawSkin(img, 16 * k, kSkins[k]);
        // Cursor bar (160) and large cursor (176).
        DrawSkin(img, 160, {kSky3, kSky2, kWhite, kSky3, kSky2});
        // The cursors have the same centre and frame layout as a window skin, so DrawSkin serves
        // for them too.
        DrawSkin(img, 176, {kGold3, kGold2, kWhite, kGold3, kGold1});
        return img;
    };
    out[u"grp\\faces000.png"] = [](const FontText&) {
        Image img;
        // Character 13 goes to column 5 of row 1, so its portrait starts at (160, 80).
        for (int d = 0; d < kCharacterCount; ++d)
            DrawPortrait(img, (d % kFacesPerRow) * kFaceW, (d / kFacesPerRow) * kFaceH,
                         CharacterLook(d));
        return img;
    };
}

}  // namespace datagen
