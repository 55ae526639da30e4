// Ogg Vorbis files from stereo float samples at 44,100 Hz (libvorbisenc).
#pragma once
#include <cstdint>
#include <vector>

#include "Synth.h"

namespace datagen {

std::vector<uint8_t> EncodeOgg(const Mix& mix, float quality);

}  // namespace datagen
