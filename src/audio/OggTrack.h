// The 64 open Ogg music tracks, record t for track t.
#pragma once
#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <cstdio>

#include "app/System.h"

struct OggTrack {
    OggVorbis_File vorbisFile;
    vorbis_info* trackInfo;
    int currentSection;
    std::FILE* file;
    int bytesThisFill;
    int fillRequest;
    int lastRead;
    int loopHit;
    int64_t posInLoop;  // 64-bit: long tracks pass 2^31 bytes
    int64_t loopBase;
    uint8_t isOpen;
    int64_t totalFrames;  // the stream's length, for the loop range
};

extern OggTrack oggTracks[kMusicTrackCount];
