// Name tables, description tables and file-name lists in the reader's formats.
#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace datagen {

struct NameTableFormat {
    int firstRow;  // the file's first line is this row
    int lastRow;   // last row the reader fills
    int rowWidth;  // units per row; a line holds rowWidth - 2 characters
};

// Rows by id from "id | text" source lines.
std::map<int, std::u16string> ReadNameSource(const std::filesystem::path& src);
std::vector<uint8_t> NameTableFile(const std::map<int, std::u16string>& rows,
                                   const NameTableFormat& format, const std::string& what);

constexpr int kRecordUnits = 800;
constexpr int kRecordLines = 6;

// Records from "@n" blocks of at most six lines; the record number is n + offset.
std::map<int, std::vector<std::u16string>> ReadRecordSource(const std::filesystem::path& src,
                                                            int offset);
// Byte-order mark, two skipped units, then six CR LF lines a record.
std::vector<uint8_t> DescriptionFile(const std::map<int, std::vector<std::u16string>>& records,
                                     int lastRecord, int maxLineChars, const std::string& what);

constexpr size_t kListNameChars = 16;
// Byte-order mark, then each name of exactly 16 characters with CR LF.
std::vector<uint8_t> FileListFile(const std::vector<std::u16string>& names,
                                  const std::string& what);

}  // namespace datagen
