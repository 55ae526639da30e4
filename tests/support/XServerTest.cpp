// The test X server's own word on a held key: it must not say the key
// outlasted its repeats when none came.
#include <gtest/gtest.h>

#include "support/WaitUntil.h"
// Last: Xlib's macros would rewrite names in the headers above.
#include "support/XServer.h"

using testsupport::XServer;
using testsupport::XWindowPlace;

namespace {

// A plain window of a connection of its own, shown and given the keyboard.
class PlainWindow {
  public:
    explicit PlainWindow(XServer& x) : display_(XOpenDisplay(x.Name().c_str())) {
        if (!display_) return;
        window_ =
            XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 100, 100, 0, 0, 0);
        XMapWindow(display_, window_);
        XSync(display_, False);
    }
    ~PlainWindow() {
        if (display_) XCloseDisplay(display_);
    }
    PlainWindow(const PlainWindow&) = delete;
    PlainWindow& operator=(const PlainWindow&) = delete;

    Window id() const { return window_; }
    void Close() {
        XDestroyWindow(display_, window_);
        XSync(display_, False);
    }

  private:
    Display* display_;
    Window window_ = 0;
};

}  // namespace

TEST(XServer, AKeyOutlastsItsRepeatsOnlyWhenTheyCameAndTheWindowStays) {
    constexpr unsigned kSoonMs = 100;
    constexpr unsigned kNoRepeatMs = 60000;
    // Only the case without repeats waits the whole limit: a short one does there.
    constexpr int kShortLimitSeconds = 2;
    constexpr int kLimitSeconds = XServer::kRepeatLimitSeconds;
    const struct {
        const char* what;
        unsigned repeatAfterMs;
        bool closed;  // the window goes away while the key is held
        int limitSeconds;
        bool outlasts;
    } cases[] = {
        {"repeats came", kSoonMs, false, kLimitSeconds, true},
        {"no repeat came", kNoRepeatMs, false, kShortLimitSeconds, false},
        {"the window went away", kSoonMs, true, kLimitSeconds, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        XServer x;
        if (!x.Up()) GTEST_SKIP() << "no Xvfb";
        PlainWindow w(x);
        XWindowPlace place;
        ASSERT_TRUE(WaitUntil([&] { return x.Place(w.id(), place); }));
        x.FocusOn(w.id());
        x.RepeatAfter(c.repeatAfterMs);
        if (c.closed) w.Close();
        x.KeyDown(XK_Return);
        EXPECT_EQ(x.OutlastsRepeats(w.id(), c.limitSeconds), c.outlasts);
        x.KeyUp(XK_Return);
    }
}
