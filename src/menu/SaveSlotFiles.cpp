/*
 * Builds the path of each save slot's file and reads the files at start-up. MakeSaveSlotPath is
 * the single source of the path, so the existence check and the reading agree on the name.
 * ReadSaveSlotFiles needs files.system set, since the program folder comes from there.
 */
#include "menu/SaveSlotFiles.h"

#include "data/CLoadFile.h"
#include "data/WorldSizes.h"
#include "platform/Files.h"
#include "platform/WStr.h"

namespace {

constexpr char16_t kNamePrefix[] = u"save";
constexpr char16_t kNameSuffix[] = u".dat";
constexpr int kNameDigits = 4;

// "save0001.dat" for slot 0; the slot number has at most four digits.
std::u16string SaveSlotFileName(int slot) {
    std::u16string name(kNamePrefix);
    int number = slot + 1;
    char16_t digits[kNameDigits];
    // Digits are filled from the right with leading zeros: slot 9 is number 10 and gives 0010.
    for (int i = kNameDigits - 1; i >= 0; --i) {
        digits[i] = static_cast<char16_t>(u'0' + number % 10);
        number /= 10;
    }
    // The array has no terminating zero, so its length must be passed.
    name.append(digits, kNameDigits);
    name += kNameSuffix;
    return name;
}

}  // namespace

SaveSlotPath MakeSaveSlotPath(const System& sys, int slot) {
    SaveSlotPath path{};
    wstr::Copy(path.units, kPathUnits, wstr::View(sys.programFolder, kPathUnits));
    // No separator is added here between the folder and the file name.
    wstr::Append(path.units, kPathUnits, SaveSlotFileName(slot));
    return path;
}

bool SaveSlotFileExists(const System& sys, int slot) {
    const SaveSlotPath path = MakeSaveSlotPath(sys, slot);
    return plat::FileExists(wstr::View(path.units, kPathUnits));
}

int ReadSaveSlotFiles(CLoadFile& files) {
    int read = 0;
    for (int slot = 0; slot < kSaveSlots; ++slot) {
        const SaveSlotPath path = MakeSaveSlotPath(*files.system, slot);
        // The view points into path, which must therefore outlive its use.
        const std::u16string_view name = wstr::View(path.units, kPathUnits);
        if (!files.FileExists(name)) continue;
        if (files.ReadSaveFile(name, slot)) ++read;
    }
    return read;
}
