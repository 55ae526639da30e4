// Test hook: TAVO_SAVE_FRAME="N:file.ppm[,M:other.ppm]" writes the Nth presented
// frame (from 1) as a binary PPM, so unattended runs can check the screen.
#pragma once
#include <cstdint>
#include <vector>

namespace plat {

// Called after every present with its number; true when this frame is wanted.
bool FrameDumpWanted(unsigned presentNumber);
// Writes rows of RGB from the top to the file named by the hook.
void WriteFrameDump(const std::vector<uint8_t>& rgb, int width, int height);

}  // namespace plat
