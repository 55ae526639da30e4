// The raw byte reader and the release of the map planes.
#include <cstdio>

#include "data/CLoadFile.h"
#include "data/MapSceneEntity.h"
#include "data/ShowFileError.h"
#include "platform/Files.h"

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
