/*
 * Decodes the whole loop file to UTF-16 once, in the constructor, and then hands the text out line
 * by line; ParseLoopValue takes a number from one such line. The read position only moves forward,
 * so a second pass needs a new reader.
 */
#include "audio/LoopFileReader.h"

#include "platform/WStr.h"

LoopFileReader::LoopFileReader(const std::vector<unsigned char>& bytes) {
    std::u16string raw;
    if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
        raw = wstr::FromUtf8(
            std::string_view(reinterpret_cast<const char*>(bytes.data()) + 3, bytes.size() - 3));
    } else {
        size_t i = bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE ? 2 : 0;
        // Units are stored low byte first, and an odd last byte is dropped: 5 bytes without a mark
        // give 2 units.
        for (; i + 1 < bytes.size(); i += 2) raw.push_back(char16_t(bytes[i] | bytes[i + 1] << 8));
    }
    text_.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == u'\r' && i + 1 < raw.size() && raw[i + 1] == u'\n') continue;
        text_.push_back(raw[i]);
    }
}

bool LoopFileReader::ReadLine(std::u16string& line) {
    if (at_ >= text_.size()) return false;
    line.clear();
    // The rest of a longer line comes with the next call: 100 characters and an LF arrive as 79,
    // then 21 and the LF.
    while (at_ < text_.size() && line.size() < kLineUnits - 1) {
        const char16_t c = text_[at_++];
        line.push_back(c);
        if (c == u'\n') break;
    }
    return true;
}

bool ParseLoopValue(std::u16string_view line, std::u16string_view key, uint32_t& value) {
    if (line.substr(0, key.size()) != key) return false;
    size_t i = key.size();
    auto isSpace = [](char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); };
    while (i < line.size() && isSpace(line[i])) ++i;
    bool negative = false;
    // A minus sign wraps the result, so "-1" gives 4294967295.
    if (i < line.size() && (line[i] == u'+' || line[i] == u'-')) negative = line[i++] == u'-';
    uint64_t v = 0;
    size_t digits = 0;
    for (; i < line.size() && line[i] >= u'0' && line[i] <= u'9'; ++i, ++digits) {
        v = v * 10 + (line[i] - u'0');
        // Tested after each digit, so the 64-bit value cannot overflow however many digits follow.
        if (v > UINT32_MAX) return false;
    }
    if (digits == 0) return false;
    // "%u" takes a sign and wraps a negative number.
    value = negative ? uint32_t(0) - uint32_t(v) : uint32_t(v);
    return true;
}
