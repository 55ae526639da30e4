// Everything that is neither world state nor battle state: settings, screen
// metrics, input words, run-time flags, sound and music words and the folders.
// Groups keep their field order; other code reaches groups 2..4 through the
// accessors.
#pragma once
#include <atomic>
#include <cstdint>

constexpr int kPathUnits = 520;        // every path buffer
constexpr int kDirSettingUnits = 160;  // dir.txt text as read
constexpr int kMusicTrackCount = 64;
constexpr int kSettingsBytesKept = 24;  // Game.ini bytes 0..23 held in System
constexpr int kOptionValueCount = 11;
constexpr int kPadButtonMapBytes = 10;
constexpr int kKeyStateCount = 256;

// Game.ini bytes 0..23, with bytes 5..8 and 9..12 as floats.
#pragma pack(push, 1)
struct SettingsBytes {
    uint8_t b0, b1, startScreenMode, vsync, b4;
    float texelInset;
    float reservedFloat;
    uint8_t b13, b14, b15, dataDirRelative, inputDevice, timerMode, framePattern, frameSkip, sound,
        textStyle, antialias;
};
#pragma pack(pop)
static_assert(sizeof(SettingsBytes) == kSettingsBytesKept);

// Group 2.
struct ScreenMetrics {
    int screenWidth;
    int screenHeight;
    int viewWidth;
    int viewHeight;
    int framePattern;  // FramePattern 0..2
    int timerMode;     // TimerMode 0..3
    int fullScreen;    // 0 or all ones
    int vsyncOn;
    int optionValues[kOptionValueCount];  // OptionValues
    int* optionValuesPtr;
    int deviceLost;
    int screenToggleRequest;
};

// Group 3.
struct InputWords {
    int directions;  // 1 up, 2 down, 4 left, 8 right
    int directionLatch;
    int buttons;  // 1 confirm, 2 cancel, 4 menu, ...
    int buttonLatch;
    int inputDevice;
    int configuredInputDevice;
    uint8_t padButtonMap[kPadButtonMapBytes];  // PadButtonMap
    uint8_t* padButtonMapPtr;
};

// Group 4. The words the music thread reads are atomics (same meaning as ints).
struct RuntimeState {
    uint8_t keyState[kKeyStateCount];  // KeyStateTable
    float texelInset;
    int fontStyle;
    int fontQuality;
    std::atomic<int> appActive;
    int frameSkip;
    uint32_t playFramesLow;
    uint32_t playFramesHigh;
    int audioFailed;
    std::atomic<int> soundMode;  // SoundMode (audio/SoundConstants.h)
    std::atomic<int> currentBgm;
    int savedBgm;
    int previousBgm;
    int bgmRestart;
    int bgmVolume;  // 0..10000
    int seVolume;   // 0..10000
    int bgmFadeCounter;
    int bgmFadeOut;
    int bgmFadeIn;
    int dataDirRelative;
    std::atomic<int> streamStop;
    std::atomic<int> loopStart[kMusicTrackCount];
    std::atomic<int> loopLength[kMusicTrackCount];
};

class System {
  public:
    System();
    virtual ~System() = default;
    System(const System&) = delete;
    System& operator=(const System&) = delete;

    ScreenMetrics& GetScreenMetrics() { return metrics; }
    InputWords& GetInputWords() { return input; }
    RuntimeState& GetRuntime() { return runtime; }

    // Group 1.
    SettingsBytes settingsBytes;
    char16_t dirSetting[kDirSettingUnits];
    // Groups 2..4.
    ScreenMetrics metrics;
    InputWords input;
    RuntimeState runtime;
    // Group 5.
    char16_t programFolder[kPathUnits];
    char16_t dirText[kPathUnits];
    char16_t dataFolder[kPathUnits];
};
