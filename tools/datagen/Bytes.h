// Little-endian byte building and file output for the data folder writers.
#pragma once
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace datagen {

// Every format error of the sources ends the run with this message.
struct DataError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class ByteBuffer {
  public:
    explicit ByteBuffer(size_t size = 0) : bytes_(size, 0) {}
    void PutU8(size_t at, int v) { Room(at, 1)[0] = static_cast<uint8_t>(v); }
    void PutI16(size_t at, int v);
    void PutI32(size_t at, int32_t v);
    void PutF32(size_t at, float v);
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

  private:
    uint8_t* Room(size_t at, size_t n);
    std::vector<uint8_t> bytes_;
};

// Writes the bytes, creating the parent folders; throws DataError on failure.
void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
// Program-form relative name ("grp\x.png") to a path under the data folder.
std::filesystem::path DataPath(const std::filesystem::path& dataDir, const std::u16string& name);

}  // namespace datagen
