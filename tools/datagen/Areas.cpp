/*
 * Turns one area's text sources into the binary and list files under the data directory. WriteArea
 * drives it: it reads map.txt, looks up each grid symbol in the tileset's legend, and fills one
 * array of 16-bit planes that later steps read and extend. Actor starts go in after the cells, and
 * arrivals are tested after the actors, so the order matters. The map, actor and arrival checks
 * throw DataError before the first file is written, so bad input there leaves the area's files as
 * they were.
 */
#include "Areas.h"

#include <map>
#include <sstream>

#include "Bytes.h"
#include "Pictures.h"
#include "Placement.h"
#include "Text.h"
#include "TextTables.h"
#include "TileSheets.h"

namespace datagen {

namespace {

// Planes 0..16 hold tile codes, 17 the passability and 18 the actor starts; the map file stores
// them in this order, so renumbering changes its format.
constexpr int kPlanes = 19;
constexpr int kTilePlanes = 17;
constexpr int kPassPlane = 17;
constexpr int kStartPlane = 18;
constexpr int kActorCount = 255;
constexpr int kPageCount = 8;
constexpr int kActorRecordBytes = 256;
constexpr int kFormationCount = 200;
constexpr int kFormationBytes = 256;
constexpr int kEnemySlots = 6;
constexpr int kMinWidth = 28;  // the tile window is 28 columns by 17 rows
constexpr int kMinHeight = 17;
constexpr int kMapHeaderBytes = 20;
// A record the script does not name: hidden, inert and passable.
constexpr Page kUnnamedPage = {1, 1, 0, 0, 0, 0, 0, 0, 1};

// What one legend symbol puts on the map. Layers are applied in the order given, so a later one
// wins when two name the same plane and dy.
struct CellKind {
    int pass = 0;
    struct Layer {
        int plane, dy;
        TileRef tile;
    };
    std::vector<Layer> layers;
};

// The remainder keeps the number to three digits: 7 gives 007, and 1007 would give 007 too.
std::string AreaDigits(int area) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%03d", area % 1000);
    return buf;
}

// Reads the tileset's symbols, one per line. Any malformed line stops the run with the file and
// the line in the message. An empty layer list is allowed and leaves the cell's tile planes at
// zero.
std::map<char, CellKind> ReadLegend(const std::filesystem::path& file, const std::string& tileset) {
    std::map<char, CellKind> legend;
    for (const std::string& line : ReadSourceLines(file)) {
        if (line.empty()) continue;
        auto f = SplitFields(line);
        const std::string where = file.string() + " '" + line + "'";
        if (f.size() != 3 || f[0].size() != 1)
            throw DataError(where + ": expected 'c | pass | layers'");
        CellKind kind;
        kind.pass = ToInt(f[1], where);
        if (kind.pass < 0 || kind.pass > 2) throw DataError(where + ": passability is 0, 1 or 2");
        std::istringstream in(f[2]);
        std::string item;
        while (in >> item) {
            // plane[@dy]=tile
            const size_t eq = item.find('=');
            if (eq == std::string::npos) throw DataError(where + ": layer without '='");
            std::string planePart = item.substr(0, eq);
            int dy = 0;
            // The row offset is optional and defaults to 0. For 3@-1=NAME, planePart is 3@-1, dy
            // becomes -1 and the plane 3, so the tile is drawn one row above the symbol.
            if (size_t at = planePart.find('@'); at != std::string::npos) {
                dy = ToInt(planePart.substr(at + 1), where);
                planePart = planePart.substr(0, at);
            }
            const int plane = ToInt(planePart, where);
            if (plane < 0 || plane >= kTilePlanes)
                throw DataError(where + ": tile planes are 0..16");
            const TileRef tile = FindTile(tileset, item.substr(eq + 1));
            // Only the tile's code reaches the map file, not its sheet, so the plane must already
            // imply the right sheet.
            if (PlaneSheet(plane) != tile.sheet)
                throw DataError(where + ": tile " + item.substr(eq + 1) + " is not on plane " +
                                std::to_string(plane) + "'s sheet");
            kind.layers.push_back({plane, dy, tile});
        }
        // emplace keeps the first entry and reports false for a repeat, so a duplicate symbol is
        // an error instead of being dropped silently.
        if (!legend.emplace(f[0][0], kind).second) throw DataError(where + ": symbol given twice");
    }
    return legend;
}

struct Actor {
    int col, row;
    Page page;
};

// Returns the actors by id. The map's ordering means WriteArea places them, and reports clashes,
// from the lowest id up.
std::map<int, Actor> ReadActors(const std::filesystem::path& file) {
    // id | col row | sheet noShadow facing moveMode idleReface eventFlag facesTalker animMode
    // touchKind
    std::map<int, Actor> actors;
    for (const std::string& line : ReadSourceLines(file)) {
        if (line.empty()) continue;
        auto f = SplitFields(line);
        const std::string where = file.string() + " actor " + (f.empty() ? "" : f[0]);
        if (f.size() < 3) throw DataError(where + ": expected 'id | col row | nine page fields'");
        Actor a{};
        const int id = ToInt(f[0], where);
        // A page file has 255 records, numbered 0..254, and record 0 belongs to the player.
        if (id < 1 || id >= kActorCount) throw DataError(where + ": actors are 1..254");
        std::istringstream pos(f[1]), page(f[2]);
        if (!(pos >> a.col >> a.row)) throw DataError(where + ": bad cell");
        std::string w;
        int n = 0;
        while (page >> w) {
            // Tested before the store, so a tenth value is refused and not written past the ninth
            // field.
            if (n == 9) throw DataError(where + ": more than nine page fields");
            a.page[n++] = ToInt(w, where);
        }
        if (n != 9) throw DataError(where + ": nine page fields needed");
        // Facing is given in tens and divided by ten when the page is written, so 70 becomes 7;
        // other values would lose their remainder.
        if (a.page[2] % 10 != 0 || a.page[2] < 0 || a.page[2] > 70)
            throw DataError(where + ": facing is 0, 10, ..., 70");
        // Every field but the facing goes into a byte unchanged, hence the limit of 255.
        for (int k = 0; k < 9; ++k)
            if (a.page[k] < 0 || (k != 2 && a.page[k] > 255))
                throw DataError(where + ": field out of range");
        if (a.page[0] > 191) throw DataError(where + ": sheets are 0..191");
        if (!actors.emplace(id, a).second) throw DataError(where + ": given twice");
    }
    return actors;
}

}  // namespace

std::vector<std::u16string> TilesetGraphicsRows(const std::string& tileset) {
    // Rows past the tileset's own sheets keep the blank picture, so the list has its full length
    // whatever the tileset. kTileSheetsPerSet must not exceed kScenarioGraphicsRows.
    std::vector<std::u16string> rows(kScenarioGraphicsRows, kBlankPicture);
    const auto sheets = TilesetSheets(tileset);
    for (int s = 0; s < kTileSheetsPerSet; ++s) rows[s] = sheets[s];
    return rows;
}

std::vector<std::u16string> WriteArea(const std::filesystem::path& world, int area,
                                      const Script& script, const std::filesystem::path& dataDir) {
    const std::string digits = AreaDigits(area);
    const std::filesystem::path dir = world / "areas" / digits;
    const std::string where = "area " + digits;

    // map.txt: "tileset NAME", "arrival COL ROW" lines, then "grid" and the rows.
    std::string tileset;
    std::vector<std::pair<int, int>> arrivals;
    std::vector<std::string> grid;
    bool inGrid = false;
    for (const std::string& line : ReadSourceLines(dir / "map.txt")) {
        // After the grid line each non-empty line is a map row, even one that looks like a
        // keyword, so tileset and arrival lines must come before it.
        if (inGrid) {
            if (!line.empty()) grid.push_back(line);
            continue;
        }
        std::istringstream in(line);
        std::string key;
        if (!(in >> key)) continue;
        if (key == "tileset") {
            in >> tileset;
        } else if (key == "arrival") {
            int c, r;
            if (!(in >> c >> r)) throw DataError(where + ": arrival needs a column and a row");
            arrivals.emplace_back(c, r);
        } else if (key == "grid") {
            inGrid = true;
        } else {
            throw DataError(where + ": unknown map line " + line);
        }
    }
    // This also guards grid[0] below, which needs at least one row.
    if (tileset.empty() || grid.empty())
        throw DataError(where + ": map needs a tileset and a grid");
    const auto legend = ReadLegend(world / "tilesets" / (tileset + ".txt"), tileset);
    const int h = static_cast<int>(grid.size());
    const int w = static_cast<int>(grid[0].size());
    if (w < kMinWidth || h < kMinHeight)
        throw DataError(where + ": maps are at least 28 x 17 cells");
    // The cell loops index every row up to w, taken from the first row, so a shorter row would be
    // read past its end.
    for (const auto& row : grid)
        if (static_cast<int>(row.size()) != w)
            throw DataError(where + ": grid rows differ in length");

    const size_t planeCells = static_cast<size_t>(w) * h;
    std::vector<uint16_t> planes(planeCells * kPlanes, 0);
    // Planes follow one another, each row by row. On a 28 x 17 map a plane has 476 cells, so
    // passability at column 5, row 2 is at 17 * 476 + 2 * 28 + 5 = 8153.
    auto cell = [&](int plane, int col, int row) -> uint16_t& {
        return planes[plane * planeCells + static_cast<size_t>(row) * w + col];
    };
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
            auto it = legend.find(grid[r][c]);
            if (it == legend.end())
                throw DataError(where + ": symbol '" + std::string(1, grid[r][c]) +
                                "' not in the legend");
            cell(kPassPlane, c, r) = static_cast<uint16_t>(it->second.pass);
            for (const auto& layer : it->second.layers) {
                // A layer may land on another row, while passability stays with the symbol's own
                // cell. Rows run top to bottom, so a dy of -1 from row 5 overwrites what row 4 put
                // on that plane. Parts that fall off the top or bottom are dropped.
                const int rr = r + layer.dy;
                if (rr >= 0 && rr < h)
                    cell(layer.plane, c, rr) = static_cast<uint16_t>(layer.tile.code);
            }
        }
    // Only passability 1 counts as blocked here; 2 is refused on the border just like 0.
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c)
            if ((r == 0 || c == 0 || r == h - 1 || c == w - 1) && cell(kPassPlane, c, r) != 1)
                throw DataError(where + ": the border must be blocked, cell " + std::to_string(c) +
                                "," + std::to_string(r) + " is not");

    const auto actors = ReadActors(dir / "actors.txt");
    for (const auto& [id, a] : actors) {
        if (a.col < 0 || a.row < 0 || a.col >= w || a.row >= h)
            throw DataError(where + ": actor " + std::to_string(id) + " starts outside the map");
        uint16_t& start = cell(kStartPlane, a.col, a.row);
        if (start != 0) throw DataError(where + ": two actors start on one cell");
        // Zero marks a cell without an actor, so ids are stored one higher: actor 1 as 2, actor
        // 254 as 255.
        start = static_cast<uint16_t>(id + 1);
    }
    for (auto [c, r] : arrivals) {
        // The player stands on two cells side by side.
        for (int k = 0; k < 2; ++k)
            if (c + k >= w || r >= h || cell(kPassPlane, c + k, r) != 0 ||
                cell(kStartPlane, c + k, r) != 0)
                throw DataError(where + ": arrival cell " + std::to_string(c + k) + "," +
                                std::to_string(r) + " is not free");
    }

    AreaLayout layout;
    layout.area = area;
    layout.w = w;
    layout.h = h;
    // Copies the whole passability plane, row by row, so CheckPlacement sees the same cells that
    // go into the file.
    layout.pass.assign(planes.begin() + kPassPlane * planeCells,
                       planes.begin() + (kPassPlane + 1) * planeCells);
    layout.arrivals = arrivals;
    for (const auto& [id, a] : actors) layout.actors[id] = {a.col, a.row, a.page};
    CheckPlacement(layout, script);

    ByteBuffer map;
    map.PutU8(0, 'T'), map.PutU8(1, 'M'), map.PutU8(2, 'A'), map.PutU8(3, 'P');  // not read
    map.PutI32(8, w);
    map.PutI32(12, h);
    map.PutI32(16, 0);
    // Cell values start right after the header, two bytes each. A 28 x 17 map has 476 * 19 = 9044
    // of them, the last at byte 18106.
    for (size_t i = 0; i < planes.size(); ++i) map.PutI16(kMapHeaderBytes + 2 * i, planes[i]);

    const std::u16string scn = u"scn\\";
    const std::u16string d16 = Utf16(digits);
    std::vector<std::u16string> fileList;
    // The writes below pick names by position: entry 0 is the map and 1..8 the pages, so keep this
    // order. The shared formation file is listed last but not written here.
    fileList.push_back(scn + u"mp" + d16 + u"_00.dat");
    for (int p = 0; p < kPageCount; ++p)
        fileList.push_back(scn + u"pg" + d16 + u"_0" + char16_t(u'0' + p) + u".dat");
    fileList.push_back(kSharedFormationFile);

    // All eight pages hold the same record: page 0 is the one in force, and the last page
    // read gives the actor its facing. Record 0 (the player) stays zero: sheet 0, with its
    // shadow, walking, solid.
    ByteBuffer page(static_cast<size_t>(kActorCount) * kActorRecordBytes);
    for (int id = 1; id < kActorCount; ++id) {
        auto it = actors.find(id);
        // Each id without a line in actors.txt still gets a record, filled from kUnnamedPage.
        // Actor 3's fields start at byte 768, and only the first kPageFields bytes of a record are
        // set.
        const Page& p = it == actors.end() ? kUnnamedPage : it->second.page;
        for (int k = 0; k < kPageFields; ++k)
            page.PutU8(static_cast<size_t>(id) * kActorRecordBytes + k,
                       k == kFacing ? p[k] / 10 : p[k]);
    }

    WriteFile(DataPath(dataDir, scn + u"scn" + d16 + u"_0.txt"),
              FileListFile(fileList, where + " file list"));
    WriteFile(DataPath(dataDir, fileList[0]), map.Bytes());
    for (int p = 0; p < kPageCount; ++p)
        WriteFile(DataPath(dataDir, fileList[1 + p]), page.Bytes());
    // The same list is written and returned, so the caller's picture names match the area's
    // graphics file.
    const auto graphics = TilesetGraphicsRows(tileset);
    WriteFile(DataPath(dataDir, scn + u"scn" + d16 + u"_1.txt"),
              FileListFile(graphics, where + " graphics list"));
    return graphics;
}

}  // namespace datagen
