/*
 * Builds binary records in little-endian order and writes finished byte vectors to disk. The Put
 * methods go through Room, which grows the buffer when a field lies beyond its end, so fields may
 * be written in any order and gaps stay zero.
 */
#include "Bytes.h"

#include <cstring>
#include <fstream>

namespace datagen {

uint8_t* ByteBuffer::Room(size_t at, size_t n) {
    // Growing may move the storage, so a returned pointer is good only until the next Put.
    if (bytes_.size() < at + n) bytes_.resize(at + n, 0);
    return bytes_.data() + at;
}

void ByteBuffer::PutI16(size_t at, int v) {
    uint8_t* p = Room(at, 2);
    auto u = static_cast<uint16_t>(v);
    p[0] = u & 0xFF;
    p[1] = u >> 8;
}

void ByteBuffer::PutI32(size_t at, int32_t v) {
    uint8_t* p = Room(at, 4);
    auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) p[i] = (u >> (8 * i)) & 0xFF;
}

void ByteBuffer::PutF32(size_t at, float v) {
    uint32_t u;
    std::memcpy(&u, &v, 4);
    PutI32(at, static_cast<int32_t>(u));
}

void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    // The code is not examined: a folder that could not be made shows up when the stream fails to
    // open.
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) throw DataError("cannot write " + path.string());
}

std::filesystem::path DataPath(const std::filesystem::path& dataDir, const std::u16string& name) {
    std::string rel;
    for (char16_t c : name) {
        if (c >= 0x80) throw DataError("file names are ASCII");
        rel += c == u'\\' ? '/' : static_cast<char>(c);
    }
    return dataDir / rel;
}

}  // namespace datagen
