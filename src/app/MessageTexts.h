// Captions of the program's message boxes, and the texts more than one place shows.
#pragma once

constexpr char16_t kCaptionMessage[] = u"Message";
constexpr char16_t kCaptionError[] = u"Error";

// A device that failed, re-created or not.
constexpr char16_t kDeviceFailed[] = u"失敗しました。";
// The device could not be created (at start-up or after a loss).
constexpr char16_t kGraphicsInitFailed[] = u"DirectGraphicsの初期化に失敗しました。";
// A texture load step of the start-up schedule failed.
constexpr char16_t kLoadStepFailed[] = u"失敗しました。4";
