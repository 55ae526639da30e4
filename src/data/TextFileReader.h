// Unit-by-unit reading of the data folder's UTF-16LE text files.
#pragma once
#include <cstddef>
#include <string_view>
#include <vector>

namespace textfile {

// The whole file after a fixed byte offset. Missing file: the missing-file box
// and false; a read error: false; in both cases nothing was read.
bool Load(std::u16string_view path, size_t offset, std::vector<unsigned char>& bytes);

// Little-endian units of a loaded file; a unit cut short by the end of the file
// is not delivered.
class UnitStream {
  public:
    explicit UnitStream(const std::vector<unsigned char>& b) : bytes(b) {}
    bool Next(char16_t& unit) {
        if (pos + 2 > bytes.size()) return false;
        unit = static_cast<char16_t>(bytes[pos] | (bytes[pos + 1] << 8));
        pos += 2;
        return true;
    }
    bool AtEnd() const { return pos + 2 > bytes.size(); }

  private:
    const std::vector<unsigned char>& bytes;
    size_t pos = 0;
};

}  // namespace textfile
