// Any bytes as the base statistics, the item records and the magic records of
// a new game, one after the other at fixed offsets: stat0002.dat (its first
// 12,288 bytes), item0003.dat (77,888 bytes), magi0001.dat (the rest); a short
// input gives short files. The records are read, the new game's characters are
// made from them and their statistics derived again as after a continue.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "FuzzFiles.h"
#include "app/Game.h"
#include "app/System.h"
#include "data/CLoadFile.h"
#include "data/ItemMagicRecords.h"
#include "data/MapSceneEntity.h"

namespace {

constexpr size_t kStatBytes = 12288;
constexpr size_t kItemBytes = 64 + 304 * 256;

void WritePart(const fuzzfiles::Folder& folder, const char* name, const uint8_t* data, size_t size,
               size_t from, size_t count) {
    const size_t start = std::min(from, size);
    folder.Write(name, data + start, std::min(count, size - start));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzzfiles::Folder folder;
    static Game* const game = [] {
        Game* g = new Game();
        theGame = g;
        wstr::Copy(g->system->dataFolder, kPathUnits, folder.ProgramPath());
        return g;
    }();
    WritePart(folder, "sys/stat0002.dat", data, size, 0, kStatBytes);
    WritePart(folder, "sys/item0003.dat", data, size, kStatBytes, kItemBytes);
    WritePart(folder, "sys/magi0001.dat", data, size, kStatBytes + kItemBytes, size);

    MapSceneEntity& world = *game->mapScene;
    world.ResetForNewGame();
    // The experience table as the start-up builds it: level L at the sum of
    // the steps 2 i^2 below it.
    ExpTable& exp = world.GetTables().expTable;
    for (int l = 0; l < kExpTableSize; ++l) {
        exp.steps[l] = 2 * l * l;
        exp.thresholds[l] = l == 0 ? 0 : (l - 1) * l * (2 * l - 1) / 3;
    }
    fuzzfiles::Messages messages;
    CLoadFile files(game->system, game->mapScene);
    if (!LoadItemAndMagicRecords(files, *game->system, world.GetTables())) std::abort();
    if (!game->LoadBaseStats() || !game->RecalcCharacters()) std::abort();
    if (!messages.held.Messages().empty()) std::abort();
    return 0;
}
