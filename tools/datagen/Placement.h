// The placement rules an area must keep so that the program's collision test and event
// script work on it: who stands where, what the player touches on arrival, and that every
// exit and person the story needs can be reached in every story state.
#pragma once
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "Script.h"

namespace datagen {

struct PlacedActor {
    int col, row;
    Page page;
};

struct AreaLayout {
    int area = 0;
    int w = 0, h = 0;
    std::vector<uint16_t> pass;  // plane 17, row by row
    std::map<int, PlacedActor> actors;
    std::vector<std::pair<int, int>> arrivals;

    int Pass(int col, int row) const {
        if (col < 0 || row < 0 || col >= w || row >= h) return 1;
        return pass[static_cast<size_t>(row) * w + col];
    }
};

// The new game puts the player on this cell of area 901, facing down.
inline constexpr int kNewGameArea = 901;
inline constexpr int kNewGameCol = 46;
inline constexpr int kNewGameRow = 57;

// Throws DataError with the broken rule and the actor or cell.
void CheckPlacement(const AreaLayout& a, const Script& s);

// Cells (column, row offsets) where a standing actor is run into and recorded by the
// collision test of a player facing `facing` (0, 10, ..., 70).
std::vector<std::pair<int, int>> RecordingCells(int facing);

}  // namespace datagen
