// Message boxes written down instead of shown, for as long as a RecordBoxes lives.
#pragma once
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/MessageBox.h"
#include "platform/WStr.h"

namespace testsupport {

// Each message box reaches the sink that a RecordBoxes installs and is appended to the caller's
// vector as a Box, equal to another only if text and caption both match.
struct Box {
    std::u16string text, caption;
    bool operator==(const Box&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << wstr::ToUtf8(b.text) << " [" << wstr::ToUtf8(b.caption) << "]";
}

class RecordBoxes {
  public:
    // The sink keeps a reference to the vector, which must therefore outlive this object.
    explicit RecordBoxes(std::vector<Box>& boxes) {
        plat::SetMessageSink([&boxes](std::u16string_view t, std::u16string_view c) {
            boxes.push_back({std::u16string(t), std::u16string(c)});
        });
    }
    // Puts in an empty sink, not the previous one, so recorders do not nest.
    ~RecordBoxes() { plat::SetMessageSink({}); }
    RecordBoxes(const RecordBoxes&) = delete;
    RecordBoxes& operator=(const RecordBoxes&) = delete;
};

}  // namespace testsupport
