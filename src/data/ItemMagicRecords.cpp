#include "data/ItemMagicRecords.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "app/System.h"
#include "data/CLoadFile.h"
#include "data/DataPath.h"
#include "data/GameTables.h"

namespace {

constexpr size_t kWorkBufferBytes = 524288;
constexpr size_t kRecordTableOffset = 64;  // bytes 0..63 of the item and magic files are not read
constexpr size_t kRecordBytes = 256;

// Item record bytes and the ints they go to.
constexpr int kItemByteFieldsFirst = 1;  // bytes 0..10 -> ints 1..11
constexpr int kItemByteFieldsCount = 11;
constexpr size_t kItemPowerOffset = 16;  // int 12
constexpr size_t kItemPriceOffset = 20;  // int 13
constexpr size_t kItemFlagsOffset = 32;  // bytes 32..79 -> ints 14..61
constexpr int kItemFlagsFirst = 14;
constexpr int kItemFlagsCount = 48;
constexpr int kMagicByteFieldsCount = 6;  // bytes 0..5 -> ints 1..6

// The file's power and price are any 32-bit numbers, but the rules multiply
// and add them, and near either end of the int range the results would pass
// it. Held to these limits (the sample data's powers reach 3,900 and its
// prices 110,250), the largest results stay well inside it:
// - attack is level x growth (at most 99 x 255) plus the weapon's power; a
//   power-up spell of power 255 raises it some 259-fold, a critical hit doubles
//   that with its spread and a weak target doubles the damage again: some
//   1,052 x 1,025,245, 1.08e9;
// - defence is the vitality plus four armour powers; raised by such a spell
//   it comes to some 1.04e9, and an attack of power -1,000,000 on it stays
//   above the smallest int;
// - a healing or MP item adds its power to a pool of at most 100,980;
// - the shop takes 9 x the price for ten and pays count x price / 2 for all of
//   an entry, which fits for counts up to 2,147 (a saved game holds at most 255);
//   a negative price would pay the party for a purchase, past the largest purse.
int32_t HeldPower(int32_t power) {
    return std::clamp(power, -kItemPowerLimit, kItemPowerLimit);
}
int32_t HeldPrice(int32_t price) {
    return std::clamp(price, 0, kItemPriceLimit);
}

int32_t ReadLe32(const uint8_t* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 |
                                static_cast<uint32_t>(p[3]) << 24);
}

bool ReadBinary(CLoadFile& files, const System& sys, std::u16string_view name,
                std::vector<uint8_t>& work) {
    std::fill(work.begin(), work.end(), 0);
    DataPath path(sys, name);
    return path.ok && files.ReadFileBytes(path.View(), work.data(), work.size());
}

void FillItems(GameTables& t, const std::vector<uint8_t>& work) {
    for (int i = 0; i < kItemCount; ++i) {
        const uint8_t* rec = work.data() + kRecordTableOffset + kRecordBytes * i;
        int* ints = t.items[i].Ints();
        ints[0] = i;
        for (int b = 0; b < kItemByteFieldsCount; ++b) ints[kItemByteFieldsFirst + b] = rec[b];
        t.items[i].power = HeldPower(ReadLe32(rec + kItemPowerOffset));
        t.items[i].price = HeldPrice(ReadLe32(rec + kItemPriceOffset));
        for (int b = 0; b < kItemFlagsCount; ++b)
            ints[kItemFlagsFirst + b] = rec[kItemFlagsOffset + b];
    }
}

void FillMagic(GameTables& t, const std::vector<uint8_t>& work) {
    for (int i = 0; i < kMagicCount; ++i) {
        const uint8_t* rec = work.data() + kRecordTableOffset + kRecordBytes * i;
        int* ints = t.magic[i].Ints();
        ints[0] = i;
        for (int b = 0; b < kMagicByteFieldsCount; ++b) ints[1 + b] = rec[b];
    }
}

}  // namespace

bool LoadItemAndMagicRecords(CLoadFile& files, const System& sys, GameTables& tables) {
    std::vector<uint8_t> work(kWorkBufferBytes);
    if (!ReadBinary(files, sys, u"sys\\item0003.dat", work)) return false;
    FillItems(tables, work);
    if (!ReadBinary(files, sys, u"sys\\magi0001.dat", work)) return false;
    FillMagic(tables, work);
    return true;
}
