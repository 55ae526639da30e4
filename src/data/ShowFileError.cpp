/*
 * Joins path and message into one text and shows it in a message box.
 */
#include "data/ShowFileError.h"

#include <string>

#include "app/MessageTexts.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"

void ShowFileError(const char16_t* message, std::u16string_view path) {
    // Appending a null pointer would be undefined.
    if (!message) return;
    std::u16string text = plat::DisplayPath(path);
    text += u" ";
    text += message;
    plat::MessageBox(text, kCaptionMessage);
}
