// Any bytes as a map file: a refused one leaves nothing, an accepted one has
// a whole plane buffer of at least the drawn window and at most the largest map.
#include <cstdint>
#include <cstdlib>

#include "data/ScenarioFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MapPlanes map{0, 0, nullptr};
    if (!scenariofile::ParseMap(data, size, map)) {
        if (map.planes != nullptr) std::abort();
        return 0;
    }
    if (map.width < scenariofile::kMinMapColumns || map.height < scenariofile::kMinMapRows ||
        map.width > scenariofile::kMaxMapColumns || map.height > scenariofile::kMaxMapRows)
        std::abort();
    const size_t values = static_cast<size_t>(map.width) * static_cast<size_t>(map.height) *
                          scenariofile::kMapPlaneCount;
    if (20 + 2 * values > size) std::abort();
    volatile uint16_t last = map.planes[values - 1];
    (void)last;
    delete[] map.planes;
    return 0;
}
