#include "data/CLoadFile.h"

// Placeholder until the save files are read: every slot stays empty.
bool CLoadFile::ReadSaveFile(std::u16string_view, int) {
    return true;
}
