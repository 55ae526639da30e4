// The actor test's grids, one per step direction, written in the notation of
// the design tables and turned into bit sets when compiling. A grid cell
// names the states of the other actor that block (a state code letter) and
// which of those also make it the recorded actor (the mark after the letter).
#include "field/ActorStepGrids.h"

#include <cstdint>
#include <string_view>

#include "data/MapActor.h"
#include "data/WorldSizes.h"
#include "field/ActorSteps.h"

namespace {

// One bit per state of the other actor: its WalkDirection (8 = standing)
// and whether it lies between two columns and between two rows.
using StateSet = uint64_t;
constexpr int kPositions = 4;
static_assert(kWalkDirectionCount * kPositions <= 64);

constexpr int StateBit(int direction, bool betweenColumns, bool betweenRows) {
    return direction * kPositions + (betweenColumns ? 2 : 0) + (betweenRows ? 1 : 0);
}

enum Where {
    kAnywhere,
    kLevelWithRow,     // mapY a multiple of 48
    kLevelWithColumn,  // mapX a multiple of 48
    kBetweenRows,
    kBetweenColumns,
    kBetweenBoth,
};

constexpr bool Holds(Where where, bool betweenColumns, bool betweenRows) {
    switch (where) {
        case kAnywhere:
            return true;
        case kLevelWithRow:
            return !betweenRows;
        case kLevelWithColumn:
            return !betweenColumns;
        case kBetweenRows:
            return betweenRows;
        case kBetweenColumns:
            return betweenColumns;
        case kBetweenBoth:
            return betweenColumns && betweenRows;
    }
    return false;
}

// Sets of moving directions, one bit per WalkDirection.
constexpr uint16_t kUp = 1 << kWalkUp;
constexpr uint16_t kDown = 1 << kWalkDown;
constexpr uint16_t kLeft = 1 << kWalkLeft;
constexpr uint16_t kUpLeft = 1 << kWalkUpLeft;
constexpr uint16_t kDownLeft = 1 << kWalkDownLeft;
constexpr uint16_t kRight = 1 << kWalkRight;
constexpr uint16_t kUpRight = 1 << kWalkUpRight;
constexpr uint16_t kDownRight = 1 << kWalkDownRight;
constexpr uint16_t kAnyWay = (1 << kWalkDirectionCount) - 1;  // standing too
constexpr uint16_t kDiagonals = kUpLeft | kUpRight | kDownLeft | kDownRight;

struct Clause {
    uint16_t directions;
    Where where;
};

// A state code: the other actor blocks when any of its clauses holds.
struct StateCode {
    char letter;
    Clause clauses[2];
};

constexpr StateCode kStateCodes[] = {
    {'A', {{kAnyWay, kAnywhere}}},
    {'B', {{kUp, kAnywhere}}},
    {'C', {{kUp | kUpLeft, kAnywhere}}},
    {'D', {{kAnyWay, kBetweenBoth}}},
    {'E', {{kRight | kUpRight, kAnywhere}}},
    {'F', {{kRight | kDownRight, kAnywhere}}},
    {'a', {{kDownLeft | kDownRight, kAnywhere}}},
    {'b', {{kUpLeft | kUpRight, kAnywhere}}},
    {'c', {{kUp, kBetweenRows}, {kDown | kDiagonals, kAnywhere}}},
    {'d', {{kUpLeft | kDownLeft, kBetweenBoth}, {kUpRight | kDownRight, kAnywhere}}},
    {'e', {{kDown | kUpRight | kDownRight, kLevelWithRow}, {kAnyWay, kBetweenRows}}},
    {'f', {{kUpLeft | kDown | kDownLeft, kLevelWithRow}, {kAnyWay, kBetweenRows}}},
    {'g', {{kUpLeft | kDownLeft, kAnywhere}}},
    {'h', {{kLeft | kDownLeft, kAnywhere}}},
    {'i', {{kLeft | kUpLeft, kAnywhere}}},
    {'j', {{kRight | kDownRight, kLevelWithColumn}, {kAnyWay, kBetweenColumns}}},
    {'k', {{kRight | kUpRight, kLevelWithColumn}, {kAnyWay, kBetweenColumns}}},
    {'l', {{kDownLeft, kAnywhere}}},
    {'m', {{kRight, kLevelWithColumn}, {kAnyWay, kBetweenColumns}}},
    {'n', {{kLeft, kAnywhere}}},
    {'o', {{kUpRight, kAnywhere}}},
    {'p', {{kUpLeft, kAnywhere}}},
    {'q', {{kDown | kDownLeft | kDownRight, kAnywhere}}},
    {'r', {{kUpLeft | kUpRight, kLevelWithRow}, {kAnyWay, kBetweenRows}}},
    {'s', {{kDownRight, kAnywhere}, {kAnyWay, kBetweenBoth}}},
    {'t', {{kDown | kDownRight, kLevelWithRow}, {kAnyWay, kBetweenRows}}},
    {'u', {{kDown, kLevelWithRow}, {kAnyWay, kBetweenRows}}},
    {'v', {{kDown | kDownLeft, kLevelWithRow}, {kAnyWay, kBetweenRows}}},
    {'w', {{kDownRight, kAnywhere}}},
    {'x', {{kLeft, kLevelWithColumn}, {kAnyWay, kBetweenColumns}}},
    {'y', {{kRight, kAnywhere}}},
    {'z', {{kUp | kUpRight, kAnywhere}}},
};

// A grid: its first row and column offset from the checking actor's cell
// and its rows from the top, cells left to right. "." is an empty cell; a
// mark after the code says when a blocking actor is also recorded: "*"
// always, "/X" while between two columns, "/Y" while between two rows, "/Z"
// while between both; no mark, never.
struct GridText {
    int firstRow;
    int firstColumn;
    const char* rows[3];
};

// By WalkDirection.
constexpr GridText kGridTexts[8] = {
    {-2, -2, {"s/Z t/Y u/Y v/Y l", "m/X A* A* A* n", "o . . . p"}},              // up
    {0, -2, {"w . . . l", "x/X A* A* A* y", "o z B C p"}},                       // down
    {-1, -3, {". q a a a a a", "m/X A* . . . . .", "D* r/Y b b b b b"}},         // left
    {-2, -3, {"d/Z e/Y c/Y c/Y f/Y g", "j/X A* A* A* A* h", "k/X A* . . . i"}},  // up-left
    {0, -3, {"j/X A* . . . h", "k/X A* A* A* A* i", "d/Z e/Y c/Y c/Y f/Y g"}},   // down-left
    {-1, -2, {"a a a a q a", ". . . . A* n", "b b b b r/Y b"}},                  // right
    {-2, -2, {"d/Z e/Y c/Y c/Y f/Y g", "j/X A* A* A* A* h", "E . . . A* i"}},    // up-right
    {0, -2, {"F . . . A* h", "k/X A* A* A* A* i", "d/Z e/Y c/Y c/Y f/Y g"}},     // down-right
};

constexpr StateSet States(uint16_t directions, Where where) {
    StateSet set = 0;
    for (int d = 0; d < kWalkDirectionCount; ++d) {
        if (!(directions & (1 << d))) continue;
        for (int p = 0; p < kPositions; ++p) {
            const bool columns = p & 2, rows = p & 1;
            if (Holds(where, columns, rows)) set |= StateSet{1} << StateBit(d, columns, rows);
        }
    }
    return set;
}

constexpr StateSet CodeStates(char letter) {
    for (const StateCode& code : kStateCodes) {
        if (code.letter != letter) continue;
        StateSet set = 0;
        for (const Clause& c : code.clauses) set |= States(c.directions, c.where);
        return set;
    }
    throw "unknown state code";
}

constexpr Where RecordMark(char mark) {
    switch (mark) {
        case 'X':
            return kBetweenColumns;
        case 'Y':
            return kBetweenRows;
        case 'Z':
            return kBetweenBoth;
    }
    throw "unknown record mark";
}

struct CellMasks {
    StateSet blocks = 0;
    StateSet records = 0;
};

constexpr CellMasks ParseCell(std::string_view cell) {
    CellMasks m;
    if (cell == ".") return m;
    m.blocks = CodeStates(cell[0]);
    if (cell.size() == 2 && cell[1] == '*')
        m.records = m.blocks;
    else if (cell.size() == 3 && cell[1] == '/')
        m.records = m.blocks & States(kAnyWay, RecordMark(cell[2]));
    else if (cell.size() != 1)
        throw "bad grid cell";
    return m;
}

constexpr int kMaxColumns = 7;

struct Grid {
    int firstRow = 0;
    int firstColumn = 0;
    int columns = 0;
    CellMasks cells[3][kMaxColumns] = {};
};

constexpr Grid ParseGrid(const GridText& text) {
    Grid g;
    g.firstRow = text.firstRow;
    g.firstColumn = text.firstColumn;
    for (int r = 0; r < 3; ++r) {
        std::string_view row = text.rows[r];
        int column = 0;
        while (!row.empty()) {
            const size_t end = row.find(' ');
            if (column == kMaxColumns) throw "grid row too long";
            g.cells[r][column++] = ParseCell(row.substr(0, end));
            row = end == std::string_view::npos ? std::string_view{} : row.substr(end + 1);
        }
        if (r == 0) g.columns = column;
        if (column != g.columns) throw "grid rows of different lengths";
    }
    return g;
}

struct Grids {
    Grid byDirection[8];
};

constexpr Grids ParseGrids() {
    Grids all;
    for (int d = 0; d < 8; ++d) all.byDirection[d] = ParseGrid(kGridTexts[d]);
    return all;
}

constexpr Grids kGrids = ParseGrids();

}  // namespace

GridVerdict ActorGridVerdict(int testDirection, int rowOffset, int columnOffset,
                             const MapActor& other) {
    if (testDirection < 0 || testDirection >= 8) return {};
    const Grid& g = kGrids.byDirection[testDirection];
    const int r = rowOffset - g.firstRow;
    const int c = columnOffset - g.firstColumn;
    if (r < 0 || r >= 3 || c < 0 || c >= g.columns) return {};
    const CellMasks& cell = g.cells[r][c];
    const StateSet state =
        StateSet{1} << StateBit(WalkDirectionOf(other.dirX, other.dirY),
                                other.mapX % kCellPixels != 0, other.mapY % kCellPixels != 0);
    return {(cell.blocks & state) != 0, (cell.records & state) != 0};
}
