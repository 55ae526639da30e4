// Save files: read into their slot images, written from the live state, and
// applied back to it.
#include <algorithm>
#include <cstring>
#include <vector>

#include "app/System.h"
#include "data/CLoadFile.h"
#include "data/MapSceneEntity.h"
#include "data/SaveFileLayout.h"
#include "data/ShowFileError.h"
#include "platform/Files.h"

namespace {

constexpr const char16_t* kCannotWrite = u"書き込めません。";

// Keeps the low 8 bits only, so a value outside 0..255 wraps: 300 is stored as 44 and -1 as 255.
uint8_t LowByte(int v) {
    return static_cast<uint8_t>(v);
}

// Gathers the live state into one image; ApplySaveSlot copies the same fields back, so a field
// added here needs its twin there. Values such as maxHp, attack and defence are not stored, so
// applying a slot leaves them as they were.
void PackLiveState(const System& sys, MapSceneEntity& world, SaveSlotImage& image) {
    // The caller passes an uninitialised image, so without this any field or padding not set below
    // would carry stack garbage into the slot.
    std::memset(&image, 0, sizeof image);
    const GameTables& tables = world.GetTables();
    const GameVariables& vars = world.GetVariables();
    for (int id = 0; id < kCharacterCount; ++id) {
        const CharacterRecord& c = world.characters[id];
        SavedCharacter& s = image.characters[id];
        s.level = LowByte(c.level);
        s.exp = c.exp;
        s.expToNext = c.expToNext;
        s.hp = c.hp;
        s.en = c.en;
        s.mp = c.mp;
        for (int g = 0; g < kGrowthCount; ++g) s.growth[g] = LowByte(c.growth[g]);
        s.accuracy = LowByte(c.accuracy);
        s.evasion = LowByte(c.evasion);
        s.magicAccuracy = LowByte(c.magicAccuracy);
        s.resist = LowByte(c.resist);
        s.criticalRate = LowByte(c.criticalRate);
        for (int f = 0; f < kStatusFlagCount; ++f) s.status[f] = LowByte(c.status[f]);
        s.weapon = c.weapon;
        std::copy(std::begin(c.armour), std::end(c.armour), s.armour);
        s.backRow = LowByte(c.backRow);
        s.learnCursor = c.learnCursor;
        s.learnedBase = c.learnedBase;
        for (int i = 0; i < kSavedLearnedMagic; ++i)
            s.learnedMagic[i] = tables.LearnedMagicList[id][i].magicId;
        s.learnedCount = tables.learnedMagicCount[id];
    }
    // Ids and counts sit in two parallel arrays: index i must mean the same place in both, here
    // and when they are applied.
    for (int i = 0; i < kSavedInventoryEntries; ++i) {
        image.inventoryItems[i] = tables.inventory[i].itemId;
        image.inventoryCounts[i] = LowByte(tables.itemCounts[i]);
    }
    image.inventoryCount = tables.inventoryCount;
    image.scenarioNumber = vars.scenarioNumber;
    // The position is stored in whole cells. The division drops any offset inside a cell, so a
    // player saved between two cells comes back on the exact pixel origin of one.
    image.playerColumn = world.actors[0].mapX / kCellPixels;
    image.playerRow = world.actors[0].mapY / kCellPixels;
    for (int j = 0; j < kPartySlotCount; ++j) image.partyOrder[j] = LowByte(vars.partyOrder[j]);
    for (int id = 0; id < kCharacterCount; ++id) image.absent[id] = LowByte(vars.absent[id]);
    image.gold = vars.gold;
    image.playFramesLow = static_cast<int>(sys.runtime.playFramesLow);
    image.playFramesHigh = static_cast<int>(sys.runtime.playFramesHigh);
    std::copy(std::begin(vars.EventFlagTable), std::end(vars.EventFlagTable), image.eventFlags);
}

}  // namespace

bool CLoadFile::FileExists(std::u16string_view path) {
    return plat::FileExists(path);
}

// Fills the slot image only; the live state doesn't change until ApplySaveSlot is called. `slot`
// must be a valid index into saveSlots.
bool CLoadFile::ReadSaveFile(std::u16string_view path, int slot) {
    // ReadFileBytes also succeeds on a file shorter than the buffer, so the zero fill decides what
    // Unpack sees for the missing tail.
    std::vector<unsigned char> buffer(savefile::kFileBytes, 0);
    // A file that can't be opened or read leaves the slot image as it was, unlike an invalid one,
    // which is cleared below.
    if (!ReadFileBytes(path, buffer.data(), buffer.size())) return false;
    SaveSlotImage& image = mapScene->saveSlots[slot];
    savefile::Unpack(buffer.data(), image);
    // The list re-reads every save each frame: a bad one is an empty slot, quietly.
    if (!savefile::IsValid(image)) {
        // Unpack has already overwritten the slot, so the bad content has to be wiped here rather
        // than left for later readers of saveSlots.
        std::memset(&image, 0, sizeof image);
        return false;
    }
    return true;
}

// Works on a local image and touches the slot only after the file is written, so a failed write
// leaves both the slot in memory and the save on disk at their former content.
bool CLoadFile::WriteSaveFile(std::u16string_view path, int slot) {
    SaveSlotImage image;
    PackLiveState(*system, *mapScene, image);
    std::vector<unsigned char> buffer(savefile::kFileBytes, 0);
    savefile::Pack(image, buffer.data());
    // Written beside the old save and renamed over it: a failed write keeps the old one.
    if (!plat::WriteReplace(path, buffer.data(), buffer.size())) {
        ShowFileError(kCannotWrite, path);
        return false;
    }
    std::memcpy(&mapScene->saveSlots[slot], &image, sizeof image);
    return true;
}

// The reverse of PackLiveState. Both checks come before the first assignment, so a refused image
// can't leave the game half loaded.
bool CLoadFile::ApplySaveSlot(int slot) {
    const SaveSlotImage& image = mapScene->saveSlots[slot];
    if (savefile::IsEmpty(image) || !savefile::IsValid(image)) return false;
    GameTables& tables = mapScene->GetTables();
    GameVariables& vars = mapScene->GetVariables();
    for (int id = 0; id < kCharacterCount; ++id) {
        const SavedCharacter& s = image.characters[id];
        CharacterRecord& c = mapScene->characters[id];
        c.level = s.level;
        c.exp = s.exp;
        c.expToNext = s.expToNext;
        c.hp = s.hp;
        c.en = s.en;
        c.mp = s.mp;
        for (int g = 0; g < kGrowthCount; ++g) c.growth[g] = s.growth[g];
        c.accuracy = s.accuracy;
        c.evasion = s.evasion;
        c.magicAccuracy = s.magicAccuracy;
        c.resist = s.resist;
        c.criticalRate = s.criticalRate;
        for (int f = 0; f < kStatusFlagCount; ++f) c.status[f] = s.status[f];
        c.weapon = s.weapon;
        std::copy(std::begin(s.armour), std::end(s.armour), c.armour);
        c.backRow = s.backRow;
        c.learnCursor = s.learnCursor;
        c.learnedBase = s.learnedBase;
        for (int i = 0; i < kSavedLearnedMagic; ++i)
            tables.LearnedMagicList[id][i].magicId = s.learnedMagic[i];
        tables.learnedMagicCount[id] = s.learnedCount;
    }
    for (int i = 0; i < kSavedInventoryEntries; ++i)
        tables.inventory[i].itemId = image.inventoryItems[i];
    for (int i = 0; i < kSavedInventoryEntries; ++i)
        tables.itemCounts[i] = image.inventoryCounts[i];
    tables.inventoryCount = image.inventoryCount;
    // The places from the entry count on are free: the game leaves them empty, but a
    // file may hold an item there, which every page would use, sell or put on from
    // the blank cell it shows.
    for (int i = image.inventoryCount; i < kInventoryCapacity; ++i) {
        // Runs to kInventoryCapacity, not just over the saved entries, so places beyond what the
        // file stores don't keep items of the game that was running. With an entry count of 5,
        // places 5 and up are cleared. It must follow the copies above, which fill places
        // regardless of the count.
        tables.inventory[i] = InventoryEntry{};
        tables.itemCounts[i] = 0;
    }
    vars.scenarioNumber = image.scenarioNumber;
    // Back from cells to pixels; only actor 0 has its position saved.
    mapScene->actors[0].mapX = image.playerColumn * kCellPixels;
    mapScene->actors[0].mapY = image.playerRow * kCellPixels;
    for (int j = 0; j < kPartySlotCount; ++j) vars.partyOrder[j] = image.partyOrder[j];
    for (int id = 0; id < kCharacterCount; ++id) vars.absent[id] = image.absent[id];
    vars.gold = image.gold;
    // The frame counters pass through signed fields of the image; the casts both ways keep their
    // bits, so large counts survive.
    system->runtime.playFramesLow = static_cast<uint32_t>(image.playFramesLow);
    system->runtime.playFramesHigh = static_cast<uint32_t>(image.playFramesHigh);
    std::copy(std::begin(image.eventFlags), std::end(image.eventFlags), vars.EventFlagTable);
    return true;
}
