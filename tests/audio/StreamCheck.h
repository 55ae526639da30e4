// Splits streamed music into the runs of the track it plays: each run is a
// stretch [from, to) of the track's one-pass decode.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

struct Run {
    int64_t from, to;
};

inline bool SameFrame(const int16_t* a, const int16_t* b) {
    return std::memcmp(a, b, 4) == 0;
}

// Follows the track frame by frame; a frame that doesn't continue the run must
// start a new run at loopStart. Returns no runs when the stream leaves the track.
inline std::vector<Run> RunsOf(const std::vector<int16_t>& stream, const std::vector<int16_t>& ref,
                               int64_t firstFrom, int64_t loopStart) {
    std::vector<Run> runs{{firstFrom, firstFrom}};
    const int64_t total = int64_t(ref.size() / 2);
    int64_t s = firstFrom;
    for (size_t i = 0; i < stream.size() / 2; ++i) {
        const int16_t* f = &stream[2 * i];
        if (s < total && SameFrame(f, &ref[2 * s])) {
            runs.back().to = ++s;
            continue;
        }
        s = loopStart;
        if (s >= total || !SameFrame(f, &ref[2 * s])) return {};
        runs.push_back({s, ++s});
    }
    return runs;
}
