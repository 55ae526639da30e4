// Game.ini: 40 bytes, little-endian, no header.
#pragma once
#include <cstdint>

constexpr int kSettingsFileBytes = 40;

enum SettingsOffset {
    kIniStartScreenMode = 2,
    kIniVsync = 3,
    kIniTexelInset = 5,
    kIniDataDirRelative = 16,
    kIniInputDevice = 17,
    kIniTimerMode = 18,
    kIniFramePattern = 19,
    kIniFrameSkip = 20,
    kIniSound = 21,
    kIniTextStyle = 22,
    kIniAntialias = 23,
    kIniPadButtonMap = 24,
    kIniBgmVolume = 34,
    kIniSeVolume = 35,
};

constexpr int kVolumeStep = 500;  // one settings-screen step of the 0..10000 volume
constexpr int kVolumeMaxSteps = 20;
