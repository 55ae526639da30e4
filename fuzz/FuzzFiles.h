// What the file-reader fuzz targets share: the input written as a file of a
// folder of their own, and the messages of one read taken instead of shown.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/MessageBox.h"
#include "platform/WStr.h"

namespace fuzzfiles {

// A folder of this process in memory (/dev/shm, where a file per input costs
// a hundredth of one on disk) or else under the temporary folder; removed at exit.
class Folder {
  public:
    Folder() {
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        path_ = base / ("tavo-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path_);
    }
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // The folder in program form (UTF-16, backslashes), ending in a backslash.
    std::u16string ProgramPath() const {
        std::u16string s = wstr::FromUtf8(path_.string() + "/");
        for (char16_t& c : s)
            if (c == u'/') c = u'\\';
        return s;
    }
    // Writes the bytes as the named file (a relative name with slashes) and
    // gives its program path.
    std::u16string Write(const std::string& name, const uint8_t* data, size_t size) const {
        const std::filesystem::path file = path_ / name;
        std::filesystem::create_directories(file.parent_path());
        std::FILE* f = std::fopen(file.c_str(), "wb");
        if (!f) std::abort();
        if (size != 0 && std::fwrite(data, 1, size, f) != size) std::abort();
        std::fclose(f);
        std::u16string path = ProgramPath() + wstr::FromUtf8(name);
        for (char16_t& c : path)
            if (c == u'/') c = u'\\';
        return path;
    }

  private:
    std::filesystem::path path_;
};

// The boxes and error texts of everything done while it lives, kept.
struct Messages {
    plat::HeldMessages held;
    plat::HoldMessages hold{held};

    size_t Boxes() const {
        size_t n = 0;
        for (const auto& m : held.Messages()) n += m.box ? 1 : 0;
        return n;
    }
};

}  // namespace fuzzfiles
