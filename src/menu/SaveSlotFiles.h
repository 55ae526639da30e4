// Save slot s (0..15) is "save0001.dat" .. "save0016.dat" in the program folder.
#pragma once
#include "app/System.h"

class CLoadFile;

struct SaveSlotPath {
    char16_t units[kPathUnits];
};

SaveSlotPath MakeSaveSlotPath(const System& sys, int slot);

// The slot's file exists when it can be opened for reading (closed at once);
// asked anew on every call.
bool SaveSlotFileExists(const System& sys, int slot);

// Start-up: every save file into its slot image. A missing or unopenable file
// is skipped, and so is one that fails validation (its image is left empty);
// the others are still read. Returns how many slots were read.
int ReadSaveSlotFiles(CLoadFile& files);
