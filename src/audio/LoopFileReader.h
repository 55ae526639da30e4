// Reads a loop file the way a text-mode Unicode stream gives it: a byte-order
// mark picks UTF-16LE or UTF-8 (UTF-16LE without one), CR LF becomes LF, and
// each line read takes at most 79 characters.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class LoopFileReader {
  public:
    static constexpr size_t kLineUnits = 80;  // line buffer, terminator included

    explicit LoopFileReader(const std::vector<unsigned char>& bytes);
    // Next line (the LF kept); false at the end with nothing read.
    bool ReadLine(std::u16string& line);

  private:
    std::u16string text_;
    size_t at_ = 0;
};

// Parses "<key>%u" at the start of the line. False when the key does not
// match, no digits follow, or the number does not fit in 32 bits.
bool ParseLoopValue(std::u16string_view line, std::u16string_view key, uint32_t& value);
