/*
 * Gives the settings, metrics, input and run-time groups their start values. Plain groups are
 * zeroed as bytes and then receive their non-zero defaults, so the clearing must come first.
 */
#include "app/System.h"

#include <cstring>

#include "platform/WStr.h"

namespace {
constexpr float kDefaultTexelInset = 1e-6f;
}

System::System() {
    std::memset(&settingsBytes, 0, sizeof settingsBytes);
    std::memset(dirSetting, 0, sizeof dirSetting);
    std::memset(&metrics, 0, sizeof metrics);
    std::memset(&input, 0, sizeof input);
    // Only the key table is cleared as bytes here: RuntimeState also holds atomics, so its other
    // fields are assigned one by one below. A field added there needs its own line.
    std::memset(runtime.keyState, 0, sizeof runtime.keyState);
    std::memset(programFolder, 0, sizeof programFolder);
    std::memset(dirText, 0, sizeof dirText);
    std::memset(dataFolder, 0, sizeof dataFolder);

    // Default settings bytes: 1, 3, 4, 13, 16, 17, 19, 21, 22, 23 are 1; 5..8 the float 1e-6.
    settingsBytes.b1 = 1;
    settingsBytes.vsync = 1;
    settingsBytes.b4 = 1;
    settingsBytes.texelInset = kDefaultTexelInset;
    settingsBytes.reservedFloat = 0.0f;
    settingsBytes.b13 = 1;
    settingsBytes.dataDirRelative = 1;
    settingsBytes.inputDevice = 1;
    settingsBytes.framePattern = 1;
    settingsBytes.sound = 1;
    settingsBytes.textStyle = 1;
    settingsBytes.antialias = 1;
    wstr::Copy(dirSetting, kDirSettingUnits, u"data\\");

    metrics.screenWidth = 1280;
    metrics.screenHeight = 720;
    metrics.viewWidth = 1248;
    metrics.viewHeight = 720;
    // These pointers aim into this same object, so a bytewise copy of a System would still point
    // at the old one's arrays.
    metrics.optionValuesPtr = metrics.optionValues;
    input.padButtonMapPtr = input.padButtonMap;

    RuntimeState& r = runtime;
    r.texelInset = kDefaultTexelInset;
    r.fontStyle = 0;
    r.fontQuality = 0;
    // Starts active, so scenes run and draw even before a first activation event arrives.
    r.appActive = 1;
    r.frameSkip = 0;
    r.playFramesLow = 0;
    r.playFramesHigh = 0;
    r.audioFailed = 0;
    r.soundMode = 0;
    r.currentBgm = 0;
    r.savedBgm = 0;
    r.previousBgm = 0;
    r.bgmRestart = 1;
    r.bgmVolume = 0;
    r.seVolume = 0;
    r.bgmFadeCounter = 0;
    r.bgmFadeOut = 0;
    r.bgmFadeIn = 0;
    r.dataDirRelative = 0;
    r.streamStop = 0;
    for (int i = 0; i < kMusicTrackCount; ++i) {
        r.loopStart[i] = 0;
        r.loopLength[i] = 0;
    }
}
