// The file message box: the file's path as this system names it, one blank
// and the message (caption "Message").
#pragma once
#include <string_view>

constexpr const char16_t* kFileNotFound = u"ファイルが見つかりません";

// Nothing happens when message is null.
void ShowFileError(const char16_t* message, std::u16string_view path);
