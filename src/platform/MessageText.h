// A message box's text laid out in lines no wider than the box allows.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// Lines of the text, each at most `width` pixels wide by `advance` (a unit's
// width). Line breaks in the text are kept. A line ends at its last blank
// (which is dropped); a line without one ends after its last path separator
// or beside a full-width character (not before closing punctuation), and a run
// with no such place is cut where it reaches the width. A line holds at least
// one unit.
std::vector<std::u16string> WrapMessageText(std::u16string_view text, int width,
                                            const std::function<int(char16_t)>& advance);

}  // namespace plat
