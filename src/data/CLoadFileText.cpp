// Readers of the name tables, description tables and file-name lists.
#include <vector>

#include "data/CLoadFile.h"
#include "data/MapSceneEntity.h"
#include "data/TextFileReader.h"

namespace {

constexpr char16_t kCr = 13;
constexpr char16_t kLf = 10;
constexpr size_t kNameListOffset = 2;     // after the order mark
constexpr size_t kDescriptionOffset = 6;  // order mark and two units
constexpr int kDescriptionLines = 6;

// Rows first..last of a name table, one line per row. A line keeps at most W-2
// characters and its CR LF, so a longer line can't push later lines down.
template <int W, int L>
bool ReadNames(std::u16string_view path, NameTable<W, L>& table, int first, int last) {
    std::vector<unsigned char> bytes;
    if (!textfile::Load(path, kNameListOffset, bytes)) return false;
    textfile::UnitStream in(bytes);
    constexpr int kMaxChars = W - 2;
    for (int r = first; r <= last; ++r) {
        char16_t* row = table.Row(r);
        int n = 0;  // units of the line so far, its CR included
        bool prevCr = false;
        char16_t c;
        for (;;) {
            if (!in.Next(c)) return true;  // later rows keep what they held
            if (c == kLf && prevCr) {
                int chars = n - 1;
                if (chars > kMaxChars) chars = kMaxChars;
                row[chars] = kCr;
                row[chars + 1] = kLf;
                table.lengths[r] = chars;
                break;
            }
            if (n <= kMaxChars) row[n] = c;
            prevCr = c == kCr;
            ++n;
        }
    }
    return true;
}

// Records first..last of six CR LF lines each. A record longer than 800 units
// keeps its first 800 and the file is skipped to its sixth line end.
template <int N>
bool ReadDescriptions(std::u16string_view path, DescriptionTable<N>& table, int first, int last) {
    std::vector<unsigned char> bytes;
    if (!textfile::Load(path, kDescriptionOffset, bytes)) return false;
    textfile::UnitStream in(bytes);
    bool skipped = false;  // the record before was cut at 800 units
    for (int r = first; r <= last; ++r) {
        char16_t* rec = table.records[r];
        // The unit before unit 0 is unit 799 of the record before.
        bool prevCr = r > first && !skipped && table.records[r - 1][kTextUnits - 1] == kCr;
        int lineEnds = 0;
        int i = 0;
        char16_t c;
        while (lineEnds < kDescriptionLines) {
            if (!in.Next(c)) return true;
            if (i < kTextUnits) rec[i] = c;
            ++i;
            if (c == kLf && prevCr) ++lineEnds;
            prevCr = c == kCr;
        }
        skipped = i > kTextUnits;
    }
    return true;
}

// Rows first..last of a file-name list, one line per row: the name in units
// 0..15, cut at 16 or ended by zero units. Units 18..35 are never written.
bool ReadFileList(std::u16string_view path, FileNameList& list, int first, int last) {
    constexpr int kWrittenUnits = kFileNameUnits + 2;
    std::vector<unsigned char> bytes;
    if (!textfile::Load(path, kNameListOffset, bytes)) return false;
    textfile::UnitStream in(bytes);
    for (int r = first; r <= last && !in.AtEnd(); ++r) {
        char16_t line[kWrittenUnits] = {};
        int n = 0;
        bool prevCr = false;
        char16_t c;
        while (in.Next(c)) {
            if (c == kLf && prevCr) {
                --n;  // drop the CR
                break;
            }
            if (n < kWrittenUnits) line[n] = c;
            ++n;
            prevCr = c == kCr;
        }
        for (int u = 0; u < kWrittenUnits; ++u)
            list.rows[r][u] = u < n && u < kFileNameUnits ? line[u] : 0;
    }
    return true;
}

constexpr int kCharacterNameRows = 47;
constexpr int kSystemTextRows = 119;
constexpr int kItemNameRows = 303;
constexpr int kMagicNameRows = 120;
constexpr int kMonsterNameRows = 351;
constexpr int kGraphicsBaseLast = 159;
constexpr int kGraphicsScenarioFirst = 160;
constexpr int kGraphicsScenarioLast = 183;
constexpr int kGraphicsSharedFirst = 184;
constexpr int kGraphicsSharedLast = 543;

}  // namespace

bool CLoadFile::ReadCharacterNames(std::u16string_view path) {
    return ReadNames(path, mapScene->GetTables().characterNames, 0, kCharacterNameRows);
}

bool CLoadFile::ReadSystemText(std::u16string_view path) {
    return ReadNames(path, mapScene->GetTables().systemText, 1, kSystemTextRows);
}

bool CLoadFile::ReadItemNames(std::u16string_view path) {
    return ReadNames(path, mapScene->GetTables().itemNames, 1, kItemNameRows);
}

bool CLoadFile::ReadMagicNames(std::u16string_view path) {
    return ReadNames(path, mapScene->GetTables().magicNames, 1, kMagicNameRows);
}

bool CLoadFile::ReadMonsterNames(std::u16string_view path) {
    return ReadNames(path, mapScene->GetTables().monsterNames, 1, kMonsterNameRows);
}

bool CLoadFile::ReadEventText(std::u16string_view path) {
    return ReadDescriptions(path, mapScene->GetTables().eventText, 0, kEventTextRecords - 1);
}

bool CLoadFile::ReadItemDescriptions(std::u16string_view path) {
    return ReadDescriptions(path, mapScene->GetTables().itemDescriptions, 0,
                            kItemDescriptionRecords - 1);
}

bool CLoadFile::ReadMagicDescriptions(std::u16string_view path) {
    return ReadDescriptions(path, mapScene->GetTables().magicDescriptions, 0,
                            kMagicDescriptionRecords - 1);
}

bool CLoadFile::ReadSoundList(std::u16string_view path) {
    return ReadSoundListInto(path, mapScene->GetSceneTables().soundList);
}

bool CLoadFile::ReadSoundListInto(std::u16string_view path, FileNameList& list) {
    return ReadFileList(path, list, 0, kFileListRows - 1);
}

bool CLoadFile::ReadScenarioFileList(std::u16string_view path) {
    return ReadFileList(path, mapScene->GetSceneTables().scenarioFileList, 0, kFileListRows - 1);
}

bool CLoadFile::ReadGraphicsList(std::u16string_view path) {
    return ReadGraphicsListInto(path, mapScene->GetSceneTables().graphicsList);
}

bool CLoadFile::ReadGraphicsListInto(std::u16string_view path, FileNameList& list) {
    return ReadFileList(path, list, 0, kGraphicsBaseLast);
}

bool CLoadFile::ReadScenarioGraphicsList(std::u16string_view path) {
    return ReadScenarioGraphicsListInto(path, mapScene->GetSceneTables().graphicsList);
}

bool CLoadFile::ReadScenarioGraphicsListInto(std::u16string_view path, FileNameList& list) {
    return ReadFileList(path, list, kGraphicsScenarioFirst, kGraphicsScenarioLast);
}

bool CLoadFile::ReadSharedGraphicsList(std::u16string_view path) {
    return ReadSharedGraphicsListInto(path, mapScene->GetSceneTables().graphicsList);
}

bool CLoadFile::ReadSharedGraphicsListInto(std::u16string_view path, FileNameList& list) {
    return ReadFileList(path, list, kGraphicsSharedFirst, kGraphicsSharedLast);
}
