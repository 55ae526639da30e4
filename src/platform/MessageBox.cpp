/*
 * Sends each message down the first route that is open. A hold on the calling thread comes before
 * everything else; a box then tries the sink, the screen function and at last the standard error
 * stream, while an error text goes straight to that stream.
 */
#include "platform/MessageBox.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/WStr.h"

namespace plat {

namespace {
MessageSink g_sink;
ShowOnScreen g_screen = nullptr;
// Per thread, so a worker's hold does not catch the main thread's messages.
thread_local HeldMessages* t_hold = nullptr;
}  // namespace

void SetMessageSink(MessageSink sink) {
    g_sink = std::move(sink);
}

void SetMessageScreen(ShowOnScreen show) {
    g_screen = show;
}

void MessageBox(std::u16string_view text, std::u16string_view caption) {
    if (t_hold) {
        t_hold->held_.push_back({true, std::u16string(text), std::u16string(caption), {}});
        return;
    }
    if (g_sink) {
        g_sink(text, caption);
        return;
    }
    // Under the test runner or a key script nobody is there to press OK.
    bool headless =
        std::getenv("TAVO_TEST") != nullptr || std::getenv("TAVO_SCRIPT_KEYS") != nullptr;
    if (headless || !g_screen || !g_screen(text, caption)) {
        std::fprintf(stderr, "[%s] %s\n", wstr::ToUtf8(caption).c_str(),
                     wstr::ToUtf8(text).c_str());
    }
}

void ErrorText(std::string_view text) {
    if (t_hold) {
        t_hold->held_.push_back({false, {}, {}, std::string(text)});
        return;
    }
    std::fwrite(text.data(), 1, text.size(), stderr);
}

void HeldMessages::Show() {
    // Emptied before replay: if this same object is the thread's current hold, the messages are
    // added to it again without disturbing the loop.
    std::vector<Held> held = std::move(held_);
    held_.clear();
    for (const Held& h : held) {
        if (h.box)
            MessageBox(h.text, h.caption);
        else
            ErrorText(h.error);
    }
}

// Remembers the outer hold for the destructor to put back, so nested holds must end in reverse
// order.
HoldMessages::HoldMessages(HeldMessages& into) : previous_(t_hold) {
    t_hold = &into;
}

HoldMessages::~HoldMessages() {
    t_hold = previous_;
}

}  // namespace plat
