// Any bytes as one of the name tables or description tables (the first byte
// picks which): every name row's length lies inside its row and points at
// the row's line end, and no reader writes past its table.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "FuzzFiles.h"
#include "data/CLoadFile.h"
#include "data/MapSceneEntity.h"

namespace {

template <int W, int L>
void CheckNames(const NameTable<W, L>& table, int first, int last) {
    for (int r = 0; r < L; ++r) {
        const int n = table.lengths[r];
        if (r < first || r > last) {
            if (n != 0) std::abort();
            continue;
        }
        if (n < 0 || n > W - 2) std::abort();
        // A length of 0 is also that of a row the file ended in.
        if (n > 0 && (table.Row(r)[n] != u'\r' || table.Row(r)[n + 1] != u'\n')) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzzfiles::Folder folder;
    static const auto world = std::make_unique<MapSceneEntity>();
    if (size == 0) return 0;
    GameTables& t = world->GetTables();
    const std::u16string path = folder.Write("text.txt", data + 1, size - 1);
    CLoadFile files(nullptr, world.get());
    fuzzfiles::Messages messages;
    bool read = false;
    switch (data[0] % 8) {
        case 0:
            std::memset(&t.characterNames, 0, sizeof t.characterNames);
            read = files.ReadCharacterNames(path);
            CheckNames(t.characterNames, 0, 47);
            break;
        case 1:
            std::memset(&t.systemText, 0, sizeof t.systemText);
            read = files.ReadSystemText(path);
            CheckNames(t.systemText, 1, 119);
            break;
        case 2:
            std::memset(&t.itemNames, 0, sizeof t.itemNames);
            read = files.ReadItemNames(path);
            CheckNames(t.itemNames, 1, 303);
            break;
        case 3:
            std::memset(&t.magicNames, 0, sizeof t.magicNames);
            read = files.ReadMagicNames(path);
            CheckNames(t.magicNames, 1, 120);
            break;
        case 4:
            std::memset(&t.monsterNames, 0, sizeof t.monsterNames);
            read = files.ReadMonsterNames(path);
            CheckNames(t.monsterNames, 1, 351);
            break;
        case 5:
            read = files.ReadEventText(path);
            break;
        case 6:
            read = files.ReadItemDescriptions(path);
            break;
        default:
            read = files.ReadMagicDescriptions(path);
            break;
    }
    if (!read || !messages.held.Messages().empty()) std::abort();
    return 0;
}
