/*
 * Defines the tiles of three tilesets as drawing functions, and derives from one list both the
 * codes that maps use and the pictures those codes point into. Layout assigns a sheet and cell to
 * a tile; FindTile returns that reference by name, and AddTileSheets registers makers that draw
 * into the same cells. TilesetSheets names the pictures of a set, with a blank one for sheets no
 * tile uses. The tilesets are built once and shared, so references to them can be kept by the
 * makers.
 */
#include "TileSheets.h"

#include <functional>
#include <vector>

#include "Bytes.h"
#include "Pictures.h"
#include "Text.h"

namespace datagen {

namespace {

constexpr int kCell = 16;
constexpr int kAnimFrames = 4;

using DrawTile = std::function<void(Image&, int x, int y, int frame)>;

// A tile is looked up by name and drawn on one sheet. The sheet number indexes the counters in
// Layout, so it must lie below kTileSheetsPerSet. The draw function gets the top-left pixel of its
// cell and the frame number, which is 0 for still tiles.
struct TileDef {
    const char* name;
    int sheet;
    DrawTile draw;
    bool animated = false;  // four frames side by side (planes 1, 5 and 11)
};

// The order of the list determines the tile codes. Inserting a tile in the middle shifts the later
// tiles of the same sheet and kind, so a map that stores codes would then show different tiles.
struct Tileset {
    const char* name;
    std::vector<TileDef> tiles;
};

// Tile drawings, each into one 16x16 cell.
void Ground(Image& img, int x, int y, uint8_t base, uint8_t fleck1, uint8_t fleck2, uint32_t seed) {
    // The fill covers the whole cell, so Ground also serves as the first layer for objects. The
    // two layers of flecks get different seeds, seed and seed + 1.
    img.Fill(x, y, kCell, kCell, base);
    img.Speckle(x, y, kCell, kCell, fleck1, 40, seed);
    img.Speckle(x, y, kCell, kCell, fleck2, 20, seed + 1);
}

void Bricks(Image& img, int x, int y, uint8_t mortar, uint8_t brick, uint8_t light) {
    img.Fill(x, y, kCell, kCell, mortar);
    for (int r = 0; r < 4; ++r) {
        // Odd courses are shifted by half a brick. The loop starts at c = -1 because there the
        // brick from x - 3 to x + 3 supplies the left edge of the cell.
        const int off = (r % 2) * 4;
        for (int c = -1; c < 2; ++c) {
            // A brick is 7 by 3 in a grid of 8 by 4, which leaves one pixel of mortar on its left
            // and above it. The next fill lightens its top row.
            img.Fill(x + off + 8 * c + 1, y + 4 * r + 1, 7, 3, brick);
            img.Fill(x + off + 8 * c + 1, y + 4 * r + 1, 7, 1, light);
        }
    }
    // Keep the bricks inside the cell.
    for (int j = 0; j < kCell; ++j) {
        if (img.At(x, y + j) == kClear) img.Set(x, y + j, mortar);
    }
}

void Water(Image& img, int x, int y, int frame, uint8_t deep, uint8_t mid, uint8_t light) {
    img.Fill(x, y, kCell, kCell, mid);
    img.Speckle(x, y, kCell, kCell, deep, 50, 3);
    for (int w = 0; w < 3; ++w) {
        const int wy = y + 3 + 5 * w;
        // A wave moves 4 pixels per frame, so four frames cover the 16 pixels of the cell and the
        // animation closes without a jump. The term w * 6 staggers the three waves.
        const int wx = (frame * 4 + w * 6) % kCell;
        // A wave is five pixels long with its two ends one row lower. The modulo wraps it round
        // the cell: from column 14 it runs over 14, 15, 0, 1 and 2, so it continues in the next
        // water tile.
        for (int i = 0; i < 5; ++i)
            img.Set(x + (wx + i) % kCell, wy + (i == 0 || i == 4 ? 1 : 0), light);
    }
}

// Does not fill the cell first, so the corners keep what was there. Treetops use this to stay open
// around the crown, while the forest tile paints ground beforehand.
void Tree(Image& img, int x, int y, uint8_t dark, uint8_t light) {
    img.Disc(x + 8, y + 8, 7, 7, dark);
    img.Disc(x + 6, y + 6, 4, 4, light);
    img.Speckle(x + 2, y + 2, 12, 12, kLeaf1, 30, 9);
}

// In the three sets, sheet 0 holds ground, sheet 1 the animated tile, sheet 2 walls and objects,
// and sheet 4 treetops. No tile uses sheet 3.
std::vector<Tileset> MakeTilesets() {
    std::vector<Tileset> sets;
    sets.push_back(
        {"town",
         {
             {"grass", 0,
              [](Image& i, int x, int y, int) { Ground(i, x, y, kGrass2, kGrass3, kGrass1, 1); }},
             {"flowers", 0,
              [](Image& i, int x, int y, int) {
                  // Same colours as the grass tile with another seed; the blossoms go on top and
                  // so must come after the ground.
                  Ground(i, x, y, kGrass2, kGrass3, kGrass1, 2);
                  i.Speckle(x, y, kCell, kCell, kPink, 14, 5);
                  i.Speckle(x, y, kCell, kCell, kGold3, 10, 6);
              }},
             {"path", 0,
              [](Image& i, int x, int y, int) { Ground(i, x, y, kDirt3, kDirt2, kDirt4, 3); }},
             {"paving", 0,
              [](Image& i, int x, int y, int) {
                  i.Fill(x, y, kCell, kCell, kStone3);
                  // Four 8 by 8 outlines split the cell into slabs, and the fill shows through
                  // inside them.
                  i.Frame(x, y, 8, 8, kStone2);
                  i.Frame(x + 8, y + 8, 8, 8, kStone2);
                  i.Frame(x + 8, y, 8, 8, kStone2);
                  i.Frame(x, y + 8, 8, 8, kStone2);
              }},
             {"floor", 0,
              [](Image& i, int x, int y, int) {
                  i.Fill(x, y, kCell, kCell, kWood3);
                  // Draws a seam in rows 0, 4, 8 and 12, which makes planks of three rows.
                  for (int r = 0; r < kCell; r += 4) i.Fill(x, y + r, kCell, 1, kWood2);
              }},
             {"doorway", 0,
              [](Image& i, int x, int y, int) { Ground(i, x, y, kDirt2, kDirt1, kDirt3, 4); }},
             {"water", 1,
              [](Image& i, int x, int y, int f) { Water(i, x, y, f, kWater1, kWater2, kWater4); },
              true},
             {"wall", 2,
              [](Image& i, int x, int y, int) { Bricks(i, x, y, kStone1, kStone3, kStone4); }},
             {"window", 2,
              [](Image& i, int x, int y, int) {
                  Bricks(i, x, y, kStone1, kStone3, kStone4);
                  // Painted from back to front: an 8 by 9 wooden frame, the pane inset by one
                  // pixel, then a bar two pixels wide down its middle.
                  i.Fill(x + 4, y + 3, 8, 9, kWood1);
                  i.Fill(x + 5, y + 4, 6, 7, kGold3);
                  i.Fill(x + 7, y + 4, 2, 7, kWood1);
              }},
             {"roof", 2,
              [](Image& i, int x, int y, int) {
                  i.Fill(x, y, kCell, kCell, kRoof2);
                  for (int r = 0; r < kCell; r += 4) {
                      // A course is four rows high, with a light first row and a dark last one.
                      i.Fill(x, y + r + 3, kCell, 1, kRoof1);
                      i.Fill(x, y + r, kCell, 1, kRoof3);
                  }
              }},
             {"fence", 2,
              [](Image& i, int x, int y, int) {
                  // Passes the same arguments as the grass tile, so the fence stands on matching
                  // ground. The trunk below does the same.
                  Ground(i, x, y, kGrass2, kGrass3, kGrass1, 1);
                  // The rails run the full width of the cell so that neighbouring fence tiles
                  // join. The posts are painted later and cover them.
                  i.Fill(x, y + 5, kCell, 2, kWood3);
                  i.Fill(x, y + 10, kCell, 2, kWood3);
                  i.Fill(x + 2, y + 3, 3, 11, kWood2);
                  i.Fill(x + 11, y + 3, 3, 11, kWood2);
              }},
             {"trunk", 2,
              [](Image& i, int x, int y, int) {
                  Ground(i, x, y, kGrass2, kGrass3, kGrass1, 1);
                  // The dark patch at the foot comes before the trunk, which has to cover its
                  // middle.
                  i.Disc(x + 8, y + 13, 6, 2, kGrass1);
                  i.Fill(x + 6, y, 4, 13, kWood2);
                  i.Fill(x + 6, y, 1, 13, kWood3);
              }},
             {"well", 2,
              [](Image& i, int x, int y, int) {
                  Ground(i, x, y, kStone3, kStone2, kStone4, 7);
                  // The smaller water disc leaves a ring of the dark stone visible as the rim.
                  i.Disc(x + 8, y + 8, 7, 7, kStone1);
                  i.Disc(x + 8, y + 8, 5, 5, kWater1);
              }},
             {"barrel", 2,
              [](Image& i, int x, int y, int) {
                  Ground(i, x, y, kStone3, kStone2, kStone4, 7);
                  i.Disc(x + 8, y + 8, 6, 7, kWood2);
                  // The two hoops go over the finished barrel, in rows 4 and 11.
                  i.Fill(x + 2, y + 4, 12, 1, kGrey2);
                  i.Fill(x + 2, y + 11, 12, 1, kGrey2);
              }},
             {"treetop", 4, [](Image& i, int x, int y, int) { Tree(i, x, y, kLeaf2, kGrass3); }},
         }});
    sets.push_back(
        {"field",
         {
             {"grass", 0,
              [](Image& i, int x, int y, int) { Ground(i, x, y, kGrass3, kGrass4, kGrass2, 11); }},
             {"road", 0,
              [](Image& i, int x, int y, int) { Ground(i, x, y, kDirt3, kDirt4, kDirt2, 12); }},
             {"sand", 0,
              [](Image& i, int x, int y, int) { Ground(i, x, y, kDirt4, kDirt3, kWhite, 13); }},
             {"water", 1,
              [](Image& i, int x, int y, int f) { Water(i, x, y, f, kWater1, kWater2, kWater4); },
              true},
             {"mountain", 2,
              [](Image& i, int x, int y, int) {
                  Ground(i, x, y, kGrass3, kGrass4, kGrass2, 11);
                  for (int j = 0; j < kCell; ++j) {
                      // The slope widens by one pixel on either side every two rows: half is 1 in
                      // row 0 and 8 in row 15, where the mountain fills the whole width of 16.
                      const int half = j / 2 + 1;
                      i.Fill(x + 8 - half, y + j, 2 * half, 1, j < 5 ? kWhite : kStone2);
                      // Repaints the right half in a darker shade, so it must follow the
                      // full-width fill. Rows 0 to 4 form the snow cap.
                      i.Fill(x + 8, y + j, half, 1, j < 5 ? kGrey5 : kStone1);
                  }
              }},
             {"forest", 2,
              [](Image& i, int x, int y, int) {
                  Ground(i, x, y, kGrass1, kLeaf1, kGrass2, 14);
                  // The crown sits one pixel higher than in a treetop tile, and the trunk is
                  // painted after it in rows 13 to 15.
                  Tree(i, x, y - 1, kLeaf1, kLeaf2);
                  i.Fill(x + 7, y + 13, 2, 3, kWood1);
              }},
             {"bridge", 2,
              [](Image& i, int x, int y, int) {
                  i.Fill(x, y, kCell, kCell, kWood3);
                  for (int c = 0; c < kCell; c += 4) i.Fill(x + c, y, 1, kCell, kWood2);
                  // The dark edges come last because they cover the ends of the plank seams in
                  // rows 0 and 15.
                  i.Fill(x, y, kCell, 1, kWood1);
                  i.Fill(x, y + 15, kCell, 1, kWood1);
              }},
             {"treetop", 4, [](Image& i, int x, int y, int) { Tree(i, x, y, kLeaf1, kLeaf2); }},
         }});
    // The lava here is drawn by Water with other colours, so a change to the wave pattern affects
    // both.
    sets.push_back(
        {"dungeon",
         {
             {"floor", 0,
              [](Image& i, int x, int y, int) { Ground(i, x, y, kCave3, kCave2, kStone2, 21); }},
             {"tiles", 0,
              [](Image& i, int x, int y, int) {
                  i.Fill(x, y, kCell, kCell, kStone2);
                  i.Frame(x, y, kCell, kCell, kStone1);
              }},
             {"lava", 1,
              [](Image& i, int x, int y, int f) { Water(i, x, y, f, kRed1, kOrange, kGold3); },
              true},
             {"wall", 2,
              [](Image& i, int x, int y, int) { Bricks(i, x, y, kCave1, kCave2, kCave3); }},
             {"pillar", 2,
              [](Image& i, int x, int y, int) {
                  Ground(i, x, y, kCave3, kCave2, kStone2, 21);
                  // Full height without a cap, so pillar tiles placed one above another join up.
                  // The lighter strip covers the two left columns.
                  i.Fill(x + 3, y, 10, kCell, kStone3);
                  i.Fill(x + 3, y, 2, kCell, kStone4);
              }},
             {"stairs", 2,
              [](Image& i, int x, int y, int) {
                  // Four bands of four rows, starting with the lighter stone for even s.
                  for (int s = 0; s < 4; ++s)
                      i.Fill(x, y + 4 * s, kCell, 4, s % 2 ? kStone2 : kStone3);
              }},
         }});
    return sets;
}

// The static is built on the first call and lives until the program ends. FindSet's results and
// the references captured in AddTileSheets depend on that.
const std::vector<Tileset>& Tilesets() {
    static const std::vector<Tileset> sets = MakeTilesets();
    return sets;
}

const Tileset& FindSet(const std::string& name) {
    for (const Tileset& s : Tilesets())
        if (name == s.name) return s;
    throw DataError("unknown tileset " + name);
}

// Cells are handed out per sheet in list order: still tiles along row 0 from column 1
// (code 0 means no tile), animated ones four columns each along row 1.
std::vector<TileRef> Layout(const Tileset& set) {
    std::vector<TileRef> refs;
    // Still and animated tiles are counted separately for each sheet. Still ones start at 1 to
    // keep code 0 free, whereas animated ones can start at column 0 because their row makes the
    // code non-zero.
    int still[kTileSheetsPerSet], anim[kTileSheetsPerSet];
    for (int s = 0; s < kTileSheetsPerSet; ++s) still[s] = 1, anim[s] = 0;
    for (const TileDef& t : set.tiles) {
        if (t.animated) {
            // The row is in the high byte of the code and the column in the low byte. The first
            // animated tile of a sheet gets 0x100, and a second one would get 0x104.
            refs.push_back({t.sheet, 0x100 + anim[t.sheet]});
            anim[t.sheet] += kAnimFrames;
        } else {
            // In the town set grass, flowers and path get codes 1, 2 and 3 on sheet 0, and the
            // wall gets 1 again on sheet 2. One reference is pushed per tile, so refs and
            // set.tiles share their indices.
            refs.push_back({t.sheet, still[t.sheet]++});
        }
    }
    return refs;
}

std::u16string SheetName(const std::string& set, int sheet) {
    // Four letters of the set name go into the file name: "dungeon" with sheet 2 gives
    // grp\dung_002.png. Sets must differ within those letters, or their sheets would share a key
    // in AddTileSheets.
    std::string stem = set.substr(0, 4);
    char buf[32];
    std::snprintf(buf, sizeof buf, "grp\\%s_%03d.png", stem.c_str(), sheet);
    return Utf16(buf);
}

bool SheetUsed(const Tileset& set, int sheet) {
    for (const TileDef& t : set.tiles)
        if (t.sheet == sheet) return true;
    return false;
}

}  // namespace

// The array index is the sheet number, so unused sheets keep their place with kBlankPicture. The
// SheetUsed test matches the one in AddTileSheets, and a named sheet therefore has a maker.
std::array<std::u16string, kTileSheetsPerSet> TilesetSheets(const std::string& tileset) {
    const Tileset& set = FindSet(tileset);
    std::array<std::u16string, kTileSheetsPerSet> names;
    for (int s = 0; s < kTileSheetsPerSet; ++s)
        names[s] = SheetUsed(set, s) ? SheetName(set.name, s) : kBlankPicture;
    return names;
}

// Relies on refs having the same order as set.tiles. An unknown set or tile name throws.
TileRef FindTile(const std::string& tileset, const std::string& tile) {
    const Tileset& set = FindSet(tileset);
    const auto refs = Layout(set);
    for (size_t i = 0; i < set.tiles.size(); ++i)
        if (tile == set.tiles[i].name) return refs[i];
    throw DataError("tileset " + tileset + " has no tile " + tile);
}

// Several planes share a sheet; 0 and 4, for example, both use sheet 0. The plane must be from 0
// to 16, as the table is indexed without a check.
int PlaneSheet(int plane) {
    static const int kSheet[17] = {0, 1, 3, 2, 0, 1, 3, 2, 3, 3, 4, 5, 7, 6, 7, 7, 7};
    return kSheet[plane];
}

void AddTileSheets(std::map<std::u16string, PictureMaker>& out) {
    for (const Tileset& set : Tilesets())
        for (int s = 0; s < kTileSheetsPerSet; ++s) {
            if (!SheetUsed(set, s)) continue;
            // Registers a maker and draws nothing yet. The set is captured by reference, which
            // holds because Tilesets keeps it for the whole run; s has to be copied because the
            // loop changes it.
            out[SheetName(set.name, s)] = [&set, s](const FontText&) {
                Image img;
                // Uses the same Layout as FindTile, so a code handed to a map and the pixels drawn
                // here agree.
                const auto refs = Layout(set);
                for (size_t i = 0; i < set.tiles.size(); ++i) {
                    if (refs[i].sheet != s) continue;
                    // Splits the code back into a cell: 0x104 is column 4 in row 1, at pixel (64,
                    // 16).
                    const int col = refs[i].code & 0xFF, row = refs[i].code >> 8;
                    const int frames = set.tiles[i].animated ? kAnimFrames : 1;
                    // The frames of an animated tile go into neighbouring columns, which Layout
                    // reserved by advancing its counter by kAnimFrames.
                    for (int f = 0; f < frames; ++f)
                        set.tiles[i].draw(img, (col + f) * kCell, row * kCell, f);
                }
                return img;
            };
        }
}

}  // namespace datagen
