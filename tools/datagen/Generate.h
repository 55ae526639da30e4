// The steps of one generator run, one per group of data files.
#pragma once
#include <filesystem>
#include <set>
#include <string>

namespace datagen {

struct RunPaths {
    std::filesystem::path world;  // readable sources
    std::filesystem::path out;    // program folder (dir.txt, Game.ini)
    std::filesystem::path data;   // out / "data"
    std::filesystem::path font;   // VL Gothic file to copy
};

void WriteSettings(const RunPaths& p);
void WriteTexts(const RunPaths& p);
// Writes the three graphics lists and every area; adds every picture they name.
void WriteListsAndAreas(const RunPaths& p, std::set<std::u16string>& pictures);
void WritePictures(const RunPaths& p, const std::set<std::u16string>& pictures);
void WriteSounds(const RunPaths& p);
void CopyFont(const RunPaths& p);

}  // namespace datagen
