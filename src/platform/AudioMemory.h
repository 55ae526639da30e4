// Memory for sound data that reads as silence (all zero) until written and
// takes room page by page as it is written: buffers made for every music
// track, of which few ever play, cost only what is played.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

namespace plat {

struct SilentBytesFree {
    size_t bytes = 0;
    void operator()(uint8_t* data) const;
};
using SilentBytes = std::unique_ptr<uint8_t[], SilentBytesFree>;

// Empty for 0 bytes; throws std::bad_alloc, as new does, when the memory
// cannot be had.
SilentBytes MakeSilentBytes(size_t bytes);

}  // namespace plat
