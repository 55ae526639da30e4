// Modal message boxes (no owner window, OK button). Tests install a sink that
// records instead of showing anything.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

using MessageSink = std::function<void(std::u16string_view text, std::u16string_view caption)>;

void MessageBox(std::u16string_view text, std::u16string_view caption);
// Replaces the box with a sink; an empty function restores the real box.
void SetMessageSink(MessageSink sink);

// What shows a box on the screen: false when it could not, and the text goes to
// the standard error stream. The video start installs the platform's window and
// takes it away again at the end (nullptr); until then boxes are text.
using ShowOnScreen = bool (*)(std::u16string_view text, std::u16string_view caption);
void SetMessageScreen(ShowOnScreen show);

// Text written to the standard error stream as it stands (UTF-8, newline
// included by the caller).
void ErrorText(std::string_view text);

// The boxes and error texts of work done on a worker thread, in the order they
// were given, to be shown later on the main thread.
class HeldMessages {
  public:
    // Shows every held message in order, as if given now; the hold is emptied.
    void Show();

    struct Held {
        bool box;
        std::u16string text, caption;  // a box
        std::string error;             // an error text
        bool operator==(const Held&) const = default;
    };
    const std::vector<Held>& Messages() const { return held_; }

  private:
    friend void MessageBox(std::u16string_view, std::u16string_view);
    friend void ErrorText(std::string_view);
    std::vector<Held> held_;
};

// While it lives, the boxes and error texts of this thread go into `into`
// instead of being shown. Holds nest; the innermost one takes the messages.
class HoldMessages {
  public:
    explicit HoldMessages(HeldMessages& into);
    ~HoldMessages();
    HoldMessages(const HoldMessages&) = delete;
    HoldMessages& operator=(const HoldMessages&) = delete;

  private:
    HeldMessages* previous_;
};

}  // namespace plat
