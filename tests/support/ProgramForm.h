// Host paths in the form the program reads them: UTF-16 with backslashes.
#pragma once
#include <filesystem>
#include <string>

#include "platform/WStr.h"

inline std::u16string ProgramForm(const std::filesystem::path& p) {
    std::u16string s = wstr::FromUtf8(p.string());
    for (char16_t& c : s)
        if (c == u'/') c = u'\\';
    return s;
}
