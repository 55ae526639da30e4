// Save slot s (0..15) is "save0001.dat" .. "save0016.dat" in the program folder.
#pragma once
#include "app/System.h"

struct SaveSlotPath {
    char16_t units[kPathUnits];
};

SaveSlotPath MakeSaveSlotPath(const System& sys, int slot);

// The slot's file exists when it can be opened for reading (closed at once);
// asked anew on every call.
bool SaveSlotFileExists(const System& sys, int slot);
