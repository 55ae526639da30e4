// The item and magic records of the data folder: "sys\item0003.dat" and
// "sys\magi0001.dat", 256-byte records after a 64-byte head.
#pragma once

class CLoadFile;
class System;
struct GameTables;

// Reads both files into the tables; false after the missing-file message of
// the first file that cannot be opened. A short file gives records whose file
// fields are 0.
bool LoadItemAndMagicRecords(CLoadFile& files, const System& sys, GameTables& tables);
