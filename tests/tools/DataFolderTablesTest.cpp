// The generated text tables, binary tables, settings files and area 901.
#include <gtest/gtest.h>

#include <map>

#include "tools/DataFolder.h"

using namespace datafolder;

namespace {

// True for ASCII, Roman numerals, geometric shapes, kana with CJK punctuation, ideographs and
// full-width forms. CR, LF and the ellipsis U+2026 fall outside, so callers pass lines already cut
// at their CR LF.
bool InRepertoire(char16_t c) {
    return (c >= 0x20 && c <= 0x7F) || (c >= 0x2160 && c <= 0x217F) ||
           (c >= 0x25A0 && c <= 0x25FF) || (c >= 0x3000 && c <= 0x30FF) ||
           (c >= 0x31F0 && c <= 0x31FF) || (c >= 0x4E00 && c <= 0x9FFF) ||
           (c >= 0xFF00 && c <= 0xFFEF);
}

// The name-table reader: units go into rows of W; a CR LF ends a row with its length.
struct NameRows {
    std::vector<std::u16string> rows;
    std::vector<int> lengths;
};

// Rows first to last inclusive take units one after another; a row closes on CR LF or once width
// units are in. With width 10, a line of 8 units fits, its LF landing at u = 9. A line of 9 puts
// CR in the last cell and LF at u = 0 of the next row, so the first keeps length 0 and the next
// gets -1.
NameRows ReadNames(const char* file, int first, int last, int width) {
    const std::u16string units = ReadUtf16(DataDir() / file);
    NameRows out;
    out.rows.assign(last + 1, std::u16string(width, u'\0'));
    out.lengths.assign(last + 1, 0);
    size_t at = 0;
    char16_t before = 0;
    for (int r = first; r <= last; ++r)
        for (int u = 0; u < width && at < units.size(); ++u) {
            const char16_t c = units[at++];
            out.rows[r][u] = c;
            const bool end = c == u'\n' && before == u'\r';
            before = c;
            if (end) {
                out.lengths[r] = u - 1;
                break;
            }
        }
    return out;
}

struct NameCase {
    const char* file;
    // Both row bounds are inclusive, and width counts the CR LF: 18 leaves 16 units of text.
    int first, last, width;
    int minRows;  // rows that must hold a name
};

void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.file;
}

class SampleNameTable : public ::testing::TestWithParam<NameCase> {};

TEST_P(SampleNameTable, EveryLineEndsInsideItsRowAndUsesKnownGlyphs) {
    const NameCase& c = GetParam();
    const auto lines = SplitCrLf(ReadUtf16(DataDir() / c.file));
    // The piece after the final CR LF is not a line, hence the - 1. This has to stop the test,
    // because row indexes lengths below and that vector ends at last.
    ASSERT_LE(lines.size() - 1, static_cast<size_t>(c.last - c.first + 1));
    const NameRows t = ReadNames(c.file, c.first, c.last, c.width);
    int named = 0;
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        const int row = c.first + static_cast<int>(i);
        EXPECT_LE(lines[i].size(), static_cast<size_t>(c.width - 2)) << c.file << " row " << row;
        // A line that overflowed would shift every later row; the reader sees each line whole.
        EXPECT_EQ(t.lengths[row], static_cast<int>(lines[i].size())) << c.file << " row " << row;
        for (char16_t u : lines[i]) EXPECT_TRUE(InRepertoire(u)) << c.file << " row " << row;
        // Blank lines take up a row but are not counted, so a sparse table passes with a small
        // minRows: 22 names in the 351 rows of mons0000.
        named += !lines[i].empty();
    }
    EXPECT_GE(named, c.minRows) << c.file;
}

INSTANTIATE_TEST_SUITE_P(Tables, SampleNameTable,
                         ::testing::Values(NameCase{"sys/name0003.txt", 0, 47, 10, 47},
                                           NameCase{"sys/sys_0000.txt", 1, 119, 18, 80},
                                           NameCase{"sys/item0000.txt", 1, 303, 12, 303},
                                           NameCase{"sys/magi0000.txt", 1, 120, 12, 120},
                                           NameCase{"sys/mons0000.txt", 1, 351, 12, 22}));

TEST(SampleSystemText, EveryLineTheMenusUseIsPresent) {
    const NameRows t = ReadNames("sys/sys_0000.txt", 1, 119, 18);
    std::vector<int> used;
    for (int l = 1; l <= 9; ++l) used.push_back(l);
    for (int l = 11; l <= 27; ++l) used.push_back(l);
    for (int l = 29; l <= 37; ++l) used.push_back(l);
    for (int l = 39; l <= 43; ++l) used.push_back(l);
    for (int l = 45; l <= 74; ++l) used.push_back(l);
    for (int l = 76; l <= 91; ++l) used.push_back(l);
    for (int l : used) EXPECT_GT(t.lengths[l], 0) << "system text line " << l;
    // Status labels sit 68 pixels before their values: three glyphs at most.
    for (int l = 45; l <= 55; ++l) EXPECT_LE(t.lengths[l], 3) << l;
    // The marker and the volume marks are single glyphs drawn on one spot.
    for (int l : {12, 68, 69}) EXPECT_EQ(t.lengths[l], 1) << l;
}

// The description reader: from byte 6, records of 800 units ending after their sixth CR LF.
std::vector<std::u16string> ReadRecords(const char* file, int last) {
    const auto bytes = ReadBytes(DataDir() / file);
    std::vector<std::u16string> records(last + 1);
    // One cursor runs through the whole file, so a record starts right after the previous one's
    // sixth CR LF, not at a fixed offset. Records past the end of the file stay empty.
    size_t at = 6;
    char16_t before = 0;
    for (int r = 0; r <= last && at + 1 < bytes.size(); ++r) {
        int ends = 0;
        for (int u = 0; u < 800 && ends < 6 && at + 1 < bytes.size(); ++u, at += 2) {
            const char16_t c = static_cast<char16_t>(bytes[at] | (bytes[at + 1] << 8));
            records[r] += c;
            if (c == u'\n' && before == u'\r') ++ends;
            before = c;
        }
        // EXPECT and not ASSERT, since a fatal assertion can't be used in a function that returns
        // a value. Running out of bytes before the sixth line end is accepted.
        EXPECT_TRUE(ends == 6 || at + 1 >= bytes.size())
            << file << " record " << r << " is over 800 units";
    }
    return records;
}

TEST(SampleDescriptions, RecordsHoldSixLinesSoEachStartsWhereTheProgramLooks) {
    // Every record starts with its own first line: a longer record would shift the rest.
    const auto talk = ReadRecords("scn/talk0000.txt", 2047);
    const std::map<int, std::u16string> speakers = {
        {19, u"町の若者"}, {29, u"商人"}, {18, u"町の娘"}, {22, u"物知りじいさん"},
        {57, u"門番"},     {58, u"門番"}, {80, u"門番"},   {81, u"村長"}};
    for (const auto& [n, who] : speakers) {
        const auto lines = SplitCrLf(talk[n]);
        // Six CR LF cut a record into seven pieces, the last being whatever follows the sixth.
        // Stopping here keeps lines[0] and lines[1] in range.
        ASSERT_EQ(lines.size(), 7u) << "event text " << n;
        EXPECT_EQ(lines[0], who) << "event text " << n;
        EXPECT_FALSE(lines[1].empty()) << "event text " << n;
    }
    const auto items = ReadRecords("sys/item0001.txt", 304);
    EXPECT_FALSE(SplitCrLf(items[1 + 1])[0].empty());  // item 1 is record 2
    const auto magic = ReadRecords("sys/magi0001.txt", 121);
    EXPECT_FALSE(SplitCrLf(magic[1 + 1])[0].empty());
}

TEST(SampleSettingsFiles, DirTextAndAudibleDefaults) {
    const auto dir = ReadBytes(BuildDir() / "dir.txt");
    const std::vector<uint8_t> expected = {0xFF, 0xFE, 'd', 0, 'a', 0, 't', 0, 'a', 0, '\\', 0};
    EXPECT_EQ(dir, expected);
    const auto ini = ReadBytes(BuildDir() / "Game.ini");
    ASSERT_EQ(ini.size(), 40u);
    EXPECT_EQ(ini[16], 1);  // data folder relative
    EXPECT_EQ(ini[21], 1);  // sound on
}

TEST(SampleBaseStats, HeroesStartWithMatchingExperienceAndRealEquipment) {
    const auto stats = ReadBytes(DataDir() / "sys/stat0002.dat");
    // 48 records of 256 bytes, one for each row of name0003. Items have a 64-byte header before
    // their 304 records. The fixed sizes keep the offsets computed below in bounds.
    ASSERT_EQ(stats.size(), 48u * 256u);
    const auto items = ReadBytes(DataDir() / "sys/item0003.dat");
    ASSERT_EQ(items.size(), 64u + 304u * 256u);
    const NameRows itemNames = ReadNames("sys/item0000.txt", 1, 303, 12);
    for (int c = 40; c <= 44; ++c) {
        const size_t r = 256u * c;
        const int level = I32(stats, r), exp = I32(stats, r + 4);
        EXPECT_GE(level, 1);
        EXPECT_LE(level, 98);
        // A level runs from twice the sum of the squares below it to twice the sum including its
        // own. Level 5 gives 4 * 5 * 9 / 3 = 60, up to but not including 5 * 6 * 11 / 3 = 110. The
        // division is exact at every level.
        EXPECT_GE(exp, (level - 1) * level * (2 * level - 1) / 3) << c;
        EXPECT_LT(exp, level * (level + 1) * (2 * level + 1) / 3) << c;
        for (int g = 0; g < 4; ++g) EXPECT_GT(I32(stats, r + 8 + 4 * g), 0) << c;
        // Equipment: the weapon (use type 14) and the armour of slots 15..18, each allowed.
        for (int slot = 0; slot < 5; ++slot) {
            const int id = I32(stats, r + 24 + 4 * slot);
            // Zero is an empty slot. Any other id must lie in 1..303 before it indexes the names
            // and records.
            if (id == 0) continue;
            ASSERT_GT(id, 0);
            ASSERT_LT(id, 304);
            const size_t rec = 64 + 256u * id;
            EXPECT_GT(itemNames.lengths[id], 0) << "item " << id;
            EXPECT_EQ(items[rec + 1], 14 + slot) << "character " << c << " slot " << slot;
            // From byte 32 on there is one entry per character number, and 0 lets that character
            // equip the item; character 40 is byte 72.
            EXPECT_EQ(items[rec + 32 + c], 0) << "character " << c << " may not equip item " << id;
        }
    }
}

struct Map {
    int w = 0, h = 0;
    std::vector<uint8_t> bytes;
    // After a 20-byte header come planes of 16-bit cells, each stored row by row. On a 28 by 17
    // map, plane 17 starts at 20 + 2 * 17 * 476 = 16204. The cast keeps values above 32767 from
    // turning negative. The caller must check the file size first.
    int At(int plane, int col, int row) const {
        return static_cast<uint16_t>(
            I16(bytes, 20 + 2 * (static_cast<size_t>(plane) * w * h + row * w + col)));
    }
};

Map ReadMap(const std::u16string& name) {
    Map m;
    m.bytes = ReadBytes(Resolve(name));
    // A file too short for the header leaves w and h at 0, which the caller's minimum sizes
    // reject.
    if (m.bytes.size() < 20) return m;
    m.w = I32(m.bytes, 8);
    m.h = I32(m.bytes, 12);
    return m;
}

TEST(SampleArea901, MapIsBigEnoughBorderedAndFreeWhereANewGameStarts) {
    const auto list = SplitCrLf(ReadUtf16(DataDir() / "scn/scn901_0.txt"));
    ASSERT_GE(list.size(), 10u);
    const Map m = ReadMap(list[0]);
    ASSERT_GE(m.w, 28);
    ASSERT_GE(m.h, 17);
    // 19 planes of two bytes a cell, so plane 18, the highest read here, is present.
    ASSERT_EQ(m.bytes.size(), 20u + 38u * m.w * m.h);
    for (int c = 0; c < m.w; ++c) {
        EXPECT_EQ(m.At(17, c, 0), 1) << c;
        EXPECT_EQ(m.At(17, c, m.h - 1), 1) << c;
    }
    for (int r = 0; r < m.h; ++r) {
        EXPECT_EQ(m.At(17, 0, r), 1) << r;
        EXPECT_EQ(m.At(17, m.w - 1, r), 1) << r;
    }
    // The new game puts the two-cell-wide player on cell (46, 57).
    for (int c : {46, 47}) {
        EXPECT_EQ(m.At(17, c, 57), 0) << c;
        EXPECT_EQ(m.At(18, c, 57), 0) << c;
    }
    // Every start cell names an actor once.
    std::map<int, int> starts;
    // Plane 18 holds the actor number plus 1, with 0 for an empty cell, so a 2 is actor 1. An
    // actor without a start cell counts as 0 below and fails just like one placed twice.
    for (int r = 0; r < m.h; ++r)
        for (int c = 0; c < m.w; ++c)
            if (int v = m.At(18, c, r)) ++starts[v - 1];
    for (int a : {1, 2, 3, 4, 5, 6, 7, 8, 9, 37, 38, 39, 40, 41, 42, 43, 44, 50})
        EXPECT_EQ(starts[a], 1) << a;
}

TEST(SampleArea901, PagesGiveTheScriptedActorsTheirRoles) {
    const auto list = SplitCrLf(ReadUtf16(DataDir() / "scn/scn901_0.txt"));
    ASSERT_GE(list.size(), 10u);
    // All eight pages must hold 255 records of 256 bytes, but only the first has its fields
    // checked.
    for (int p = 1; p <= 8; ++p) ASSERT_EQ(ReadBytes(Resolve(list[p])).size(), 255u * 256u) << p;
    const auto page = ReadBytes(Resolve(list[1]));
    auto field = [&](int actor, int k) { return page[256 * actor + k]; };
    for (int a : {1, 2, 3, 4}) {
        EXPECT_EQ(field(a, 5), 1) << a;  // takes part in talks
        EXPECT_EQ(field(a, 8), 0) << a;  // solid, so the player talks to it
    }
    for (int door : {37, 38, 39, 50}) {
        EXPECT_EQ(field(door, 8), 0) << door;  // solid: bumped, it stays the event actor
        EXPECT_EQ(field(door, 0), 2) << door;  // the door sheet
    }
    for (int gate = 40; gate <= 44; ++gate) {
        EXPECT_EQ(field(gate, 8), 0) << gate;  // solid, in the wall behind the road's end
        EXPECT_EQ(field(gate, 0), 1) << gate;  // hidden
    }
    // Records the script does not name are hidden, inert and passable.
    for (int a : {10, 36, 45, 51, 254}) {
        EXPECT_EQ(field(a, 0), 1) << a;
        EXPECT_EQ(field(a, 1), 1) << a;
        EXPECT_EQ(field(a, 5), 0) << a;
        EXPECT_EQ(field(a, 8), 1) << a;
    }
    EXPECT_EQ(ReadBytes(Resolve(list[9])).size(), 200u * 256u);
}

}  // namespace
