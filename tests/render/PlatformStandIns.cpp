// Stand-ins for the message box and file parts of the platform layer until
// they land: boxes go to the installed sink, paths turn '\' into '/'.
#include <string>

#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/WStr.h"

namespace plat {
namespace {
MessageSink& Sink() {
    static MessageSink sink;
    return sink;
}
}  // namespace

void MessageBox(std::u16string_view text, std::u16string_view caption) {
    if (Sink()) Sink()(text, caption);
}
void SetMessageSink(MessageSink sink) {
    Sink() = std::move(sink);
}

std::string NativePath(std::u16string_view path) {
    std::string s = wstr::ToUtf8(path);
    for (char& c : s)
        if (c == '\\') c = '/';
    return s;
}
std::FILE* OpenRead(std::u16string_view path) {
    return std::fopen(NativePath(path).c_str(), "rb");
}
}  // namespace plat
