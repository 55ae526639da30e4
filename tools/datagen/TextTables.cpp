/*
 * Parses name and record sources into maps keyed by number, and serialises such maps as UTF-16
 * files in which the line position stands for the number. Missing numbers therefore become blank
 * lines, and both serialisers depend on std::map handing out keys in ascending order. Lengths and
 * glyphs of names and records are checked while the output is built, before the bytes are
 * returned.
 */
#include "TextTables.h"

#include "Bytes.h"
#include "Text.h"

namespace datagen {

std::map<int, std::u16string> ReadNameSource(const std::filesystem::path& src) {
    std::map<int, std::u16string> rows;
    for (const std::string& line : ReadSourceLines(src)) {
        if (line.empty()) continue;
        auto f = SplitFields(line);
        // Two fields are the minimum; further columns are accepted and ignored.
        if (f.size() < 2) throw DataError(src.string() + ": expected 'id | text': " + line);
        int id = ToInt(f[0], src.string());
        if (!rows.emplace(id, Utf16(f[1])).second)
            throw DataError(src.string() + ": row " + f[0] + " given twice");
    }
    return rows;
}

// Rows absent from the map become empty lines, and nothing is written after the highest row
// present. An empty map yields the byte-order mark alone.
std::vector<uint8_t> NameTableFile(const std::map<int, std::u16string>& rows,
                                   const NameTableFormat& format, const std::string& what) {
    std::vector<std::u16string> lines;
    for (const auto& [id, text] : rows) {
        std::string where = what + " row " + std::to_string(id);
        if (id < format.firstRow || id > format.lastRow)
            throw DataError(where + ": outside the table");
        if (static_cast<int>(text.size()) > format.rowWidth - 2)
            throw DataError(where + ": longer than " + std::to_string(format.rowWidth - 2));
        CheckGlyphs(text, where);
        lines.resize(id - format.firstRow + 1);
        lines[id - format.firstRow] = text;
    }
    return Utf16Lines(lines);
}

std::map<int, std::vector<std::u16string>> ReadRecordSource(const std::filesystem::path& src,
                                                            int offset) {
    std::map<int, std::vector<std::u16string>> records;
    // Points into the map's current entry. Later insertions do not move std::map nodes, so the
    // pointer stays valid.
    std::vector<std::u16string>* current = nullptr;
    for (const std::string& line : ReadSourceLines(src)) {
        if (!line.empty() && line[0] == '@') {
            // With offset 1, "@5" opens record 6.
            int n = ToInt(line.substr(1), src.string()) + offset;
            auto [it, fresh] = records.emplace(n, std::vector<std::u16string>{});
            if (!fresh) throw DataError(src.string() + ": record " + line + " given twice");
            current = &it->second;
            continue;
        }
        if (current == nullptr) {
            // Blank lines before the first block are harmless; after it they are stored, so that a
            // gap inside a record survives.
            if (line.empty()) continue;
            throw DataError(src.string() + ": text before the first '@' record");
        }
        current->push_back(Utf16(line));
    }
    // Blank lines that only separate blocks are not part of a record.
    for (auto& [n, lines] : records)
        while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return records;
}

// A record is found by counting lines, so shorter ones are padded to six and skipped numbers are
// written as six empty lines. Output stops after the highest record present.
std::vector<uint8_t> DescriptionFile(const std::map<int, std::vector<std::u16string>>& records,
                                     int lastRecord, int maxLineChars, const std::string& what) {
    std::vector<uint8_t> bytes;
    AppendUnits(bytes, u"\uFEFF\r\n");  // the mark and the two units the reader skips
    int next = 0;
    for (const auto& [n, lines] : records) {
        std::string where = what + " record " + std::to_string(n);
        if (n < 0 || n > lastRecord) throw DataError(where + ": outside the table");
        if (lines.size() > static_cast<size_t>(kRecordLines))
            throw DataError(where + ": more than six lines");
        // next is the first record not yet written. For records 1 and 4 the loop fills in 0 first,
        // then 2 and 3.
        for (; next < n; ++next)
            for (int l = 0; l < kRecordLines; ++l) AppendUnits(bytes, u"\r\n");
        size_t units = 0;
        for (int l = 0; l < kRecordLines; ++l) {
            std::u16string text = l < static_cast<int>(lines.size()) ? lines[l] : u"";
            if (static_cast<int>(text.size()) > maxLineChars)
                throw DataError(where + ": a line longer than " + std::to_string(maxLineChars));
            CheckGlyphs(text, where);
            AppendUnits(bytes, text);
            AppendUnits(bytes, u"\r\n");
            // The CR LF counts as two units, so six lines of 44 characters come to 6 * 46 = 276.
            units += text.size() + 2;
        }
        if (units > static_cast<size_t>(kRecordUnits)) throw DataError(where + ": over 800 units");
        next = n + 1;
    }
    return bytes;
}

// Names must have exactly 16 characters, and the line number in the message counts from 0. There
// is no glyph check here, unlike in the other two writers.
std::vector<uint8_t> FileListFile(const std::vector<std::u16string>& names,
                                  const std::string& what) {
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i].size() != kListNameChars)
            throw DataError(what + " line " + std::to_string(i) + " '" + Utf8(names[i]) +
                            "' is not 16 characters");
    return Utf16Lines(names);
}

}  // namespace datagen
