// dir.txt and the first Game.ini.
#include "Bytes.h"
#include "Generate.h"
#include "Text.h"

namespace datagen {

namespace {
// Game.ini offsets.
constexpr int kIniBytes = 40;
constexpr int kReserved1 = 1, kVsync = 3, kReserved4 = 4, kTexelInset = 5, kReserved13 = 13;
constexpr int kDataRelative = 16, kInputDevice = 17, kFramePattern = 19, kSound = 21;
constexpr int kTextStyle = 22, kAntialias = 23, kPadMap = 24, kBgmVolume = 34, kSeVolume = 35;
// Volumes are steps of 500 out of 10000; 12 is a comfortable level.
constexpr int kStartVolume = 12;
constexpr float kDefaultTexelInset = 1e-6f;
}  // namespace

void WriteSettings(const RunPaths& p) {
    std::vector<uint8_t> dir;
    AppendUnits(dir, u"\uFEFFdata\\");
    WriteFile(p.out / "dir.txt", dir);

    // The program rewrites Game.ini with the player's settings; never overwrite them.
    if (std::filesystem::exists(p.out / "Game.ini")) return;
    ByteBuffer ini(kIniBytes);
    ini.PutU8(kReserved1, 1);
    ini.PutU8(kVsync, 1);
    ini.PutU8(kReserved4, 1);
    ini.PutF32(kTexelInset, kDefaultTexelInset);
    ini.PutU8(kReserved13, 1);
    ini.PutU8(kDataRelative, 1);
    ini.PutU8(kInputDevice, 1);
    ini.PutU8(kFramePattern, 1);
    ini.PutU8(kSound, 1);
    ini.PutU8(kTextStyle, 1);
    ini.PutU8(kAntialias, 1);
    // Pad buttons A, B, X, Y for confirm, cancel, menu and the fourth button.
    for (int k = 0; k < 4; ++k) ini.PutU8(kPadMap + k, k);
    ini.PutU8(kBgmVolume, kStartVolume);
    ini.PutU8(kSeVolume, kStartVolume);
    WriteFile(p.out / "Game.ini", ini.Bytes());
}

}  // namespace datagen
