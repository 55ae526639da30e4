// Host paths in the form the program reads them (UTF-16 with backslashes) and
// paths in the form its messages show them.
#pragma once
#include <filesystem>
#include <string>

#include "platform/WStr.h"

// The host path as messages show it to the player.
inline std::u16string ShownForm(const std::filesystem::path& p) {
    return wstr::FromUtf8(p.string());
}
// A program-form path as messages show it, its names as written.
inline std::u16string ShownForm(std::u16string programForm) {
    for (char16_t& c : programForm)
        if (c == u'\\') c = u'/';
    return programForm;
}

inline std::u16string ProgramForm(const std::filesystem::path& p) {
    std::u16string s = wstr::FromUtf8(p.string());
    for (char16_t& c : s)
        if (c == u'/') c = u'\\';
    return s;
}
