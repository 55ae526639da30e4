// Modal message boxes (no owner window, OK button). Tests install a sink that
// records instead of showing anything.
#pragma once
#include <functional>
#include <string_view>

namespace plat {

using MessageSink = std::function<void(std::u16string_view text, std::u16string_view caption)>;

void MessageBox(std::u16string_view text, std::u16string_view caption);
// Replaces the box with a sink; an empty function restores the real box.
void SetMessageSink(MessageSink sink);

}  // namespace plat
