// A WAVE file read as a music track or an effect: RIFF, WAVE, "fmt " and
// "data" chunks. dataChunk.size counts the bytes still to play.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

#include "app/System.h"
#include "platform/Audio.h"

constexpr int32_t kWaveOk = 0;
constexpr int32_t kWaveFail = static_cast<int32_t>(0x80004005);

struct ChunkInfo {
    uint32_t id = 0;
    uint32_t size = 0;
    uint32_t formType = 0;
    uint32_t dataOffset = 0;  // file offset of the chunk's data
};

class WaveTrack {
  public:
    WaveTrack() = default;
    ~WaveTrack();
    WaveTrack(const WaveTrack&) = delete;
    WaveTrack& operator=(const WaveTrack&) = delete;

    int32_t Open(std::u16string_view path);
    // Back to the first data byte; dataChunk.size becomes the whole data size.
    int32_t Rewind();
    // min(n, remaining) bytes of the data chunk; no looping.
    int32_t ReadBytes(uint32_t n, uint8_t* buffer, uint32_t* read);
    int32_t Seek(long offset);
    void Close();

    plat::WaveFormat Format() const;

    std::vector<uint8_t> format;  // 18 bytes plus the format's extra bytes
    std::FILE* hmmio = nullptr;
    ChunkInfo dataChunk;
    ChunkInfo riffChunk;
    uint32_t dataBytes = 0;  // the whole data chunk, for the loop range
};

extern WaveTrack waveTracks[kMusicTrackCount];
