// Numbers of the sound engine: effect and track counts, the music format and
// the stream halves.
#pragma once
#include <cstdint>

#include "app/System.h"
#include "platform/Audio.h"

// Sound modes. The settings turn sound on as mode 2; mode 1 remains for the
// WAVE files.
constexpr int kSoundOff = 0;
constexpr int kSoundWave = 1;  // WAVE effects and tracks
constexpr int kSoundOgg = 2;   // Ogg Vorbis effects and tracks

constexpr int kSeCount = 32;
constexpr int kHalfBytes = 32768;  // one StreamHalf
constexpr int kFrameBytes = 4;     // 16-bit stereo
constexpr int kHalfFrames = kHalfBytes / kFrameBytes;
constexpr int kStreamBufferHalves = 3;  // room per track; halves 0 and 1 are used
constexpr int kHalvesQueued = 2;
constexpr int kMusicRate = 44100;
constexpr int kMusicChannels = 2;
constexpr int kMusicBits = 16;
constexpr int kMusicBytesPerSecond = kMusicRate * kFrameBytes;  // 176,400
constexpr int kSeOggBufferBytes = 3 * kMusicBytesPerSecond;     // 529,200
constexpr int kSeWaveBufferSeconds = 3;
constexpr float kVolumeScale = 0.0001f;  // 0..10000 -> 0.0..1.0
constexpr uint32_t kStreamCycleMs = 100;

// Stored for a loop value that is missing or does not fit in 32 bits: the
// track then loops whole.
constexpr int kLoopUnset = -1;

// PCM, 2 channels, 44,100 Hz, 16 bits: the format of Ogg effects and music.
inline plat::WaveFormat MusicFormat() {
    plat::WaveFormat f;
    f.formatTag = plat::kWaveFormatPcm;
    f.channels = kMusicChannels;
    f.samplesPerSec = kMusicRate;
    f.avgBytesPerSec = kMusicBytesPerSecond;
    f.blockAlign = kFrameBytes;
    f.bitsPerSample = kMusicBits;
    return f;
}

// Sound is on: mode 1 or 2 and the engine exists.
inline bool SoundIsOn(const System& sys) {
    const int mode = sys.runtime.soundMode;
    return (mode == kSoundWave || mode == kSoundOgg) && sys.runtime.audioFailed == 0;
}
