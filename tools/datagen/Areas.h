// Area (scenario) files: file list, map, eight actor pages, formations, graphics list.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace datagen {

constexpr int kScenarioGraphicsRows = 24;  // graphics rows 160..183

// Reads world/areas/<n>/ and writes the area's files under data/scn/. Returns the names of
// the pictures its graphics list uses.
std::vector<std::u16string> WriteArea(const std::filesystem::path& world, int area,
                                      const std::filesystem::path& dataDir);
// The scenario graphics list of a tileset (the 24 rows 160..183).
std::vector<std::u16string> TilesetGraphicsRows(const std::string& tileset);

}  // namespace datagen
