/*
 * Converts between UTF-8 source text and UTF-16 units, and reads the line-based sources that the
 * table builders parse. ReadSourceLines delivers the lines, SplitFields cuts them into fields, and
 * ToInt or Utf16 converts a field. For output, AppendUnits fixes the byte order and Utf16Lines
 * builds on it. Bad input ends in a DataError.
 */
#include "Text.h"

#include <fstream>
#include <sstream>

#include "Bytes.h"

namespace datagen {

// Decodes sequences of one to three bytes, so a code point fits in a single char16_t and the
// string's size equals its character count. Lead bytes from 0xF0 up, and continuation bytes in the
// lead position, throw. E3 81 82 gives 3, then 0xC1, then U+3042.
std::u16string Utf16(std::string_view s) {
    std::u16string out;
    for (size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        uint32_t cp;
        int extra;
        if (b < 0x80) {
            cp = b;
            extra = 0;
        } else if ((b & 0xE0) == 0xC0) {
            cp = b & 0x1F;
            extra = 1;
        } else if ((b & 0xF0) == 0xE0) {
            cp = b & 0x0F;
            extra = 2;
        } else {
            throw DataError("unsupported UTF-8 in source: " + std::string(s));
        }
        // i + extra is the index of the last byte needed, so it has to lie below the size before
        // the loop reads it.
        if (extra > 0 && i + extra >= s.size())
            throw DataError("truncated UTF-8 in source: " + std::string(s));
        for (int k = 1; k <= extra; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out += static_cast<char16_t>(cp);
        i += 1 + extra;
    }
    return out;
}

// Encodes unit by unit and does not join surrogate pairs. U+3042 becomes E3 81 82.
std::string Utf8(std::u16string_view t) {
    std::string out;
    for (char16_t c : t) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

bool InRepertoire(char16_t c) {
    struct Range {
        char16_t first, last;
    };
    // Both ends of a range belong to it. Control characters such as tab lie below 0x0020 and fail,
    // and so do accented Latin letters such as U+00E9.
    static constexpr Range kRanges[] = {{0x0020, 0x007F}, {0x2160, 0x217F}, {0x25A0, 0x25FF},
                                        {0x3000, 0x30FF}, {0x31F0, 0x31FF}, {0x4E00, 0x9FFF},
                                        {0xFF00, 0xFFEF}};
    for (const Range& r : kRanges)
        if (c >= r.first && c <= r.last) return true;
    return false;
}

void CheckGlyphs(std::u16string_view text, const std::string& where) {
    for (char16_t c : text)
        if (!InRepertoire(c))
            throw DataError(where + ": character U+" + std::to_string(c) + " has no glyph");
}

// Writes the low byte first whatever the host's byte order: U+3042 becomes 42 30. No mark or
// terminator is added.
void AppendUnits(std::vector<uint8_t>& bytes, std::u16string_view text) {
    for (char16_t c : text) {
        bytes.push_back(static_cast<uint8_t>(c & 0xFF));
        bytes.push_back(static_cast<uint8_t>(c >> 8));
    }
}

// The last line gets its CR LF too, and an empty list gives just the two bytes of the mark.
std::vector<uint8_t> Utf16Lines(const std::vector<std::u16string>& lines) {
    std::vector<uint8_t> bytes;
    AppendUnits(bytes, u"\uFEFF");
    for (const auto& l : lines) {
        AppendUnits(bytes, l);
        AppendUnits(bytes, u"\r\n");
    }
    return bytes;
}

std::vector<std::string> ReadSourceLines(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataError("cannot read source " + path.string());
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        // Binary mode leaves the CR of a CR LF pair in the line, so it is removed here. Blank
        // lines are kept, since ReadRecordSource treats them as content.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] == '#') continue;
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> SplitFields(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream ss(line);
    std::string f;
    while (std::getline(ss, f, '|')) {
        size_t a = f.find_first_not_of(' ');
        size_t b = f.find_last_not_of(' ');
        // A field of blanks alone becomes an empty string and still holds its place, so later
        // columns do not shift. Tabs are not trimmed.
        fields.push_back(a == std::string::npos ? "" : f.substr(a, b - a + 1));
    }
    // getline reports nothing after a final '|', so the empty last field is added by hand: "a|b|"
    // gives three fields.
    if (!line.empty() && line.back() == '|') fields.emplace_back();
    return fields;
}

int ToInt(const std::string& field, const std::string& where) {
    try {
        size_t used = 0;
        // Base 0 lets the prefix choose the base: 0x10 is 16 and 010 is 8. The test of used
        // rejects trailing text such as "12x", which stoi would accept as 12. Its own exceptions
        // for bad or too large numbers are turned into DataError by the same handler.
        int v = std::stoi(field, &used, 0);
        if (used != field.size()) throw std::invalid_argument(field);
        return v;
    } catch (const std::exception&) {
        throw DataError(where + ": not a number: '" + field + "'");
    }
}

}  // namespace datagen
