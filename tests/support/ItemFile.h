// An item file of hand-made records, "sys\item0003.dat" as the start-up
// finds it, read into a Game's tables by the program's own reader.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/System.h"
#include "data/CLoadFile.h"
#include "data/ItemMagicRecords.h"
#include "data/MapSceneEntity.h"
#include "platform/WStr.h"
#include "support/TempDir.h"

namespace testsupport {

class ItemFile {
  public:
    // Record `id` with its use type, power and price; used on the own side,
    // used up by a use and sellable. Every other record is all zeros.
    ItemFile& Record(int id, int useType, int32_t power, int32_t price) {
        unsigned char* r = bytes_.data() + kHeadBytes + kRecordBytes * id;
        r[kTargetSideByte] = 1;
        r[kUseTypeByte] = static_cast<unsigned char>(useType);
        r[kSellLockByte] = 1;
        r[kConsumableByte] = 1;
        Put32(r + kPowerByte, power);
        Put32(r + kPriceByte, price);
        return *this;
    }

    // Writes the file, with a magic file of no records, into a folder of its
    // own and reads both into the tables of `game` as the start-up does; the
    // data folder is given back afterwards. Every magic record comes out 0.
    void LoadInto(Game& game) {
        dir_.Write("sys/item0003.dat", bytes_);
        dir_.Write("sys/magi0001.dat", std::vector<unsigned char>(kHeadBytes, 0));
        char16_t* folder = game.system->dataFolder;
        const std::u16string kept(wstr::View(folder, kPathUnits));
        wstr::Copy(folder, kPathUnits, dir_.ProgramPath() + u"\\");
        CLoadFile files(game.system, game.mapScene);
        const bool read = LoadItemAndMagicRecords(files, *game.system, game.mapScene->GetTables());
        wstr::Copy(folder, kPathUnits, kept);
        ASSERT_TRUE(read);
    }

  private:
    static void Put32(unsigned char* p, int32_t value) {
        const auto u = static_cast<uint32_t>(value);
        for (int k = 0; k < 4; ++k) p[k] = static_cast<unsigned char>(u >> (8 * k));
    }

    static constexpr size_t kHeadBytes = 64;
    static constexpr size_t kRecordBytes = 256;
    static constexpr size_t kTargetSideByte = 0;
    static constexpr size_t kUseTypeByte = 1;
    static constexpr size_t kSellLockByte = 9;
    static constexpr size_t kConsumableByte = 10;
    static constexpr size_t kPowerByte = 16;
    static constexpr size_t kPriceByte = 20;

    std::vector<unsigned char> bytes_ =
        std::vector<unsigned char>(kHeadBytes + kRecordBytes * kItemCount, 0);
    TempDir dir_;
};

}  // namespace testsupport
