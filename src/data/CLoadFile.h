// View over the data-folder readers and writers; built on the stack with the
// Game's System and MapSceneEntity pointers.
#pragma once
#include <cstddef>
#include <string_view>

class System;
class MapSceneEntity;
struct FileNameList;

class CLoadFile {
  public:
    CLoadFile(System* sys, MapSceneEntity* map) : system(sys), mapScene(map) {}
    virtual ~CLoadFile() = default;

    // Name tables, description tables and file-name lists of the data folder.
    bool ReadCharacterNames(std::u16string_view path);
    bool ReadSystemText(std::u16string_view path);
    bool ReadItemNames(std::u16string_view path);
    bool ReadMagicNames(std::u16string_view path);
    bool ReadMonsterNames(std::u16string_view path);
    bool ReadEventText(std::u16string_view path);
    bool ReadItemDescriptions(std::u16string_view path);
    bool ReadMagicDescriptions(std::u16string_view path);
    bool ReadSoundList(std::u16string_view path);
    bool ReadScenarioFileList(std::u16string_view path);
    bool ReadGraphicsList(std::u16string_view path);
    bool ReadScenarioGraphicsList(std::u16string_view path);
    bool ReadSharedGraphicsList(std::u16string_view path);
    // A sound list read into a list of the caller's, as ReadSoundList reads it.
    static bool ReadSoundListInto(std::u16string_view path, FileNameList& list);
    // The rows ReadGraphicsList, ReadScenarioGraphicsList and
    // ReadSharedGraphicsList read, into `list`.
    static bool ReadGraphicsListInto(std::u16string_view path, FileNameList& list);
    static bool ReadScenarioGraphicsListInto(std::u16string_view path, FileNameList& list);
    static bool ReadSharedGraphicsListInto(std::u16string_view path, FileNameList& list);
    // A map file into the map planes: its width, height and a new buffer of
    // its 19 planes, which replaces (and frees) the one held before. False,
    // with the missing-file message and nothing changed, for a file that can't
    // be read or whose size the field can't take (see ParseMap).
    bool ReadMapFile(std::u16string_view path);
    // The first count bytes of a file; a shorter file fills less.
    bool ReadFileBytes(std::u16string_view path, void* buffer, size_t count);
    // Frees the map planes and clears their pointer.
    bool FreeMap();

    // Settings files.
    bool ReadSettingsFile(std::u16string_view path);
    bool ReadDirFile(std::u16string_view path);
    bool WriteSettingsFile(std::u16string_view path);
    bool WriteDirFile(std::u16string_view path);

    // Save files.
    bool ReadSaveFile(std::u16string_view path, int slot);
    // Live state into slot image `slot` and the file; the old file stays whole
    // when the write fails.
    bool WriteSaveFile(std::u16string_view path, int slot);
    // Slot image into the live state; false, changing nothing, for an empty or
    // invalid image. The inventory's places from its entry count on come out empty.
    bool ApplySaveSlot(int slot);
    bool FileExists(std::u16string_view path);

    System* system;
    MapSceneEntity* mapScene;
};
