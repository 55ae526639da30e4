// Any bytes as a formation file: every enemy slot names a monster of the
// table or none.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "data/ScenarioFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static auto vars = std::make_unique<GameVariables>();
    std::vector<unsigned char> buffer(scenariofile::kFormationReadBytes, 0);
    std::memcpy(buffer.data(), data, size < buffer.size() ? size : buffer.size());
    scenariofile::FillFormations(buffer.data(), *vars);
    for (const auto& formation : vars->EncounterFormation)
        for (int entry : formation)
            if (entry < 0 || entry > kMonsterCount) std::abort();
    return 0;
}
