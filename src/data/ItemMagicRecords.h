// The item and magic records of the data folder: "sys\item0003.dat" and
// "sys\magi0001.dat", 256-byte records after a 64-byte head.
#pragma once

// An item's power lies in -kItemPowerLimit..kItemPowerLimit and its price in
// 0..kItemPriceLimit, whatever the file holds (the reader says why).
constexpr int kItemPowerLimit = 1000000;
constexpr int kItemPriceLimit = 1000000;

class CLoadFile;
class System;
struct GameTables;

// Reads both files into the tables; false after the missing-file message of
// the first file that cannot be opened. A short file gives records whose file
// fields are 0; a power or price past its limit comes out at the limit.
bool LoadItemAndMagicRecords(CLoadFile& files, const System& sys, GameTables& tables);
