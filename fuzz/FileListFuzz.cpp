// Any bytes as one of the file-name lists (the first byte picks which): the
// reader fills only its rows, each a name of at most 16 units, and every name
// it gives makes a data-folder path that the file functions take.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "FuzzFiles.h"
#include "app/System.h"
#include "data/CLoadFile.h"
#include "data/DataPath.h"
#include "data/MapSceneEntity.h"
#include "platform/Files.h"

namespace {

struct ListKind {
    bool (CLoadFile::*read)(std::u16string_view);
    FileNameList SceneTables::*list;
    int first, last;
};

constexpr ListKind kKinds[] = {
    {&CLoadFile::ReadSoundList, &SceneTables::soundList, 0, kFileListRows - 1},
    {&CLoadFile::ReadScenarioFileList, &SceneTables::scenarioFileList, 0, kFileListRows - 1},
    {&CLoadFile::ReadGraphicsList, &SceneTables::graphicsList, 0, 159},
    {&CLoadFile::ReadScenarioGraphicsList, &SceneTables::graphicsList, 160, 183},
    {&CLoadFile::ReadSharedGraphicsList, &SceneTables::graphicsList, 184, 543},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzzfiles::Folder folder;
    static const auto world = std::make_unique<MapSceneEntity>();
    static const auto sys = [] {
        auto s = std::make_unique<System>();
        wstr::Copy(s->dataFolder, kPathUnits, folder.ProgramPath());
        return s;
    }();
    if (size == 0) return 0;
    const ListKind& kind = kKinds[data[0] % std::size(kKinds)];
    FileNameList& list = world->GetSceneTables().*kind.list;
    std::memset(&list, 0, sizeof list);
    const std::u16string path = folder.Write("list.txt", data + 1, size - 1);
    fuzzfiles::Messages messages;
    if (!(CLoadFile(sys.get(), world.get()).*kind.read)(path)) std::abort();
    if (!messages.held.Messages().empty()) std::abort();
    for (int r = 0; r < kFileListRows; ++r) {
        const bool inRange = r >= kind.first && r <= kind.last;
        for (int u = inRange ? kFileNameUnits : 0; u < kFileListRowUnits; ++u)
            if (list.rows[r][u] != 0) std::abort();
        if (!inRange) continue;
        DataPath p(*sys, wstr::View(list.rows[r], kFileNameUnits));
        if (!p.ok) std::abort();  // 16 units always fit after the folder
        plat::FileExists(p.View());
    }
    return 0;
}
