// A file of the data folder: the folder followed by a relative name, bounded
// to one path buffer.
#pragma once
#include <string_view>

#include "app/System.h"
#include "platform/WStr.h"

struct DataPath {
    DataPath(const System& sys, std::u16string_view name) {
        ok = wstr::Copy(units, kPathUnits, wstr::View(sys.dataFolder, kPathUnits)) &&
             wstr::Append(units, kPathUnits, name);
    }
    std::u16string_view View() const { return wstr::View(units, kPathUnits); }

    char16_t units[kPathUnits] = {};
    bool ok;  // false: the name did not fit, and the path is cut
};
