#include "menu/SaveSlotFiles.h"

#include <cstdio>

#include "platform/Files.h"
#include "platform/WStr.h"

namespace {

constexpr int kNameUnits = 32;

}  // namespace

SaveSlotPath MakeSaveSlotPath(const System& sys, int slot) {
    SaveSlotPath path{};
    char name[kNameUnits];
    std::snprintf(name, sizeof name, "save%04d.dat", slot + 1);
    wstr::Copy(path.units, kPathUnits, wstr::View(sys.programFolder, kPathUnits));
    wstr::Append(path.units, kPathUnits, wstr::FromUtf8(name));
    return path;
}

bool SaveSlotFileExists(const System& sys, int slot) {
    const SaveSlotPath path = MakeSaveSlotPath(sys, slot);
    std::FILE* f = plat::OpenRead(wstr::View(path.units, kPathUnits));
    if (!f) return false;
    std::fclose(f);
    return true;
}
