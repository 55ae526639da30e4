/*
 * Fits a track's loop points to its real length in frames and gives the loop's end in bytes.
 */
#include "audio/LoopRange.h"

#include "audio/SoundConstants.h"

int64_t LoopRange::EndBytes() const {
    return (start + length) * kFrameBytes;
}

LoopRange EffectiveLoop(int loopStart, int loopLength, int64_t totalFrames) {
    if (totalFrames < 0) totalFrames = 0;
    // Widened first, so that start + length cannot overflow an int.
    const int64_t start = loopStart;
    const int64_t length = loopLength;
    if (start < 0 || length <= 0 || start >= totalFrames) return {0, totalFrames};
    // With 1000 frames, start 900 and length 200 become 900 and 100.
    if (start + length > totalFrames) return {start, totalFrames - start};
    return {start, length};
}
