// UTF-8 sources to UTF-16LE data files: conversion, glyph check, line files.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace datagen {

std::u16string Utf16(std::string_view utf8);
std::string Utf8(std::u16string_view text);

// True when the glyph atlas holds the character (the repertoire ranges).
bool InRepertoire(char16_t c);
// Throws DataError naming where when a character has no glyph.
void CheckGlyphs(std::u16string_view text, const std::string& where);

// Byte-order mark, then each line with CR LF.
std::vector<uint8_t> Utf16Lines(const std::vector<std::u16string>& lines);
void AppendUnits(std::vector<uint8_t>& bytes, std::u16string_view text);

// Lines of a UTF-8 source file without their line ends; comment lines ("#" first) dropped.
std::vector<std::string> ReadSourceLines(const std::filesystem::path& path);
// Splits a source line at '|' and trims blanks around each field.
std::vector<std::string> SplitFields(const std::string& line);
int ToInt(const std::string& field, const std::string& where);

}  // namespace datagen
