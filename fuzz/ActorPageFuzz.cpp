// Any bytes as an actor-page file, read into the zero-padded buffer the loader uses.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "data/ScenarioFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const int page = data[0] % kMapActorPageCount;
    std::vector<unsigned char> buffer(scenariofile::kPageReadBytes, 0);
    const size_t n = size - 1 < buffer.size() ? size - 1 : buffer.size();
    std::memcpy(buffer.data(), data + 1, n);
    static MapActor actors[kMapActorCount];
    scenariofile::FillActorPage(buffer.data(), page, actors);
    for (const MapActor& a : actors)
        if (a.pages[page].facing % 10 != 0 || a.pages[page].unused9[0] != 0) std::abort();
    return 0;
}
