// Game.ini and dir.txt.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/System.h"
#include "audio/SoundConstants.h"
#include "data/CLoadFile.h"
#include "data/SettingsRecord.h"
#include "platform/Files.h"
#include "platform/WStr.h"

namespace {
constexpr int kDirReadBytes = 160;  // 80 UTF-16 units after the byte-order mark
constexpr char16_t kByteOrderMark = 0xFEFF;
}  // namespace

// Loads the settings, brings them into range and spreads them over the metrics, input and runtime
// state. A missing file is no failure: the values already in memory go through the same steps, so
// the volumes must still be in steps, not yet scaled, on entry.
bool CLoadFile::ReadSettingsFile(std::u16string_view path) {
    System& s = *system;
    ScreenMetrics& m = s.metrics;
    InputWords& in = s.input;
    RuntimeState& r = s.runtime;

    if (std::FILE* f = plat::OpenRead(path)) {
        uint8_t rec[kSettingsFileBytes] = {};
        size_t got = std::fread(rec, 1, sizeof rec, f);
        (void)got;  // a short file leaves the rest 0
        std::fclose(f);
        // These raw bytes are also the base that WriteSettingsFile starts from.
        std::memcpy(&s.settingsBytes, rec, kSettingsBytesKept);
        std::memcpy(in.padButtonMap, rec + kIniPadButtonMap, kPadButtonMapBytes);
        // Volumes beyond the settings screen's range would over-drive the output.
        r.bgmVolume = std::min<int>(rec[kIniBgmVolume], kVolumeMaxSteps);
        r.seVolume = std::min<int>(rec[kIniSeVolume], kVolumeMaxSteps);
    }

    const SettingsBytes& b = s.settingsBytes;
    // Full screen is only requested here; the flag itself, and so option 0 below, starts at 0.
    if (b.startScreenMode == 1) m.screenToggleRequest = 1;
    m.fullScreen = 0;
    m.vsyncOn = b.vsync != 0 ? 1 : 0;
    r.dataDirRelative = b.dataDirRelative != 0 ? 1 : 0;
    in.configuredInputDevice = b.inputDevice == 1 ? 1 : 0;
    // An out-of-range mode falls back to 0 instead of the nearest limit: 3 is kept, 4 becomes 0.
    m.timerMode = b.timerMode <= 3 ? b.timerMode : 0;
    m.framePattern = b.framePattern <= 2 ? b.framePattern : 0;
    r.frameSkip = b.frameSkip != 0 ? 1 : 0;
    r.soundMode = (b.sound == 1 || b.sound == 2) ? kSoundOgg : kSoundOff;
    r.fontStyle = 1;
    r.fontQuality = b.antialias != 0 ? 1 : 0;

    // Options 4 and 5 must be taken before the volumes are scaled below, as they hold steps.
    m.optionValues[0] = m.fullScreen;
    m.optionValues[1] = m.vsyncOn;
    m.optionValues[2] = m.timerMode;
    m.optionValues[3] = r.frameSkip;
    m.optionValues[4] = r.bgmVolume;
    m.optionValues[5] = r.seVolume;
    for (int i = 0; i < 4; ++i) m.optionValues[6 + i] = in.padButtonMap[i];

    // From steps to output volume; WriteSettingsFile divides by the same factor, so step 3 is
    // written back as 3.
    r.bgmVolume *= kVolumeStep;
    r.seVolume *= kVolumeStep;
    r.texelInset = b.texelInset;
    return true;
}

// On failure both dirSetting and dirText keep their former content.
bool CLoadFile::ReadDirFile(std::u16string_view path) {
    std::FILE* f = plat::OpenRead(path);
    if (!f) return false;
    char16_t text[kDirSettingUnits] = {};
    // Skips the byte-order mark without checking it; WriteDirFile puts one back.
    bool ok = std::fseek(f, 2, SEEK_SET) == 0;
    if (ok) {
        size_t got = std::fread(text, 1, kDirReadBytes, f);
        // An empty file is accepted and gives an empty text; only a read error with nothing read
        // fails.
        ok = got > 0 || !std::ferror(f);
    }
    std::fclose(f);
    if (!ok) return false;

    // dirSetting keeps the text as read (it is written back unchanged); the folder
    // itself ignores a trailing line break.
    wstr::Copy(system->dirSetting, kDirSettingUnits, wstr::View(text, kDirSettingUnits));
    std::u16string_view folder = wstr::View(text, kDirSettingUnits);
    while (!folder.empty() && (folder.back() == u'\r' || folder.back() == u'\n'))
        folder.remove_suffix(1);
    wstr::Copy(system->dirText, kPathUnits, folder);
    return true;
}

// Starts from the bytes kept at load and overwrites those below, so settings not listed here, such
// as framePattern and sound, go out as settingsBytes holds them.
bool CLoadFile::WriteSettingsFile(std::u16string_view path) {
    const System& s = *system;
    uint8_t rec[kSettingsFileBytes] = {};
    std::memcpy(rec, &s.settingsBytes, kSettingsBytesKept);
    rec[kIniVsync] = static_cast<uint8_t>(s.metrics.vsyncOn);
    rec[kIniTimerMode] = static_cast<uint8_t>(s.metrics.timerMode);
    rec[kIniFrameSkip] = static_cast<uint8_t>(s.runtime.frameSkip);
    rec[kIniTextStyle] = static_cast<uint8_t>(s.runtime.fontStyle);
    std::memcpy(rec + kIniPadButtonMap, s.input.padButtonMap, kPadButtonMapBytes);
    rec[kIniBgmVolume] = static_cast<uint8_t>(s.runtime.bgmVolume / kVolumeStep);
    rec[kIniSeVolume] = static_cast<uint8_t>(s.runtime.seVolume / kVolumeStep);
    return plat::WriteReplace(path, rec, sizeof rec);
}

// Writes dirSetting rather than dirText, so a trailing line break read from the file is kept.
bool CLoadFile::WriteDirFile(std::u16string_view path) {
    std::u16string_view text = wstr::View(system->dirSetting, kDirSettingUnits);
    std::vector<char16_t> out;
    out.push_back(kByteOrderMark);
    out.insert(out.end(), text.begin(), text.end());
    return plat::WriteReplace(path, out.data(), out.size() * sizeof(char16_t));
}
