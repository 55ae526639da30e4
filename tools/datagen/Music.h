// Music tracks from the tune sources, and the sound effects.
#pragma once
#include <filesystem>

#include "Synth.h"

namespace datagen {

struct Track {
    Mix mix;
    int loopStart;   // sample frames
    int loopLength;  // sample frames; the loop ends at the end of the file
};

// A tune source: "tempo", "steps" and "voice" lines (see world/music/README.txt).
Track RenderTune(const std::filesystem::path& source);
// Half a second of silence, for track 0 and the rows no tune fills.
Track SilentTrack();
// Sound effect n (0..31), at most three seconds.
Mix RenderEffect(int n);

}  // namespace datagen
