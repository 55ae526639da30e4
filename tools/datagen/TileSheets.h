// Map tile sheets: each tileset is eight sheets (texture slots 160..167) of named 16x16 tiles.
#pragma once
#include <array>
#include <string>

namespace datagen {

constexpr int kTileSheetsPerSet = 8;

struct TileRef {
    int sheet;  // 0..7: texture slot 160 + sheet
    int code;   // column + 256 x row of the sheet cell; never 0
};

// The eight program-form image names of a tileset ("town", "field", "dungeon").
std::array<std::u16string, kTileSheetsPerSet> TilesetSheets(const std::string& tileset);
// Throws DataError for an unknown tileset or tile.
TileRef FindTile(const std::string& tileset, const std::string& tile);
// The sheet that the tile plane draws from (slot 160 + the result).
int PlaneSheet(int plane);

}  // namespace datagen
