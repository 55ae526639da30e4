// Written save files damaged the way a crafted one could be: each field put
// just outside what the save check takes, so the file fails validation.
#pragma once
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string_view>
#include <vector>

#include "platform/Files.h"

namespace badsave {

struct Field {
    const char* what;
    size_t at;  // file offset
    uint32_t value;
    bool byte;  // one byte, else a little-endian 32-bit value
};

constexpr size_t kCharacter44 = 608 * 44;

// One bad field per entry; character fields are character 44's unless named.
inline const std::vector<Field>& Fields() {
    static const std::vector<Field> fields = {
        {"party byte", 30715 + 2, 48, true},
        {"entry count", 30699, 304, false},
        {"negative entry count", 30699, static_cast<uint32_t>(-1), false},
        {"item id", 29184 + 4 * 7, 304, false},
        {"negative item id", 29184, static_cast<uint32_t>(-1), false},
        {"weapon", kCharacter44 + 37, 304, false},
        {"armour", kCharacter44 + 41 + 12, static_cast<uint32_t>(-3), false},
        {"learned magic id", kCharacter44 + 70 + 4 * 100, 121, false},
        {"learned count", kCharacter44 + 66, 121, false},
        {"learn cursor", kCharacter44 + 58, 121, false},
        {"learned base", kCharacter44 + 62, static_cast<uint32_t>(-1), false},
        {"level of character 3", 608 * 3, 100, true},
        // Pools lie between 0 and the largest HP, 4 x growth 255 x level 99.
        {"negative HP", kCharacter44 + 9, static_cast<uint32_t>(-1), false},
        {"HP far below 0 of character 0", 9, 0x80000002, false},
        {"HP past the largest", kCharacter44 + 9, 100981, false},
        {"negative EN", kCharacter44 + 13, static_cast<uint32_t>(-5), false},
        {"MP past the largest", kCharacter44 + 17, 0x7FFFFFFF, false},
        // The flags take 0 and 1 only.
        {"back row 2", kCharacter44 + 57, 2, true},
        {"back row 200", kCharacter44 + 57, 200, true},
        {"poison status", kCharacter44 + 30, 2, true},
        {"knocked-out status of character 0", 30 + 6, 255, true},
        {"absent flag of character 40", 30720 + 40, 2, true},
        {"absent flag of character 0", 30720, 255, true},
        // The cell is multiplied by 48 when applied: past the largest map it is refused.
        {"column past the largest map", 30707, 4096, false},
        {"negative column", 30707, static_cast<uint32_t>(-1), false},
        {"row past the largest map", 30711, 4096, false},
        {"overflowing row", 30711, 0x7FFFFFFF, false},
    };
    return fields;
}

inline void Put(std::vector<unsigned char>& file, const Field& f) {
    if (f.byte) {
        file[f.at] = static_cast<unsigned char>(f.value);
        return;
    }
    for (int i = 0; i < 4; ++i) file[f.at + i] = static_cast<unsigned char>(f.value >> (8 * i));
}

}  // namespace badsave

// Character 0's weapon id put just past the item table, in a file on disk.
inline void PutWeaponPastTheItemTable(std::u16string_view saveFile) {
    constexpr std::streamoff kWeaponOfCharacter0 = 37;
    constexpr unsigned char kItem304[4] = {0x30, 0x01, 0, 0};
    std::fstream f(plat::NativePath(saveFile), std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(kWeaponOfCharacter0);
    f.write(reinterpret_cast<const char*>(kItem304), sizeof kItem304);
}
