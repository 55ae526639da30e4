/*
 * Loads files of the data folder whole and takes values out of their bytes: little-endian
 * integers, and UTF-16 text to be split into lines or narrowed. A file that cannot be opened gives
 * no bytes and so empty text, and the integer readers take their offset as given, so callers check
 * sizes first.
 */
#include "tools/DataFolder.h"

#include <fstream>
#include <iterator>

namespace datafolder {

std::vector<uint8_t> ReadBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary | std::ios::ate);
    if (!in) return {};
    std::vector<uint8_t> bytes(static_cast<size_t>(in.tellg()));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

std::filesystem::path Resolve(const std::u16string& name) {
    std::string rel;
    for (char16_t c : name) rel += c == u'\\' ? '/' : static_cast<char>(c);
    return DataDir() / rel;
}

std::u16string ReadUtf16(const std::filesystem::path& p) {
    auto b = ReadBytes(p);
    std::u16string s;
    // Starts past the two bytes of the mark; an odd last byte is dropped.
    for (size_t i = 2; i + 1 < b.size(); i += 2) s += static_cast<char16_t>(b[i] | (b[i + 1] << 8));
    return s;
}

std::vector<std::u16string> SplitCrLf(const std::u16string& text) {
    std::vector<std::u16string> lines;
    size_t start = 0;
    for (size_t at; (at = text.find(u"\r\n", start)) != std::u16string::npos; start = at + 2)
        lines.push_back(text.substr(start, at - start));
    lines.push_back(text.substr(start));
    return lines;
}

int32_t I32(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<int32_t>(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
                                (static_cast<uint32_t>(b[at + 3]) << 24));
}

int I16(const std::vector<uint8_t>& b, size_t at) {
    // The cast restores the sign: FF FF gives -1, not 65535.
    return static_cast<int16_t>(b[at] | (b[at + 1] << 8));
}

std::string Narrow(const std::u16string& s) {
    std::string out;
    for (char16_t c : s) out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

}  // namespace datafolder
