// The text tables of sys\ and scn\ and the binary item, magic and base-statistics tables.
#include "Bytes.h"
#include "Generate.h"
#include "Tables.h"
#include "Text.h"
#include "TextTables.h"

namespace datagen {

namespace {
// Rows start at 0 here to match the character ids; the other name tables start at 1. The width of
// 10 leaves 8 characters for a name.
constexpr NameTableFormat kCharacterNames{0, 47, 10};
constexpr NameTableFormat kSystemText{1, 119, 18};
// The last row is kItemCount - 1, the highest id that ReadItems accepts. Change both together.
constexpr NameTableFormat kItemNames{1, 303, 12};
constexpr NameTableFormat kMagicNames{1, 120, 12};
constexpr NameTableFormat kMonsterNames{1, 351, 12};
constexpr int kLastTalkRecord = 2047;
// One above the highest item id, 303, because descriptions are stored one record later than their
// id. The magic limit of 121 follows from 120 in the same way.
constexpr int kLastItemRecord = 304;
constexpr int kLastMagicRecord = 121;
// The message window is 1248 wide with 25-pixel cells; descriptions sit in narrower windows.
constexpr int kTalkLineChars = 44;
constexpr int kDescriptionLineChars = 30;
}  // namespace

// Builds and writes the tables one after another. A DataError in a later source leaves the files
// before it already written.
void WriteTexts(const RunPaths& p) {
    const auto text = p.world / "text";
    const auto sys = p.data / "sys";
    WriteFile(sys / "name0003.txt", NameTableFile(ReadNameSource(text / "characters.txt"),
                                                  kCharacterNames, "character names"));
    WriteFile(sys / "sys_0000.txt",
              NameTableFile(ReadNameSource(text / "system.txt"), kSystemText, "system text"));
    WriteFile(sys / "mons0000.txt",
              NameTableFile(ReadNameSource(text / "monsters.txt"), kMonsterNames, "monster names"));

    const auto items = ReadItems(p.world / "tables" / "items.txt");
    std::map<int, std::u16string> itemNames;
    std::map<int, std::vector<uint8_t>> itemRecords;
    // Splits an entry into two maps under the same id, so the name's row in the text file and the
    // record in the binary file stay in step.
    for (const auto& [id, it] : items) itemNames[id] = it.name, itemRecords[id] = it.record;
    WriteFile(sys / "item0000.txt", NameTableFile(itemNames, kItemNames, "item names"));
    WriteFile(sys / "item0003.dat", RecordTableFile(itemRecords, kItemCount));

    const auto magic = ReadMagic(p.world / "tables" / "magic.txt");
    std::map<int, std::u16string> magicNames;
    std::map<int, std::vector<uint8_t>> magicRecords;
    // Same split as for the items: names go to the text table and record bytes to the binary one.
    for (const auto& [id, m] : magic) magicNames[id] = m.name, magicRecords[id] = m.record;
    WriteFile(sys / "magi0000.txt", NameTableFile(magicNames, kMagicNames, "magic names"));
    WriteFile(sys / "magi0001.dat", RecordTableFile(magicRecords, kMagicCount));

    // Item id i and magic id i are described by record i + 1.
    WriteFile(sys / "item0001.txt",
              DescriptionFile(ReadRecordSource(text / "item_descriptions.txt", 1), kLastItemRecord,
                              kDescriptionLineChars, "item descriptions"));
    WriteFile(sys / "magi0001.txt",
              DescriptionFile(ReadRecordSource(text / "magic_descriptions.txt", 1),
                              kLastMagicRecord, kDescriptionLineChars, "magic descriptions"));
    // Event text uses offset 0, so block "@n" is record n, without the shift used for
    // descriptions.
    WriteFile(p.data / "scn" / "talk0000.txt",
              DescriptionFile(ReadRecordSource(text / "talk.txt", 0), kLastTalkRecord,
                              kTalkLineChars, "event text"));
    // BaseStatsFile takes the source path directly, as no names have to be split off; those come
    // from characters.txt in the text folder.
    WriteFile(sys / "stat0002.dat", BaseStatsFile(p.world / "tables" / "characters.txt"));
}

}  // namespace datagen
