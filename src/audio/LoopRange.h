// The loop a track really plays, from the loop points of its loop file.
#pragma once
#include <cstdint>

struct LoopRange {
    int64_t start;   // frames
    int64_t length;  // frames
    int64_t EndBytes() const;
};

// A loop end past the track's end is pulled back to it; a start outside the
// track, a length of zero or less, or a missing value loops the whole track.
LoopRange EffectiveLoop(int loopStart, int loopLength, int64_t totalFrames);
