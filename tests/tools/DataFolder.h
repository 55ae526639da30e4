// Readers for the generated sample data folder, written from the file formats alone.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/ProgramForm.h"

namespace datafolder {

inline std::filesystem::path BuildDir() {
    return TAVO_BUILD_DIR;
}
inline std::filesystem::path DataDir() {
    return BuildDir() / "data";
}

// A name of the data folder ("grp/x.png" or "grp\\x.png") in the program's path form.
inline std::u16string ProgramPath(const std::u16string& name) {
    return ProgramForm(DataDir() / name);
}

std::vector<uint8_t> ReadBytes(const std::filesystem::path& p);
// Program-form name ("grp\x.png") to its file under the data folder.
std::filesystem::path Resolve(const std::u16string& name);
// UTF-16LE units after the byte-order mark.
std::u16string ReadUtf16(const std::filesystem::path& p);
// Lines of a UTF-16 file split at CR LF (the text after the last CR LF is returned as the
// last element, empty for a file that ends with CR LF).
std::vector<std::u16string> SplitCrLf(const std::u16string& text);
int32_t I32(const std::vector<uint8_t>& b, size_t at);
int I16(const std::vector<uint8_t>& b, size_t at);
std::string Narrow(const std::u16string& s);

}  // namespace datafolder
