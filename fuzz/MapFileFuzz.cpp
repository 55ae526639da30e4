// Any bytes as a map file, read by the map reader over a map already held: a
// refused one shows the missing-file box and leaves the held map, an accepted
// one replaces it with a whole plane buffer of at least the drawn window and
// at most the largest map.
#include <cstdint>
#include <cstdlib>

#include "FuzzFiles.h"
#include "data/CLoadFile.h"
#include "data/MapSceneEntity.h"
#include "data/ScenarioFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzzfiles::Folder folder;
    // Never destroyed: its map planes are the program's to free, at shutdown.
    static MapSceneEntity* const world = new MapSceneEntity();
    MapPlanes& map = world->GetVariables().mapPlanes;
    world->FreeMapPlanes();
    map = {scenariofile::kMinMapColumns, scenariofile::kMinMapRows,
           new uint16_t[size_t{scenariofile::kMinMapColumns} * scenariofile::kMinMapRows *
                        scenariofile::kMapPlaneCount]()};
    const uint16_t* held = map.planes;
    const std::u16string path = folder.Write("map.dat", data, size);
    fuzzfiles::Messages messages;
    if (!CLoadFile(nullptr, world).ReadMapFile(path)) {
        if (map.planes != held || messages.Boxes() != 1) std::abort();
        return 0;
    }
    if (!messages.held.Messages().empty()) std::abort();
    if (map.width < scenariofile::kMinMapColumns || map.height < scenariofile::kMinMapRows ||
        map.width > scenariofile::kMaxMapColumns || map.height > scenariofile::kMaxMapRows)
        std::abort();
    const size_t values = static_cast<size_t>(map.width) * static_cast<size_t>(map.height) *
                          scenariofile::kMapPlaneCount;
    if (20 + 2 * values > size) std::abort();
    volatile uint16_t last = map.planes[values - 1];
    (void)last;
    return 0;
}
