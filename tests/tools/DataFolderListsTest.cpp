// The generated folder's file lists, pictures and sounds, read back from their formats.
#include <gtest/gtest.h>
#include <png.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data/SceneTables.h"
#include "data/WorldStartTables.h"
#include "tools/DataFolder.h"

using namespace datafolder;

namespace {

struct ListCase {
    const char16_t* file;
    size_t lines;  // 0: any number
};

// Every line of a list is 16 characters and its CR LF; the file ends with the last CR LF.
std::vector<std::u16string> ReadList(const std::u16string& file) {
    const auto bytes = ReadBytes(Resolve(file));
    EXPECT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xFE);
    auto lines = SplitCrLf(ReadUtf16(Resolve(file)));
    // These checks are EXPECTs because gtest's ASSERT macros return without a value, which a
    // function returning the lines cannot do. The last element is the text after the final CR LF;
    // it is dropped below, so that the size of the result is the number of names.
    EXPECT_TRUE(lines.back().empty()) << Narrow(file) << " does not end with CR LF";
    lines.pop_back();
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].size(), 16u)
            << Narrow(file) << " line " << i << " '" << Narrow(lines[i]) << "'";
    return lines;
}

// gtest finds this by the argument's type and uses it to show the parameter, which would otherwise
// be printed as raw bytes. Casting each unit to char is enough for the ASCII names used here.
void PrintTo(const ListCase& c, std::ostream* os) {
    for (const char16_t* u = c.file; *u; ++u) *os << static_cast<char>(*u);
}

class SampleFileList : public ::testing::TestWithParam<ListCase> {};

TEST_P(SampleFileList, EveryLineIsSixteenCharactersAndNamesAFile) {
    const auto lines = ReadList(GetParam().file);
    if (GetParam().lines) {
        EXPECT_EQ(lines.size(), GetParam().lines);
    }
    for (const auto& name : lines) {
        EXPECT_TRUE(std::filesystem::exists(Resolve(name))) << Narrow(name);
    }
}

INSTANTIATE_TEST_SUITE_P(Lists, SampleFileList,
                         ::testing::Values(ListCase{u"ogg\\ogg_0000.txt", 96},
                                           ListCase{u"grp\\grp_0003.txt", 160},
                                           ListCase{u"scn\\scn000_1.txt", 24},
                                           // rows 184..423; 424..543 belong to the glyph atlas
                                           ListCase{u"scn\\scn000_2.txt", 240},
                                           ListCase{u"scn\\scn901_0.txt", 10},
                                           ListCase{u"scn\\scn901_1.txt", 24}));

// The pixels are palette indices, one byte each, row by row from the top. They stay empty unless
// the file is an 8-bit palette image, so a test checks their number before it looks at a cell.
struct Png {
    png_uint_32 width = 0, height = 0;
    int depth = 0, colourType = 0;
    std::vector<uint8_t> pixels;
    std::vector<png_color> palette;
};

// A file that cannot be opened or decoded gives a blank Png with zero sizes, and the caller's own
// checks then report it.
Png ReadPng(const std::filesystem::path& path) {
    Png out;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return out;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to this point, where setjmp then returns non-zero.
    // Both the reader and the file are released here, and a new Png is returned in place of the
    // half-filled one.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        return Png{};
    }
    png_init_io(png, f);
    png_read_info(png, info);
    png_get_IHDR(png, info, &out.width, &out.height, &out.depth, &out.colourType, nullptr, nullptr,
                 nullptr);
    png_colorp colours = nullptr;
    int colourCount = 0;
    if (png_get_PLTE(png, info, &colours, &colourCount) == PNG_INFO_PLTE)
        out.palette.assign(colours, colours + colourCount);
    if (out.depth == 8 && out.colourType == PNG_COLOR_TYPE_PALETTE) {
        out.pixels.resize(static_cast<size_t>(out.width) * out.height);
        for (png_uint_32 y = 0; y < out.height; ++y)
            png_read_row(png, out.pixels.data() + y * out.width, nullptr);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return out;
}

// The set merges names that occur in more than one list or row, so a shared picture is decoded
// once. ReadList also applies its line checks to the four lists on the way.
std::set<std::u16string> AllPictureNames() {
    std::set<std::u16string> names;
    for (auto list :
         {u"grp\\grp_0003.txt", u"scn\\scn000_1.txt", u"scn\\scn000_2.txt", u"scn\\scn901_1.txt"})
        for (const auto& n : ReadList(list)) names.insert(n);
    return names;
}

TEST(SamplePictures, EveryListedImageIs512SquareWithEightBitPalette) {
    const auto names = AllPictureNames();
    // Keeps the loop from passing on lists that came back nearly empty.
    ASSERT_GT(names.size(), 20u);
    for (const auto& n : names) {
        const Png png = ReadPng(Resolve(n));
        EXPECT_EQ(png.width, 512u) << Narrow(n);
        EXPECT_EQ(png.height, 512u) << Narrow(n);
        EXPECT_EQ(png.depth, 8) << Narrow(n);
        EXPECT_EQ(png.colourType, PNG_COLOR_TYPE_PALETTE) << Narrow(n);
    }
}

// Palette index 0 counts as clear and the rest as opaque. The row length is fixed at 512, so the
// sheet must already be known to be 512 x 512 and the rectangle must lie inside it.
int CountOpaque(const Png& p, int x, int y, int w, int h) {
    int n = 0;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) n += p.pixels[j * 512 + i] != 0;
    return n;
}

TEST(SamplePictures, DrawnRectanglesHoldWhatTheScreensExpect) {
    struct Area {
        const char16_t* image;
        int x, y, w, h;
        bool full;  // every pixel opaque, else at least one
    };
    const Area areas[] = {
        {u"grp\\system00.png", 32, 0, 16, 16, true},     // fade tile
        {u"grp\\system00.png", 0, 0, 32, 16, false},     // actor shadow
        {u"grp\\title_sh.png", 0, 256, 512, 256, true},  // loading picture
        {u"grp\\title_sh.png", 0, 0, 160, 48, false},    // logo
        {u"grp\\title_sh.png", 160, 0, 96, 32, false},   // new game
        {u"grp\\title_sh.png", 160, 32, 96, 32, false},  // continue
        {u"grp\\title_sh.png", 256, 0, 256, 44, false},  // loading sign
        {u"grp\\title_bg.png", 0, 0, 512, 256, true},
        {u"grp\\ending00.png", 0, 0, 512, 256, true},
        {u"grp\\winskin0.png", 0, 0, 192, 16, true},   // ten skin fills and both cursors
        {u"grp\\faces000.png", 0, 0, 256, 480, true},  // 48 faces of 32 x 80
    };
    for (const Area& a : areas) {
        const Png p = ReadPng(Resolve(a.image));
        // A missing or differently encoded picture has no pixels, so the test stops here before
        // CountOpaque indexes them.
        ASSERT_EQ(p.pixels.size(), 512u * 512u) << Narrow(a.image);
        const int opaque = CountOpaque(p, a.x, a.y, a.w, a.h);
        if (a.full) {
            EXPECT_EQ(opaque, a.w * a.h) << Narrow(a.image) << " at " << a.x << "," << a.y;
        } else {
            EXPECT_GT(opaque, 0) << Narrow(a.image) << " at " << a.x << "," << a.y;
        }
    }
}

// The monster cell each formation slot names: its sheet and the idle cell's rectangle (the
// attacking cell lies one cell width to the right).
struct MonsterCell {
    Png sheet;
    int x, y, w, h;
    std::string what;
};

// Walks 200 formation records of 256 bytes with six slots each. A record holds parallel rows of
// 16-bit values, 16 bytes apart: occupied, sheet, size, quarter and variant. For formation 3, slot
// 2 they lie at 772, 788, 804, 820 and 836. A slot whose first value is 0 is empty and skipped.
std::vector<MonsterCell> FormationMonsterCells() {
    std::vector<MonsterCell> cells;
    const auto shared = SplitCrLf(ReadUtf16(DataDir() / "scn/scn000_2.txt"));
    const auto list = SplitCrLf(ReadUtf16(DataDir() / "scn/scn900_0.txt"));
    // The tenth line of this list names the formation file.
    const auto fm = ReadBytes(Resolve(list.at(9)));
    static const int kW[] = {64, 128, 64, 128}, kH[] = {80, 80, 160, 160};
    for (int f = 0; f < 200; ++f)
        for (int e = 0; e < 6; ++e) {
            if (I16(fm, 256 * f + 2 * e) == 0) continue;
            const int sheet = I16(fm, 256 * f + 16 + 2 * e), size = I16(fm, 256 * f + 32 + 2 * e),
                      q = I16(fm, 256 * f + 48 + 2 * e), variant = I16(fm, 256 * f + 64 + 2 * e);
            const std::string what =
                "formation " + std::to_string(f) + " slot " + std::to_string(e);
            EXPECT_TRUE(size >= 0 && size < 4 && q >= 0 && q < 4) << what;
            // The failure is already recorded above; the slot is skipped because size indexes kW
            // and kH, which have four entries.
            if (size < 0 || size >= 4 || q < 0 || q >= 4) continue;
            MonsterCell c{ReadPng(Resolve(shared.at(296 + sheet - 184))),
                          q % 2 ? 256 : 0,
                          q / 2 ? 256 : 0,
                          kW[size],
                          kH[size],
                          what};
            EXPECT_EQ(c.sheet.pixels.size(), 512u * 512u) << what;
            if (c.sheet.pixels.size() != 512u * 512u) continue;
            // The variant's step leaves room for the idle and attacking cells side by side. A
            // 64-wide pair takes 128 pixels, so size 0 puts odd variants 128 to the right, and
            // size 2 steps by 128 for each variant. A 128-wide pair fills the quarter's width, so
            // size 1 steps down by 80. Size 3 ignores the variant.
            if (size == 0)
                c.x += variant % 2 ? 128 : 0, c.y += variant >= 2 ? 80 * (variant - 1) : 0;
            if (size == 1) c.y += 80 * variant;
            if (size == 2) c.x += 128 * variant;
            cells.push_back(std::move(c));
        }
    // Without a single cell the tests that loop over this result would pass without checking
    // anything.
    EXPECT_FALSE(cells.empty());
    return cells;
}

// Every cell the battle reads holds a drawing: the system sheet's battle cells, the heroes'
// battle sheets, the monster cells the formations name, weapons, sparks, effects, backdrops.
TEST(SamplePictures, BattleCellsHoldDrawings) {
    // With full set, the whole rectangle must be opaque; otherwise one opaque pixel is enough, so
    // this finds empty cells, not wrong drawings.
    auto expectDrawn = [](const Png& p, const std::string& what, int x, int y, int w, int h,
                          bool full = false) {
        const int n = CountOpaque(p, x, y, w, h);
        if (full)
            EXPECT_EQ(n, w * h) << what << " at " << x << "," << y;
        else
            EXPECT_GT(n, 0) << what << " at " << x << "," << y << " " << w << "x" << h;
    };
    const Png sys = ReadPng(DataDir() / "grp/system00.png");
    ASSERT_EQ(sys.pixels.size(), 512u * 512u);
    expectDrawn(sys, "white cell", 48, 0, 16, 16, true);
    for (int x : {64, 80, 96, 112, 128, 144, 160, 176})
        expectDrawn(sys, "cursor or icon", x, 0, 16, 16);
    expectDrawn(sys, "small shadow", 0, 32, 64, 16);
    expectDrawn(sys, "knocked-out shadow", 0, 48, 80, 16);
    expectDrawn(sys, "large shadow", 0, 80, 128, 32);

    struct Cell {
        int w, x, y;
    };
    // Width, x and y of the cells in a hero's battle sheet; the height is 80 throughout. With the
    // loops below, which add twelve cells 64 wide and twelve 32 wide, 37 cells are checked for
    // each hero.
    std::vector<Cell> hero = {{64, 0, 0},     {80, 128, 0},   {64, 0, 80},    {64, 64, 80},
                              {64, 128, 80},  {64, 192, 80},  {64, 0, 160},   {64, 64, 160},
                              {64, 128, 160}, {64, 384, 336}, {64, 448, 336}, {64, 384, 416},
                              {64, 448, 416}};
    for (int y : {0, 80, 160})
        for (int x = 256; x <= 448; x += 64) hero.push_back({64, x, y});
    for (int x = 256; x <= 480; x += 32) hero.push_back({32, x, 256});
    for (int x = 256; x <= 352; x += 32) hero.push_back({32, x, 336});
    for (int c = 40; c <= 44; ++c) {
        const std::string name = "grp/btlh00" + std::to_string(c) + ".png";
        const Png p = ReadPng(DataDir() / name);
        ASSERT_EQ(p.pixels.size(), 512u * 512u) << name;
        for (const Cell& k : hero) expectDrawn(p, name, k.x, k.y, k.w, 80);
    }

    // The monster cell of every formation slot, idle and attacking (one cell width right).
    for (const MonsterCell& c : FormationMonsterCells()) {
        expectDrawn(c.sheet, c.what, c.x, c.y, c.w, c.h);
        expectDrawn(c.sheet, c.what + " attacking", c.x + c.w, c.y, c.w, c.h);
    }

    // Weapons by kind (swords 1, staves 2, spears 32, axes 36, bows 48 with their frames),
    // sparks by sub-type (2, 8, 10, 12, 14; bare hands the first strip of quarter 2).
    const Png weapons = ReadPng(DataDir() / "grp/weapon00.png");
    for (int k : {1, 2, 32, 36, 48, 49, 50, 51}) {
        // A quarter takes three rows of eight kinds: 0 to 23 lie in quarter 0, 24 to 47 in quarter
        // 1, and from 48 on in quarter 2. Kind 36 is row 4, so row 1 of quarter 1, column 4: its
        // cell starts at (384, 80).
        const int q = k >= 48 ? 2 : k / 8 >= 3 ? 1 : 0;
        const int row = k / 8 - (q == 2 ? 6 : q == 1 ? 3 : 0);
        expectDrawn(weapons, "weapon kind " + std::to_string(k), (q % 2) * 256 + 32 * (k % 8),
                    (q / 2) * 256 + 80 * row, 32, 80);
    }
    const Png sparks = ReadPng(DataDir() / "grp/spark000.png");
    for (int t : {0, 2, 8, 10, 12, 14}) {
        // Two strips of four 32-pixel frames share a row, and three rows fill a quarter. Sub-type
        // 10 is row 5, so row 2 of quarter 1, starting at (256, 160).
        int row = t / 2, q = 0;
        if (row >= 6)
            q = 2, row -= 6;
        else if (row >= 3)
            q = 1, row -= 3;
        // Bare hands override the computed place. The strip is the one sub-type 12 also leads to,
        // at (0, 256).
        if (t == 0) q = 2, row = 0;
        for (int frame = 0; frame < 4; ++frame)
            expectDrawn(sparks, "spark " + std::to_string(t),
                        (q % 2) * 256 + 128 * (t % 2) + 32 * frame, (q / 2) * 256 + 80 * row, 32,
                        80);
    }
    const Png effects = ReadPng(DataDir() / "grp/effect00.png");
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 8; ++c) expectDrawn(effects, "effect", 32 * c, 32 * r, 32, 32);
    for (int b = 0; b < 4; ++b) {
        const std::string name = "grp/back000" + std::to_string(b) + ".png";
        expectDrawn(ReadPng(DataDir() / name), name, 0, 0, 432, 256, true);
    }
}

// Every monster and boss cell is a drawing in the battle's style: an outline on every edge
// against the clear ground, three shades at least besides black and white, and an
// attacking cell that moves.
TEST(SamplePictures, MonsterCellsAreOutlinedShadedAndStrike) {
    for (const MonsterCell& c : FormationMonsterCells()) {
        const auto at = [&](int i, int j) { return c.sheet.pixels[j * 512 + i]; };
        // The first pass looks at the idle cell, the second at the attacking cell beside it.
        for (int dx : {0, c.w}) {
            const std::string what = c.what + (dx ? " attacking" : "");
            std::set<uint8_t> colours;
            int bare = 0;
            for (int j = c.y; j < c.y + c.h; ++j)
                for (int i = c.x + dx; i < c.x + dx + c.w; ++i) {
                    const uint8_t v = at(i, j);
                    // An index beyond the palette reads as black, so it adds no shade.
                    const png_color rgb =
                        v < c.sheet.palette.size() ? c.sheet.palette[v] : png_color{};
                    const int sum = rgb.red + rgb.green + rgb.blue;
                    // Shades are told apart by palette index, not by colour: two entries with the
                    // same colour count as two.
                    if (v != 0 && sum != 0 && sum != 3 * 255) colours.insert(v);
                    if (v == 0 || v == 1) continue;  // clear, or the outline's black
                    // A coloured pixel is bare when one of its four neighbours is clear; diagonal
                    // ones are not looked at. Neighbours outside the cell are ignored, so a
                    // drawing may run up to the cell's border, and the cell beside it has no
                    // influence.
                    for (const auto& [u, w] :
                         {std::pair{i - 1, j}, {i + 1, j}, {i, j - 1}, {i, j + 1}})
                        if (u >= c.x + dx && w >= c.y && u < c.x + dx + c.w && w < c.y + c.h &&
                            at(u, w) == 0)
                            ++bare;
                }
            EXPECT_EQ(bare, 0) << what << ": edges without an outline";
            EXPECT_GE(colours.size(), 3u) << what << ": fewer than three shades";
        }
        int moved = 0;
        // Compares the two cells pixel by pixel. More than a twentieth must differ: for a 64 x 80
        // cell, over 256 of its 5120 pixels.
        for (int j = c.y; j < c.y + c.h; ++j)
            for (int i = c.x; i < c.x + c.w; ++i) moved += at(i, j) != at(i + c.w, j);
        EXPECT_GT(moved, c.w * c.h / 20) << c.what << ": the attacking cell barely differs";
    }
}

// Where the battle draws a weapon cell over a hero's attack pose, the weapon's grip (its
// dark leather wrap) lies on a hand (skin): for every hero, every weapon class the sheets
// draw and every phase of the swing. The placement is the battle's: the cell's centre at
// the pose table's offset plus (16, 40), turned about it by the style's angle.
TEST(SamplePictures, HeroesHoldTheirWeaponsByTheGripInEveryPhase) {
    static WeaponPoseSet sets[2];
    WriteWeaponPoseTables(sets);
    // Both sets are filled, but the placement is checked against the first alone.
    const WeaponPoseSet& poses = sets[0];
    const Png weapons = ReadPng(DataDir() / "grp/weapon00.png");
    ASSERT_EQ(weapons.pixels.size(), 512u * 512u);
    // Index 0 is refused before the palette is asked, since a clear pixel's entry may hold a
    // colour that would match.
    auto colourIs = [](const Png& p, uint8_t index, auto test) {
        return index != 0 && index < p.palette.size() && test(p.palette[index]);
    };
    // The grip is found by this exact colour. If the weapon sheet's wrap is drawn in another one,
    // no grip pixel is found and the test fails at the wraps check; skin below is matched by a
    // range instead.
    auto wrap = [](const png_color& c) { return c.red == 80 && c.green == 50 && c.blue == 28; };
    auto skin = [](const png_color& c) {
        return c.red > 200 && c.green >= 150 && c.green <= 210 && c.blue >= 110 && c.blue <= 170;
    };
    struct Style {
        // The table number is the index of the style's x offsets, and the next index holds its y
        // offsets. The number also decides how the angle and the frame are chosen below.
        int kind, table, cellY;  // swung 0, fixed-angle 2, animated 4; the poses' row
        const char* what;
    };
    const Style styles[] = {{1, 0, 0, "blade"},
                            {2, 0, 0, "staff"},
                            {32, 2, 80, "spear"},
                            {36, 2, 80, "axe"},
                            {48, 4, 160, "bow"}};
    // The left edge of the hero's pose in each phase: the first four phases share the cell at 448,
    // then the pose moves left, and phases 6 and 7 share the one at 256.
    static const int kCellX[8] = {448, 448, 448, 448, 384, 320, 256, 256};
    for (int hero = 40; hero <= 44; ++hero) {
        const Png sheet = ReadPng(DataDir() / ("grp/btlh00" + std::to_string(hero) + ".png"));
        ASSERT_EQ(sheet.pixels.size(), 512u * 512u);
        for (const Style& s : styles)
            for (int phase = 0; phase < 8; ++phase) {
                SCOPED_TRACE(testing::Message()
                             << "hero " << hero << " " << s.what << " phase " << phase);
                // A bow's frame follows the phase: 1 in phase 4, 2 in phase 5, 3 after.
                const int frame = phase == 4 ? 1 : phase == 5 ? 2 : phase >= 6 ? 3 : 0;
                const int kind = s.kind + (s.table == 4 ? frame : 0);
                // The same layout as in BattleCellsHoldDrawings: the spear, kind 32, comes from
                // (256, 80), and the bow's frames from x 0, 32, 64 and 96 at y 256.
                const int q = kind >= 48 ? 2 : kind / 8 >= 3 ? 1 : 0;
                const int srcX = (q % 2) * 256 + 32 * (kind % 8);
                const int srcY = (q / 2) * 256 + 80 * (kind / 8 - (q == 2 ? 6 : q == 1 ? 3 : 0));
                const int angle = s.table == 0 ? poses.extraRow[phase] : s.table == 2 ? 192 : 0;
                // Angles count 256 to a full turn, so the fixed 192 is three quarters of a turn,
                // or 270 degrees.
                const double a = angle * std::numbers::pi / 128.0;
                // The weapon cell's centre, in pixels from the top left of the hero's pose cell.
                // The hand pixels below are measured from the same corner, so the two can be
                // compared directly.
                const double cx = poses.tables[s.table][hero][phase] + 16;
                const double cy = poses.tables[s.table + 1][hero][phase] + 40;
                // The smallest distance between any grip pixel and any skin pixel. One close pair
                // is enough, and a pose without skin leaves the huge start value, which fails the
                // limit.
                double best = 1e9;
                int wraps = 0;
                for (int j = 0; j < 80; ++j)
                    for (int i = 0; i < 32; ++i) {
                        if (!colourIs(weapons, weapons.pixels[(srcY + j) * 512 + srcX + i], wrap))
                            continue;
                        ++wraps;
                        // Pixels are taken at their centres, relative to the middle of the 32 x 80
                        // cell, because the turn goes about that point. At angle 192 the cosine is
                        // 0 and the sine -1, so a grip pixel 10 below the middle lands 10 to its
                        // right.
                        const double dx = i + 0.5 - 16, dy = j + 0.5 - 40;
                        const double bx = cx + dx * std::cos(a) - dy * std::sin(a);
                        const double by = cy + dx * std::sin(a) + dy * std::cos(a);
                        for (int v = 0; v < 80; ++v)
                            for (int u = 0; u < 64; ++u)
                                if (colourIs(sheet,
                                             sheet.pixels[(s.cellY + v) * 512 + kCellX[phase] + u],
                                             skin))
                                    best = std::min(best, std::hypot(u + 0.5 - bx, v + 0.5 - by));
                    }
                // Checked before the distance, so that a weapon without a grip is reported as such
                // and not as a hand very far away.
                ASSERT_GT(wraps, 0) << "the weapon cell has no grip";
                EXPECT_LE(best, 2.0) << "the grip is " << best << " px from the nearest hand";
            }
    }
}

// The sheets the story flags give people (15, 64, 67, 74, 86, 128) hold figures: sheet s is
// half s % 2 of shared row 184 + s / 2.
TEST(SamplePictures, SheetsTheStoryFlagsGivePeopleHoldFigures) {
    const auto shared = SplitCrLf(ReadUtf16(DataDir() / "scn/scn000_2.txt"));
    for (int sheet : {15, 64, 67, 74, 86, 128}) {
        const Png p = ReadPng(Resolve(shared.at(sheet / 2)));
        ASSERT_EQ(p.pixels.size(), 512u * 512u) << sheet;
        EXPECT_GT(CountOpaque(p, 256 * (sheet % 2), 0, 256, 400), 0) << "sheet " << sheet;
    }
}

// Doors (sheet 2) rest on walk value 4 and open on 2; chests (sheet 3) stay closed on
// animation values 2, 3 and 4 (pose offsets 2, 6, 8) and open on 0. Facing 10 is the one
// the areas give them.
TEST(SamplePictures, DoorsAndChestsOpenOnTheirPoses) {
    const Png p = ReadPng(DataDir() / "grp/objs0000.png");
    ASSERT_EQ(p.pixels.size(), 512u * 512u);
    // Patterns start 16 pixels apart, sixteen to a row of 80, while a cell is 32 wide, so adjacent
    // pattern numbers overlap by half. Pattern 18 in half 1 begins at (288, 80).
    auto cell = [&](int half, int pattern) {
        std::vector<uint8_t> c;
        for (int j = 0; j < 80; ++j)
            for (int i = 0; i < 32; ++i)
                c.push_back(
                    p.pixels[(pattern / 16 * 80 + j) * 512 + 256 * half + (pattern % 16) * 16 + i]);
        return c;
    };
    const int facing = 10;
    EXPECT_NE(cell(0, facing + 4), cell(0, facing + 2)) << "the door does not open";
    // The three closed poses must show the same picture, and that picture must differ from the
    // open one at offset 0.
    for (int closed : {2, 6, 8}) {
        EXPECT_NE(cell(1, facing + closed), cell(1, facing)) << "chest pose " << closed;
        EXPECT_EQ(cell(1, facing + closed), cell(1, facing + 2)) << "chest pose " << closed;
    }
}

TEST(SamplePictures, HiddenSheetHalvesAndTheBlankImageAreTransparent) {
    // Sheet 1 (the right half of the leader's slot) hides an actor, whoever leads.
    for (int id = 40; id <= 44; ++id) {
        char name[32];
        std::snprintf(name, sizeof name, "grp/hero%04d.png", id);
        const Png p = ReadPng(DataDir() / name);
        ASSERT_EQ(p.pixels.size(), 512u * 512u) << name;
        // The left half must hold a drawing, so that a wholly blank sheet cannot pass for a hidden
        // right half.
        EXPECT_GT(CountOpaque(p, 0, 0, 256, 400), 0) << name;
        EXPECT_EQ(CountOpaque(p, 256, 0, 256, 512), 0) << name;
    }
    const Png blank = ReadPng(DataDir() / "grp/blank000.png");
    ASSERT_EQ(blank.pixels.size(), 512u * 512u);
    EXPECT_EQ(CountOpaque(blank, 0, 0, 512, 512), 0);
}

// The loop-file reading: skip ';' lines, parse LoopStart, ignore a line, skip ';' lines,
// parse LoopLength; at the end of the file the last line read is parsed.
void ReadLoop(const std::filesystem::path& p, long& start, long& length) {
    auto lines = SplitCrLf(ReadUtf16(p));
    // A file that ends with CR LF yields an empty last element. Left in, it would become the line
    // that is parsed again at the end of the file.
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    size_t i = 0;
    // Past the end the last line is handed out again. In a file of just LoopStart and LoopLength,
    // the second call uses up LoopLength as the ignored line, and the third still gets it.
    auto next = [&](bool skipComments) -> std::string {
        while (i < lines.size()) {
            std::string l = Narrow(lines[i++]);
            if (!(skipComments && !l.empty() && l[0] == ';')) return l;
        }
        return lines.empty() ? "" : Narrow(lines.back());
    };
    auto value = [](const std::string& l, const std::string& key) {
        // A line without the key gives 0, so a missing length fails the caller's check that it is
        // above 0.
        return l.rfind(key, 0) == 0 ? std::stol(l.substr(key.size())) : 0L;
    };
    start = value(next(true), "LoopStart=");
    next(false);
    length = value(next(true), "LoopLength=");
}

struct Decoded {
    int channels = 0;
    long rate = 0;
    // Stays -1 when the file could not be opened, which tells that case from a stream with no
    // sound in it.
    long frames = -1;
};

Decoded Decode(const std::filesystem::path& p) {
    Decoded d;
    OggVorbis_File vf;
    if (ov_fopen(p.c_str(), &vf) != 0) return d;
    const vorbis_info* vi = ov_info(&vf, -1);
    d.channels = vi->channels;
    d.rate = vi->rate;
    // Decode the whole stream, as the effect loader and the stream thread do.
    char buf[8192];
    long bytes = 0;
    int section;
    // Asks for little-endian, 16-bit, signed samples. ov_read returns 0 at the end and a negative
    // number on an error; both end the loop, and the comparison with ov_pcm_total shows whether
    // the stream was cut short.
    for (long r; (r = ov_read(&vf, buf, sizeof buf, 0, 2, 1, &section)) > 0;) bytes += r;
    // A stereo frame is two samples of two bytes. A mono stream would give half its frames here
    // and fail the comparison below.
    d.frames = bytes / 4;
    EXPECT_EQ(d.frames, ov_pcm_total(&vf, -1)) << p;
    ov_clear(&vf);
    return d;
}

TEST(SampleSounds, TracksAreStereo44100WithLoopsInside) {
    const auto list = ReadList(u"ogg\\ogg_0000.txt");
    ASSERT_EQ(list.size(), 96u);
    // The list holds 64 tracks first, then the 32 effects that the later tests reach at 64 + n.
    for (int t = 0; t < 64; ++t) {
        const auto path = Resolve(list[t]);
        const Decoded d = Decode(path);
        EXPECT_EQ(d.channels, 2) << path;
        EXPECT_EQ(d.rate, 44100) << path;
        long start = -1, length = -1;
        ReadLoop(path.string() + ".sli", start, length);
        EXPECT_GE(start, 0) << path;
        EXPECT_GT(length, 0) << path;
        // The loop is given in sample frames and its end may coincide with the track's end, but
        // not pass it.
        EXPECT_LE(start + length, d.frames) << path;
    }
}

TEST(SampleSounds, PlayedTracksAreLongerThanAStreamHalf) {
    // The field, town, cave and battle tracks carry real tunes.
    const auto list = ReadList(u"ogg\\ogg_0000.txt");
    // 44100 * 8 is 352800 frames, or eight seconds.
    for (int t : {2, 3, 4, 5, 6, 11}) EXPECT_GT(Decode(Resolve(list[t])).frames, 44100 * 8) << t;
}

TEST(SampleSounds, EffectsAreStereo44100AndFitTheirThreeSecondBuffer) {
    const auto list = ReadList(u"ogg\\ogg_0000.txt");
    for (int n = 0; n < 32; ++n) {
        const Decoded d = Decode(Resolve(list[64 + n]));
        EXPECT_EQ(d.channels, 2) << n;
        EXPECT_EQ(d.rate, 44100) << n;
        EXPECT_GT(d.frames, 0) << n;
        // 529200 bytes are three seconds of 44100 frames at four bytes, so the longest effect that
        // fits has 132300 frames.
        EXPECT_LE(d.frames * 4, 529200) << n;
    }
    // Each effect the game plays sounds different.
    std::set<std::vector<uint8_t>> played;
    // The set merges files with equal bytes, so thirteen entries mean that no two of the thirteen
    // are copies. The encoded files are compared, not the decoded sound.
    for (int n : {0, 1, 4, 5, 6, 7, 8, 9, 10, 13, 14, 15, 16})
        played.insert(ReadBytes(Resolve(list[64 + n])));
    EXPECT_EQ(played.size(), 13u);
}

}  // namespace
