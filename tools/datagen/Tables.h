// The binary tables: items, magic and the characters' base statistics.
#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace datagen {

struct ItemSource {
    std::u16string name;
    std::vector<uint8_t> record;  // 256 bytes as stored in item0003.dat
};
struct MagicSource {
    std::u16string name;
    std::vector<uint8_t> record;  // 256 bytes as stored in magi0001.dat
};

constexpr int kItemCount = 304;
constexpr int kMagicCount = 121;
constexpr int kCharacterCount = 48;
constexpr int kRecordBytes = 256;
constexpr int kTableHeaderBytes = 64;

std::map<int, ItemSource> ReadItems(const std::filesystem::path& src);
std::map<int, MagicSource> ReadMagic(const std::filesystem::path& src);

// 64 header bytes, then one 256-byte record per id from 0 to count - 1.
std::vector<uint8_t> RecordTableFile(const std::map<int, std::vector<uint8_t>>& records, int count);
// 48 records of 256 bytes from "id | level | exp | growth x4 | weapon | armour x4 | percentages
// x5".
std::vector<uint8_t> BaseStatsFile(const std::filesystem::path& src);

}  // namespace datagen
