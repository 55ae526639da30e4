// View over the data-folder readers and writers; built on the stack with the
// Game's System and MapSceneEntity pointers.
#pragma once
#include <string_view>

class System;
class MapSceneEntity;

class CLoadFile {
  public:
    CLoadFile(System* sys, MapSceneEntity* map) : system(sys), mapScene(map) {}
    virtual ~CLoadFile() = default;

    // Settings files.
    bool ReadSettingsFile(std::u16string_view path);
    bool ReadDirFile(std::u16string_view path);
    bool WriteSettingsFile(std::u16string_view path);
    bool WriteDirFile(std::u16string_view path);

    // Save files.
    bool ReadSaveFile(std::u16string_view path, int slot);

    System* system;
    MapSceneEntity* mapScene;
};
