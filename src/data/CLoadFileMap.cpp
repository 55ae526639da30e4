// The map file, the raw byte reader and the release of the map planes.
#include <cstdio>
#include <vector>

#include "data/CLoadFile.h"
#include "data/MapSceneEntity.h"
#include "data/ScenarioFiles.h"
#include "data/ShowFileError.h"
#include "platform/Files.h"

bool CLoadFile::ReadMapFile(std::u16string_view path) {
    std::vector<unsigned char> bytes;
    MapPlanes loaded{};
    // A map the field can't draw or walk is no map: refused as if missing.
    if (!plat::ReadWhole(path, bytes) ||
        !scenariofile::ParseMap(bytes.data(), bytes.size(), loaded)) {
        ShowFileError(kFileNotFound, path);
        return false;
    }
    mapScene->FreeMapPlanes();
    mapScene->GetVariables().mapPlanes = loaded;
    return true;
}

bool CLoadFile::ReadFileBytes(std::u16string_view path, void* buffer, size_t count) {
    std::FILE* f = plat::OpenRead(path);
    if (!f) {
        ShowFileError(kFileNotFound, path);
        return false;
    }
    std::fread(buffer, 1, count, f);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    return !failed;
}

bool CLoadFile::FreeMap() {
    mapScene->FreeMapPlanes();
    return true;
}
