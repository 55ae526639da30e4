// Every window state, open counter, cursor and key-repeat counter of the
// screens outside battle; the battle menu keeps its own words in the same ints.
#pragma once
#include <cstddef>

// The screens outside battle keep their progress here as one block of 44 plain ints, reachable by
// field name or by number through Ints(). The windows and open counters come first, then the
// cursors, their key-repeat counters and the shop windows. The world holds a single MenuState and
// zeroes it whole in ClearMenuState() and on each play-through reset, so 0 has to be a valid
// starting value for every word.
constexpr int kMenuStateInts = 44;

struct MenuState {
    int messageWindow;       // 0
    int commandWindow;       // 1
    int memberWindow;        // 2
    int pageWindow;          // 3
    int targetWindow;        // 4
    int actionWindow;        // 5
    int discardWindow;       // 6
    int topOpen;             // 7
    int memberOpen;          // 8
    int pageOpen;            // 9
    int targetOpen;          // 10
    int actionOpen;          // 11
    int discardOpen;         // 12
    // Each cursor in ints 13..24 has its repeat counter 12 ints further on: rowCursor is 15 and
    // rowRepeat 27. The spare words keep that distance, so a field must not be added or dropped in
    // just one of the groups.
    int commandCursor;       // 13
    int memberCursor;        // 14
    int rowCursor;           // 15
    int targetCursor;        // 16
    int spare17;             // 17
    int spare18;             // 18
    int buySellCursor;       // 19
    int quantityCursor;      // 20
    int columnCursor;        // 21
    int targetColumn;        // 22
    int actionCursor;        // 23
    int discardCursor;       // 24
    int commandRepeat;       // 25
    int memberRepeat;        // 26
    int rowRepeat;           // 27
    int targetRepeat;        // 28
    int spare29;             // 29
    int spare30;             // 30
    int buySellRepeat;       // 31
    int quantityRepeat;      // 32
    int columnRepeat;        // 33
    int targetColumnRepeat;  // 34
    int actionRepeat;        // 35
    int discardRepeat;       // 36
    int spare37;             // 37
    int spare38;             // 38
    int shopMainWindow;      // 39
    int shopQuantityWindow;  // 40
    int shopConfirmWindow;   // 41
    int shopListWindow;      // 42
    int spare43;             // 43

    int* Ints() { return reinterpret_cast<int*>(this); }
    const int* Ints() const { return reinterpret_cast<const int*>(this); }
};
static_assert(sizeof(MenuState) == kMenuStateInts * 4);
// Pins the start of the repeat counters, because a swap of fields before them would leave the
// total size unchanged.
static_assert(offsetof(MenuState, commandRepeat) == 25 * 4);
static_assert(offsetof(MenuState, shopMainWindow) == 39 * 4);
