// The tables loaded at start-up and the inventory, in one block of the world
// state. Int numbers in the asserts count 32-bit words from the block's start.
#pragma once
#include <cstddef>
#include <cstdint>

#include "data/WorldSizes.h"

constexpr int kTextUnits = 800;  // one message page or description record
constexpr int kNameTableUnits = 5000;
constexpr int kGlyphRepertoireUnits = 50000;
constexpr int kInventoryCapacity = 5000;
constexpr int kLearnedMagicCapacity = 5000;
constexpr int kMagicRecordCapacity = 5000;
constexpr int kExpTableSize = 100;
constexpr int kEventTextRecords = 2048;
constexpr int kItemDescriptionRecords = 305;
constexpr int kMagicDescriptionRecords = 122;

// Fixed-width rows of W units in one run of units, with one length per row.
template <int W, int LengthCount>
struct NameTable {
    static constexpr int kRowUnits = W;
    static constexpr int kRows = kNameTableUnits / W;
    char16_t units[kNameTableUnits];
    int lengths[LengthCount];

    char16_t* Row(int r) { return units + r * W; }
    const char16_t* Row(int r) const { return units + r * W; }
};

using SystemTextTable = NameTable<18, 5000>;
using CharacterNameTable = NameTable<10, 500>;
using ItemNameTable = NameTable<12, 5000>;
using MagicNameTable = NameTable<12, 5000>;
using MonsterNameTable = NameTable<12, 5000>;

// Records of six CR LF lines each, at most 800 units.
template <int Records>
struct DescriptionTable {
    static constexpr int kRecords = Records;
    char16_t records[Records][kTextUnits];
};

static_assert(sizeof(DescriptionTable<1>) == 1600);

struct InventoryEntry {
    int sortKey;
    int itemId;
};

struct LearnedMagicEntry {
    int sortKey;
    int magicId;
};

constexpr int kItemRecordInts = 62;

struct ItemRecord {
    int id;                               // 0: own index; its description is record id + 1
    int targetSide;                       // 1
    int useType;                          // 2
    int weaponKind;                       // 3
    int weaponSubType;                    // 4
    int attackBits;                       // 5
    int weakBits;                         // 6
    int resistBits;                       // 7
    int nullifyBits;                      // 8
    int discardLock;                      // 9
    int sellLock;                         // 10
    int consumable;                       // 11
    int power;                            // 12
    int price;                            // 13
    int equipForbidden[kCharacterCount];  // 14 + character id

    int* Ints() { return reinterpret_cast<int*>(this); }
    const int* Ints() const { return reinterpret_cast<const int*>(this); }
};
static_assert(sizeof(ItemRecord) == kItemRecordInts * 4);
static_assert(offsetof(ItemRecord, power) == 12 * 4);

constexpr int kMagicRecordInts = 7;

struct MagicRecord {
    int id;          // 0: own index; its description is record id + 1
    int targetType;  // 1
    int kind;        // 2: MagicKind
    int element;     // 3: attribute bits
    int power;       // 4
    int mpCost;      // 5
    int enCost;      // 6

    int* Ints() { return reinterpret_cast<int*>(this); }
    const int* Ints() const { return reinterpret_cast<const int*>(this); }
};
static_assert(sizeof(MagicRecord) == kMagicRecordInts * 4);

struct ExpTable {
    int steps[kExpTableSize];       // 2 x i x i
    int thresholds[kExpTableSize];  // experience at which level L is reached
};

constexpr int kMessageWriterInts = 14;

struct MessageWriterState {
    int pageComplete;
    int markerBlink;
    int writerSpare;  // cleared together with glyphCount
    int glyphCount;
    int talkActor;
    int talking;
    int messageIndex;
    int descIndex;
    int lastDescIndex;
    int writerLine;
    int wholePage;
    int pagesLeft;
    int cellWidth;
    int cellHeight;
};
static_assert(sizeof(MessageWriterState) == kMessageWriterInts * 4);

struct GameTables {
    char16_t spare[kTextUnits];
    char16_t MessageText[kTextUnits];
    char16_t GlyphRepertoire[kGlyphRepertoireUnits];
    SystemTextTable systemText;
    CharacterNameTable characterNames;
    ItemNameTable itemNames;
    InventoryEntry inventory[kInventoryCapacity];
    int inventoryCount;
    int itemCounts[kInventoryCapacity];
    ItemRecord items[kItemRecordCapacity];
    MagicNameTable magicNames;
    LearnedMagicEntry LearnedMagicList[kCharacterCount][kLearnedMagicCapacity];
    int learnedMagicCount[kCharacterCount];
    MagicRecord magic[kMagicRecordCapacity];
    MonsterNameTable monsterNames;
    ExpTable expTable;
    DescriptionTable<kEventTextRecords> eventText;
    DescriptionTable<kItemDescriptionRecords> itemDescriptions;
    DescriptionTable<kMagicDescriptionRecords> magicDescriptions;
    MessageWriterState messageWriter;

    int* Ints() { return reinterpret_cast<int*>(this); }
    const int* Ints() const { return reinterpret_cast<const int*>(this); }
};

// The record of item `id`; record 0 stands in for an id off the table.
inline const ItemRecord& ItemRecordOf(const GameTables& t, int id) {
    return t.items[id >= 0 && id < kItemRecordCapacity ? id : 0];
}

// Word numbers the battle addresses the block by.
static_assert(offsetof(GameTables, systemText) == 51600 * 2);
static_assert(offsetof(GameTables, systemText.lengths) == 28300 * 4);
static_assert(offsetof(GameTables, characterNames) == 66600 * 2);
static_assert(offsetof(GameTables, characterNames.lengths) == 35800 * 4);
static_assert(offsetof(GameTables, itemNames) == 72600 * 2);
static_assert(offsetof(GameTables, itemNames.lengths) == 38800 * 4);
static_assert(offsetof(GameTables, inventory) == 43800 * 4);
static_assert(offsetof(GameTables, inventoryCount) == 53800 * 4);
static_assert(offsetof(GameTables, itemCounts) == 53801 * 4);
static_assert(offsetof(GameTables, items) == 58801 * 4);
static_assert(offsetof(GameTables, magicNames) == 737602 * 2);
static_assert(offsetof(GameTables, magicNames.lengths) == 371301 * 4);
static_assert(offsetof(GameTables, LearnedMagicList) == 376301 * 4);
static_assert(offsetof(GameTables, learnedMagicCount) == 856301 * 4);
static_assert(offsetof(GameTables, magic) == 856349 * 4);
static_assert(offsetof(GameTables, monsterNames) == 1782698 * 2);
static_assert(offsetof(GameTables, monsterNames.lengths) == 893849 * 4);
static_assert(offsetof(GameTables, expTable.thresholds) == 898949 * 4);
static_assert(sizeof(GameTables) == 1889063 * 4);
