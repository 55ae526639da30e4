#include "data/TextFileReader.h"

#include <algorithm>
#include <cstdio>

#include "data/ShowFileError.h"
#include "platform/Files.h"

namespace textfile {

bool Load(std::u16string_view path, size_t offset, std::vector<unsigned char>& bytes) {
    std::FILE* f = plat::OpenRead(path);
    if (!f) {
        ShowFileError(kFileNotFound, path);
        return false;
    }
    std::vector<unsigned char> all;
    unsigned char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) all.insert(all.end(), buf, buf + n);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return false;
    bytes.assign(all.begin() + static_cast<std::ptrdiff_t>(std::min(offset, all.size())),
                 all.end());
    return true;
}

}  // namespace textfile
