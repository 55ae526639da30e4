/*
 * Turns '|'-separated source lines into fixed 256-byte binary records. ReadItems and ReadMagic
 * parse a source into a map from id to name and record bytes, and RecordTableFile later lays such
 * records out behind a 64-byte header. BaseStatsFile does both steps in one pass and writes no
 * header. Source errors are thrown as DataError, with a where string built from the source path
 * and the row's first field, so that string is made before the field count is checked.
 */
#include "Tables.h"

#include <sstream>

#include "Bytes.h"
#include "Text.h"

namespace datagen {

namespace {

// Splits a field at white space and converts the words with ToInt. An empty field gives an empty
// vector, so callers that need a fixed count must check the size themselves.
std::vector<int> Numbers(const std::string& field, const std::string& where) {
    std::vector<int> out;
    std::istringstream in(field);
    std::string word;
    while (in >> word) out.push_back(ToInt(word, where));
    return out;
}

// The count must match exactly. SplitFields adds an empty field after a closing '|', so a line
// that ends in one counts one field more and is rejected here.
void NeedFields(const std::vector<std::string>& f, size_t n, const std::string& where) {
    if (f.size() != n) throw DataError(where + ": expected " + std::to_string(n) + " fields");
}

// The range check comes before the store because a byte cannot hold a larger or negative value;
// 255 passes, 256 is reported.
void PutByte(ByteBuffer& b, size_t at, int v, const std::string& where) {
    if (v < 0 || v > 255) throw DataError(where + ": byte value out of range");
    b.PutU8(at, v);
}

// Item record layout: bytes 0..10 the small fields, 16 power, 20 price, 32 + c equip-forbidden.
constexpr int kItemPowerAt = 16;
constexpr int kItemPriceAt = 20;
// One byte per character from here on, so the flags fill bytes 32 to 79 for 48 characters.
constexpr int kItemForbidAt = 32;

}  // namespace

std::map<int, ItemSource> ReadItems(const std::filesystem::path& src) {
    // id | name | target use weapon sub | attack weak resists nullifies | discard sell consumable
    //    | power | price | who may equip ("-" none, "all", or character ids)
    std::map<int, ItemSource> items;
    for (const std::string& line : ReadSourceLines(src)) {
        if (line.empty()) continue;
        auto f = SplitFields(line);
        const std::string where = src.string() + " item " + (f.empty() ? "" : f[0]);
        NeedFields(f, 8, where);
        const int id = ToInt(f[0], where);
        // Id 0 is refused here, so no source row can fill record 0. The upper limit keeps id *
        // kRecordBytes inside the file that RecordTableFile sizes with kItemCount.
        if (id < 1 || id >= kItemCount) throw DataError(where + ": id outside 1..303");
        auto kind = Numbers(f[2], where), attrs = Numbers(f[3], where),
             flags = Numbers(f[4], where);
        // The sizes must be checked before the loops below, which index the vectors without a test
        // of their own.
        if (kind.size() != 4 || attrs.size() != 4 || flags.size() != 3)
            throw DataError(where + ": expected 4, 4 and 3 numbers in fields 3..5");
        ByteBuffer rec(kRecordBytes);
        for (int i = 0; i < 4; ++i) PutByte(rec, i, kind[i], where);
        for (int i = 0; i < 4; ++i) PutByte(rec, 4 + i, attrs[i], where);
        for (int i = 0; i < 3; ++i) PutByte(rec, 8 + i, flags[i], where);
        rec.PutI32(kItemPowerAt, ToInt(f[5], where));
        rec.PutI32(kItemPriceAt, ToInt(f[6], where));
        // "all" starts with 48 true flags. "-" leaves them false, and a list of ids switches
        // single ones on.
        std::vector<bool> may(kCharacterCount, f[7] == "all");
        if (f[7] != "all" && f[7] != "-")
            for (int c : Numbers(f[7], where)) {
                if (c < 0 || c >= kCharacterCount)
                    throw DataError(where + ": no character " + std::to_string(c));
                may[c] = true;
            }
        // The stored flag is the inverse of the source: 0 permits and 1 forbids. The list "0 5"
        // clears bytes 32 and 37 and puts 1 in the other 46.
        for (int c = 0; c < kCharacterCount; ++c) rec.PutU8(kItemForbidAt + c, may[c] ? 0 : 1);
        // emplace keeps the first entry and returns false for a repeated id, so a duplicate row
        // stops the run instead of replacing the earlier one.
        if (!items.emplace(id, ItemSource{Utf16(f[1]), rec.Bytes()}).second)
            throw DataError(where + ": given twice");
    }
    return items;
}

std::map<int, MagicSource> ReadMagic(const std::filesystem::path& src) {
    // id | name | target kind attribute | power | mp | en
    std::map<int, MagicSource> magic;
    for (const std::string& line : ReadSourceLines(src)) {
        if (line.empty()) continue;
        auto f = SplitFields(line);
        const std::string where = src.string() + " magic " + (f.empty() ? "" : f[0]);
        NeedFields(f, 6, where);
        const int id = ToInt(f[0], where);
        if (id < 1 || id >= kMagicCount) throw DataError(where + ": id outside 1..120");
        auto kind = Numbers(f[2], where);
        if (kind.size() != 3) throw DataError(where + ": expected target, kind and attribute");
        ByteBuffer rec(kRecordBytes);
        // Bytes 0 to 2 take target, kind and attribute; power, mp and en follow in bytes 3 to 5.
        // Unlike an item's power, a spell's power is therefore limited to 255.
        for (int i = 0; i < 3; ++i) PutByte(rec, i, kind[i], where);
        PutByte(rec, 3, ToInt(f[3], where), where);
        PutByte(rec, 4, ToInt(f[4], where), where);
        PutByte(rec, 5, ToInt(f[5], where), where);
        if (!magic.emplace(id, MagicSource{Utf16(f[1]), rec.Bytes()}).second)
            throw DataError(where + ": given twice");
    }
    return magic;
}

// Places a record by its id and not by its position in the map: id 3 starts at 64 + 3 * 256 = 832.
// Ids without a record leave their slot as ByteBuffer created it. The caller must pass ids from 0
// to count - 1 and records of at least 256 bytes, as ReadItems and ReadMagic produce.
std::vector<uint8_t> RecordTableFile(const std::map<int, std::vector<uint8_t>>& records,
                                     int count) {
    ByteBuffer file(kTableHeaderBytes + static_cast<size_t>(count) * kRecordBytes);
    for (const auto& [id, rec] : records)
        for (int i = 0; i < kRecordBytes; ++i)
            file.PutU8(kTableHeaderBytes + id * kRecordBytes + i, rec[i]);
    return file.Bytes();
}

std::vector<uint8_t> BaseStatsFile(const std::filesystem::path& src) {
    ByteBuffer file(static_cast<size_t>(kCharacterCount) * kRecordBytes);
    for (const std::string& line : ReadSourceLines(src)) {
        if (line.empty()) continue;
        auto f = SplitFields(line);
        const std::string where = src.string() + " character " + (f.empty() ? "" : f[0]);
        NeedFields(f, 7, where);
        const int c = ToInt(f[0], where);
        if (c < 0 || c >= kCharacterCount) throw DataError(where + ": id outside 0..47");
        auto growth = Numbers(f[3], where), armour = Numbers(f[5], where),
             pct = Numbers(f[6], where);
        if (growth.size() != 4 || armour.size() != 4 || pct.size() != 5)
            throw DataError(where + ": expected 4 growth values, 4 armour ids and 5 percentages");
        // Character 0 starts at byte 0, as there is no header, and character 2 at byte 512.
        const size_t base = static_cast<size_t>(c) * kRecordBytes;
        const int level = ToInt(f[1], where);
        if (level < 1 || level > 98) throw DataError(where + ": level outside 1..98");
        const int exp = ToInt(f[2], where);
        // The threshold of level L is (L - 1) L (2L - 1) / 3.
        auto threshold = [](int l) { return (l - 1) * l * (2 * l - 1) / 3; };
        // Level 2 starts at 1 * 2 * 3 / 3 = 2 and level 3 at 2 * 3 * 5 / 3 = 10, so level 2
        // accepts 2 to 9. The division leaves no remainder, because one of the three factors is a
        // multiple of 3.
        if (exp < threshold(level) || exp >= threshold(level + 1))
            throw DataError(where + ": experience does not match the level");
        file.PutI32(base + 0, level);
        file.PutI32(base + 4, exp);
        // The values are four bytes apart: growth at 8 to 20, the weapon at 24, armour at 28 to 40
        // and percentages at 44 to 60. A change in one count would move the fields after it.
        for (int i = 0; i < 4; ++i) file.PutI32(base + 8 + 4 * i, growth[i]);
        file.PutI32(base + 24, ToInt(f[4], where));
        for (int i = 0; i < 4; ++i) file.PutI32(base + 28 + 4 * i, armour[i]);
        for (int i = 0; i < 5; ++i) file.PutI32(base + 44 + 4 * i, pct[i]);
    }
    return file.Bytes();
}

}  // namespace datagen
