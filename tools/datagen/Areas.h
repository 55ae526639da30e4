// Area (scenario) files: file list, map, eight actor pages, formations, graphics list.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "Script.h"

namespace datagen {

constexpr int kScenarioGraphicsRows = 24;  // graphics rows 160..183

// Every area's file list names this one formation file.
inline const std::u16string kSharedFormationFile = u"scn\\fm000_00.dat";

// Reads world/areas/<n>/, checks it against the script and writes the area's files under
// data/scn/. Returns the names of the pictures its graphics list uses.
std::vector<std::u16string> WriteArea(const std::filesystem::path& world, int area,
                                      const Script& script, const std::filesystem::path& dataDir);
// The formation file every area shares, from world/formations.txt.
std::vector<uint8_t> SharedFormationFile(const std::filesystem::path& world);
// The scenario graphics list of a tileset (the 24 rows 160..183).
std::vector<std::u16string> TilesetGraphicsRows(const std::string& tileset);

}  // namespace datagen
