#include "platform/MessageBox.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/WStr.h"

namespace plat {

namespace {
MessageSink g_sink;
}

void SetMessageSink(MessageSink sink) {
    g_sink = std::move(sink);
}

void MessageBox(std::u16string_view text, std::u16string_view caption) {
    if (g_sink) {
        g_sink(text, caption);
        return;
    }
    std::string t = wstr::ToUtf8(text);
    std::string c = wstr::ToUtf8(caption);
    // Under the test runner a box must never wait for a click.
    bool headless = std::getenv("TAVO_TEST") != nullptr;
    if (headless ||
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, c.c_str(), t.c_str(), nullptr) != 0) {
        std::fprintf(stderr, "[%s] %s\n", c.c_str(), t.c_str());
    }
}

}  // namespace plat
