// A written save file damaged the way a crafted one could be: character 0's
// weapon id is put just past the item table, so the file fails validation.
#pragma once
#include <fstream>
#include <string_view>

#include "platform/Files.h"

inline void PutWeaponPastTheItemTable(std::u16string_view saveFile) {
    constexpr std::streamoff kWeaponOfCharacter0 = 37;
    constexpr unsigned char kItem304[4] = {0x30, 0x01, 0, 0};
    std::fstream f(plat::NativePath(saveFile), std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(kWeaponOfCharacter0);
    f.write(reinterpret_cast<const char*>(kItem304), sizeof kItem304);
}
