/*
 * Translates between the packed bytes of a save file and a `SaveSlotImage`, and judges such an
 * image. One table of offsets serves both directions, so `Unpack` and `Pack` must stay mirror
 * images of each other. `Unpack` copies whatever the bytes say; `IsValid` is a separate step that
 * has to come before ids from the image index a table. A cleared image passes `IsValid` as well,
 * so an unused slot is told apart only by `IsEmpty`.
 */
#include "data/SaveFileLayout.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "data/ScenarioFiles.h"
#include "data/WorldSizes.h"

namespace savefile {

namespace {

// The distance from one character to the next. The fields fill bytes 0..549 of a block; the other
// 58 are neither read nor written.
constexpr size_t kCharacterBlockBytes = 608;
// Character block.
constexpr size_t kLevelAt = 0;
// Fields follow each other without padding: the level takes one byte, so this int starts at an odd
// address and has to be read byte by byte.
constexpr size_t kExpAt = 1;
constexpr size_t kExpToNextAt = 5;
constexpr size_t kHpAt = 9;
constexpr size_t kEnAt = 13;
constexpr size_t kMpAt = 17;
constexpr size_t kGrowthAt = 21;
constexpr size_t kAccuracyAt = 25;
constexpr size_t kEvasionAt = 26;
constexpr size_t kMagicAccuracyAt = 27;
constexpr size_t kResistAt = 28;
constexpr size_t kCriticalRateAt = 29;
// Seven flag bytes, 30..36, so the weapon follows at 37.
constexpr size_t kStatusAt = 30;
constexpr size_t kWeaponAt = 37;
constexpr size_t kArmourAt = 41;
constexpr size_t kBackRowAt = 57;
constexpr size_t kLearnCursorAt = 58;
constexpr size_t kLearnedBaseAt = 62;
constexpr size_t kLearnedCountAt = 66;
constexpr size_t kLearnedMagicAt = 70;
// Whole file.
constexpr size_t kInventoryItemsAt = 29184;
// Ids and counts are two separate runs, 303 ints and then 303 bytes: 29184 + 1212 = 30396, and 303
// further on is 30699.
constexpr size_t kInventoryCountsAt = 30396;
constexpr size_t kInventoryCountAt = 30699;
constexpr size_t kScenarioAt = 30703;
constexpr size_t kPlayerColumnAt = 30707;
constexpr size_t kPlayerRowAt = 30711;
constexpr size_t kPartyOrderAt = 30715;
constexpr size_t kAbsentAt = 30720;
constexpr size_t kGoldAt = 30768;
constexpr size_t kPlayFramesLowAt = 30772;
constexpr size_t kPlayFramesHighAt = 30776;
// One byte before the end of the high word: the two share byte 30779.
constexpr size_t kEventFlagsAt = 30779;

// The asserts tie the written-out offsets to the table sizes: 48 characters of 608 bytes end at
// 29184. A changed count stops the build here instead of silently moving data in existing saves.
static_assert(kInventoryItemsAt == kCharacterCount * kCharacterBlockBytes);
static_assert(kInventoryCountsAt == kInventoryItemsAt + 4 * kSavedInventoryEntries);
static_assert(kInventoryCountAt == kInventoryCountsAt + kSavedInventoryEntries);
static_assert(kAbsentAt == kPartyOrderAt + kPartySlotCount);
static_assert(kGoldAt == kAbsentAt + kCharacterCount);
static_assert(kLearnedMagicAt + 4 * kSavedLearnedMagic == 550);
static_assert(kEventFlagsAt + 4 * kEventFlagCount <= kFileBytes);

constexpr int kMaxSavedLevel = 99;
// The game floors HP, EN and MP at 0 and keeps them to their maxima, of which
// the largest any character reaches is HP with growth 255 at level 99; a pool
// outside that would overflow the battle's sums with it.
constexpr int kMaxSavedPool = 4 * 255 * kMaxSavedLevel;

// Low byte first, whatever the alignment of `p`: 78 56 34 12 gives 0x12345678. The shifts are done
// unsigned because a top byte of 128 or more would not fit a signed int; FF FF FF FF comes out as
// -1.
int Get32(const unsigned char* p) {
    return static_cast<int>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                            static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

// The inverse of `Get32`; each cast keeps the low eight bits, so -2 is written as FE FF FF FF.
void Put32(unsigned char* p, int value) {
    const auto v = static_cast<uint32_t>(value);
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
    p[2] = static_cast<unsigned char>(v >> 16);
    p[3] = static_cast<unsigned char>(v >> 24);
}

// Both ends belong to the range.
bool InRange(int v, int first, int last) {
    return v >= first && v <= last;
}

// The row, status and absent bytes are flags: other values would place and
// treat a member as no rule of the game does.
bool IsFlag(uint8_t b) {
    return b <= 1;
}

// Copies without judging, so ids and pools may hold any int until `IsValidCharacter` has seen
// them.
void UnpackCharacter(const unsigned char* b, SavedCharacter& c) {
    c.level = b[kLevelAt];
    c.exp = Get32(b + kExpAt);
    c.expToNext = Get32(b + kExpToNextAt);
    c.hp = Get32(b + kHpAt);
    c.en = Get32(b + kEnAt);
    c.mp = Get32(b + kMpAt);
    std::memcpy(c.growth, b + kGrowthAt, sizeof c.growth);
    c.accuracy = b[kAccuracyAt];
    c.evasion = b[kEvasionAt];
    c.magicAccuracy = b[kMagicAccuracyAt];
    c.resist = b[kResistAt];
    c.criticalRate = b[kCriticalRateAt];
    std::memcpy(c.status, b + kStatusAt, sizeof c.status);
    c.weapon = Get32(b + kWeaponAt);
    for (int a = 0; a < 4; ++a) c.armour[a] = Get32(b + kArmourAt + 4 * a);
    c.backRow = b[kBackRowAt];
    c.learnCursor = Get32(b + kLearnCursorAt);
    c.learnedBase = Get32(b + kLearnedBaseAt);
    c.learnedCount = Get32(b + kLearnedCountAt);
    for (int i = 0; i < kSavedLearnedMagic; ++i)
        c.learnedMagic[i] = Get32(b + kLearnedMagicAt + 4 * i);
}

// Uses the same offsets as `UnpackCharacter`; a new field needs a line in both, or it is lost on
// the way through a save.
void PackCharacter(const SavedCharacter& c, unsigned char* b) {
    b[kLevelAt] = c.level;
    Put32(b + kExpAt, c.exp);
    Put32(b + kExpToNextAt, c.expToNext);
    Put32(b + kHpAt, c.hp);
    Put32(b + kEnAt, c.en);
    Put32(b + kMpAt, c.mp);
    std::memcpy(b + kGrowthAt, c.growth, sizeof c.growth);
    b[kAccuracyAt] = c.accuracy;
    b[kEvasionAt] = c.evasion;
    b[kMagicAccuracyAt] = c.magicAccuracy;
    b[kResistAt] = c.resist;
    b[kCriticalRateAt] = c.criticalRate;
    std::memcpy(b + kStatusAt, c.status, sizeof c.status);
    Put32(b + kWeaponAt, c.weapon);
    for (int a = 0; a < 4; ++a) Put32(b + kArmourAt + 4 * a, c.armour[a]);
    b[kBackRowAt] = c.backRow;
    Put32(b + kLearnCursorAt, c.learnCursor);
    Put32(b + kLearnedBaseAt, c.learnedBase);
    Put32(b + kLearnedCountAt, c.learnedCount);
    for (int i = 0; i < kSavedLearnedMagic; ++i)
        Put32(b + kLearnedMagicAt + 4 * i, c.learnedMagic[i]);
}

// Experience, growth and the five percentages are not checked. The level is an unsigned byte, so
// only its upper end needs a test.
bool IsValidCharacter(const SavedCharacter& c) {
    const int lastItem = kItemCount - 1;
    const int lastMagic = kMagicCount - 1;
    if (c.level > kMaxSavedLevel) return false;
    // The limit is 4 * 255 * 99 = 100,980, the same for all three pools.
    for (int pool : {c.hp, c.en, c.mp})
        if (!InRange(pool, 0, kMaxSavedPool)) return false;
    if (!IsFlag(c.backRow)) return false;
    for (uint8_t f : c.status)
        if (!IsFlag(f)) return false;
    if (!InRange(c.weapon, 0, lastItem)) return false;
    for (int a : c.armour)
        if (!InRange(a, 0, lastItem)) return false;
    if (!InRange(c.learnedCount, 0, lastMagic) || !InRange(c.learnCursor, 0, lastMagic) ||
        !InRange(c.learnedBase, 0, lastMagic))
        return false;
    // All 120 entries are checked, including those past `learnedCount`.
    for (int m : c.learnedMagic)
        if (!InRange(m, 0, lastMagic)) return false;
    return true;
}

}  // namespace

// The last byte read is 38970, the end of event flag 2047, so a shorter buffer would be read past
// its end.
void Unpack(const unsigned char* file, SaveSlotImage& image) {
    // Clears the padding between the fields too, because `IsEmpty` compares raw bytes.
    std::memset(&image, 0, sizeof image);
    for (int c = 0; c < kCharacterCount; ++c)
        UnpackCharacter(file + kCharacterBlockBytes * c, image.characters[c]);
    // Entry 2 has its id at byte 29192 and its count at 30398.
    for (int i = 0; i < kSavedInventoryEntries; ++i) {
        image.inventoryItems[i] = Get32(file + kInventoryItemsAt + 4 * i);
        image.inventoryCounts[i] = file[kInventoryCountsAt + i];
    }
    image.inventoryCount = Get32(file + kInventoryCountAt);
    image.scenarioNumber = Get32(file + kScenarioAt);
    image.playerColumn = Get32(file + kPlayerColumnAt);
    image.playerRow = Get32(file + kPlayerRowAt);
    std::memcpy(image.partyOrder, file + kPartyOrderAt, sizeof image.partyOrder);
    std::memcpy(image.absent, file + kAbsentAt, sizeof image.absent);
    image.gold = Get32(file + kGoldAt);
    image.playFramesLow = Get32(file + kPlayFramesLowAt);
    // Bits 24 to 31 of this value are the low byte of event flag 0, since the two share a byte in
    // the file.
    image.playFramesHigh = Get32(file + kPlayFramesHighAt);
    for (int f = 0; f < kEventFlagCount; ++f)
        image.eventFlags[f] = Get32(file + kEventFlagsAt + 4 * f);
}

// Bytes that belong to no field are left alone, so the caller decides what they hold by preparing
// the buffer.
void Pack(const SaveSlotImage& image, unsigned char* file) {
    for (int c = 0; c < kCharacterCount; ++c)
        PackCharacter(image.characters[c], file + kCharacterBlockBytes * c);
    for (int i = 0; i < kSavedInventoryEntries; ++i) {
        Put32(file + kInventoryItemsAt + 4 * i, image.inventoryItems[i]);
        file[kInventoryCountsAt + i] = image.inventoryCounts[i];
    }
    Put32(file + kInventoryCountAt, image.inventoryCount);
    Put32(file + kScenarioAt, image.scenarioNumber);
    Put32(file + kPlayerColumnAt, image.playerColumn);
    Put32(file + kPlayerRowAt, image.playerRow);
    std::memcpy(file + kPartyOrderAt, image.partyOrder, sizeof image.partyOrder);
    std::memcpy(file + kAbsentAt, image.absent, sizeof image.absent);
    Put32(file + kGoldAt, image.gold);
    Put32(file + kPlayFramesLowAt, image.playFramesLow);
    Put32(file + kPlayFramesHighAt, image.playFramesHigh);
    // Last, so flag 0's low byte takes the high word's top byte.
    for (int f = 0; f < kEventFlagCount; ++f)
        Put32(file + kEventFlagsAt + 4 * f, image.eventFlags[f]);
}

// Stops at the first value out of range. Gold, the scenario number, the play time and the event
// flags are not looked at.
bool IsValid(const SaveSlotImage& image) {
    for (const SavedCharacter& c : image.characters)
        if (!IsValidCharacter(c)) return false;
    // No more entries than the file holds: the rest would come from the live state.
    if (!InRange(image.inventoryCount, 0, kSavedInventoryEntries)) return false;
    for (int id : image.inventoryItems)
        if (!InRange(id, 0, kItemCount - 1)) return false;
    // The ids are unsigned, so only the upper end is tested; a character listed twice passes.
    for (uint8_t id : image.partyOrder)
        if (id >= kCharacterCount) return false;
    for (uint8_t a : image.absent)
        if (!IsFlag(a)) return false;
    // A cell of the largest map the loader takes; applying it multiplies by 48.
    if (!InRange(image.playerColumn, 0, scenariofile::kMaxMapColumns - 1) ||
        !InRange(image.playerRow, 0, scenariofile::kMaxMapRows - 1))
        return false;
    return true;
}

// A single byte that differs from zero, padding included, makes the image count as used.
bool IsEmpty(const SaveSlotImage& image) {
    static const SaveSlotImage kCleared{};
    return std::memcmp(&image, &kCleared, sizeof image) == 0;
}

}  // namespace savefile
