#include "platform/AudioMemory.h"

#include <sys/mman.h>

#include <new>

namespace plat {

void SilentBytesFree::operator()(uint8_t* data) const {
    if (data) munmap(data, bytes);
}

SilentBytes MakeSilentBytes(size_t bytes) {
    if (bytes == 0) return SilentBytes(nullptr, SilentBytesFree{0});
    // Anonymous pages start as zero and are only given memory when written.
    void* data = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (data == MAP_FAILED) throw std::bad_alloc();
    return SilentBytes(static_cast<uint8_t*>(data), SilentBytesFree{bytes});
}

}  // namespace plat
