// A fresh folder under the system's temporary folder, removed afterwards.
#pragma once
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/ProgramForm.h"

class TempDir {
  public:
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "tavo-XXXXXX").string();
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        // mkdtemp writes the generated name over the six X's, so it needs a writable buffer that
        // ends in a zero.
        buf.push_back(0);
        path_ = ::mkdtemp(buf.data());
    }
    ~TempDir() {
        // With an error code remove_all reports a failure there, so the destructor does not throw.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would hold the same path, and the first of the two to go would remove the folder
    // under the other.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    // Program form of a file in the folder: UTF-16 with backslashes.
    std::u16string ProgramPath(const std::string& name = "") const {
        return ProgramForm(path_ / name);
    }

    void Write(const std::string& name, const std::vector<unsigned char>& bytes) const {
        // The name may hold subfolders: for "a/b.txt" the folder "a" is made first, as ofstream
        // makes none.
        std::filesystem::create_directories((path_ / name).parent_path());
        std::ofstream f(path_ / name, std::ios::binary);
        f.write(reinterpret_cast<const char*>(bytes.data()),
                static_cast<std::streamsize>(bytes.size()));
    }
    std::vector<unsigned char> Read(const std::string& name) const {
        std::ifstream f(path_ / name, std::ios::binary);
        return std::vector<unsigned char>(std::istreambuf_iterator<char>(f), {});
    }

  private:
    std::filesystem::path path_;
};

// UTF-16LE bytes, optionally with a byte-order mark.
inline std::vector<unsigned char> Utf16Bytes(std::u16string_view text, bool bom = true) {
    std::vector<unsigned char> out;
    if (bom) out = {0xFF, 0xFE};
    for (char16_t c : text) {
        // Low byte first: U+0041 becomes 41 00, and the mark U+FEFF is FF FE.
        out.push_back(static_cast<unsigned char>(c & 0xFF));
        out.push_back(static_cast<unsigned char>(c >> 8));
    }
    return out;
}
