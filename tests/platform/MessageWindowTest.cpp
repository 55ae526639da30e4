// The platform's message box on an X server of the test's own: what presses
// its OK button, and the game window's events that wait while it shows.
#include "platform/MessageWindow.h"

#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/FontRaster.h"
#include "platform/FontRasterTestSupport.h"
#include "platform/Window.h"
#include "support/MessageBoxGlyphs.h"
#include "support/WaitUntil.h"

// Named before Xlib defines None.
constexpr plat::Ev kNoEvent = plat::Ev::None;

// Last: Xlib's macros would rewrite names in the headers above.
#include "support/XServer.h"

using testsupport::XImageCopy;
using testsupport::XServer;

namespace {

// Sets an environment variable while it lives.
class EnvFor {
  public:
    EnvFor(const char* name, const char* value) : name_(name) {
        if (const char* was = std::getenv(name)) was_ = was;
        setenv(name, value, 1);
    }
    ~EnvFor() {
        if (was_)
            setenv(name_, was_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> was_;
};

class MessageWindowOnX : public ::testing::Test {
  protected:
    XServer x;
    std::optional<EnvFor> display, driver;

    void SetUp() override {
        if (!x.Up()) GTEST_SKIP() << "no Xvfb to show the box on";
        display.emplace("DISPLAY", x.Name().c_str());
        driver.emplace("SDL_VIDEODRIVER", "x11");
        ASSERT_TRUE(plat::InitVideo());
    }
    void TearDown() override {
        if (x.Up()) plat::QuitVideo();
    }

    // The box titled so, once it is drawn on the screen: its paper at the top,
    // its band below.
    Window WaitForBox(const char* title) {
        Window box = 0;
        WaitUntil([&] {
            auto found = x.WindowsTitled(title);
            XImageCopy shot;
            if (!found.empty() && x.Capture(found.front(), shot) &&
                shot.At(0, 0) == plat::kMessagePaper &&
                shot.At(0, shot.height - 1) != plat::kMessagePaper)
                box = found.front();
            return box != 0;
        });
        return box;
    }

    // Shows a box while the helper does what the player does to it, and
    // returns once the box is gone. A box the helper cannot close is closed
    // from its window's close box, and the test fails.
    void ShowWhile(const char* title, const std::function<void(Window)>& press,
                   std::u16string_view text = u"テスト") {
        std::thread helper([&] {
            Window box = WaitForBox(title);
            if (box == 0) {
                ADD_FAILURE() << "no box titled " << title;
                return;
            }
            press(box);
            testsupport::XWindowPlace place;
            if (!WaitUntil([&] { return !x.Place(box, place); })) {
                ADD_FAILURE() << title << ": the box stays open";
                x.AskToClose(box);
            }
        });
        std::u16string caption(title, title + std::char_traits<char>::length(title));
        EXPECT_TRUE(plat::ShowMessageWindow(text, caption));
        helper.join();
    }
};

// The centre of the button: what the band below the paper holds besides the band.
bool ButtonCentre(const XImageCopy& shot, int& cx, int& cy) {
    const uint32_t band = shot.At(0, shot.height - 1);
    int left = shot.width, top = shot.height, right = 0, bottom = 0;
    for (int y = 0; y < shot.height; ++y) {
        if (shot.At(0, y) != band) continue;
        for (int x = 0; x < shot.width; ++x) {
            if (shot.At(x, y) == band) continue;
            left = std::min(left, x);
            top = std::min(top, y);
            right = std::max(right, x + 1);
            bottom = std::max(bottom, y + 1);
        }
    }
    cx = (left + right) / 2;
    cy = (top + bottom) / 2;
    return left < right;
}

}  // namespace

TEST_F(MessageWindowOnX, ReturnKeypadEnterSpaceEscAndAClickOnTheButtonPressOk) {
    const struct {
        const char* title;
        KeySym key;  // NoSymbol: a click on the button
    } cases[] = {
        {"Return", XK_Return}, {"Enter", XK_KP_Enter}, {"Space", XK_space},
        {"Esc", XK_Escape},    {"Click", NoSymbol},
    };
    for (const auto& c : cases) {
        ShowWhile(c.title, [&](Window box) {
            if (c.key != NoSymbol) {
                x.Type(box, c.key);
                return;
            }
            XImageCopy shot;
            int cx = 0, cy = 0;
            if (!x.Capture(box, shot) || !ButtonCentre(shot, cx, cy)) {
                ADD_FAILURE() << "no button";
                return;
            }
            x.Click(box, cx, cy);
        });
    }
}

TEST_F(MessageWindowOnX, AKeyDownWhenTheBoxComesPressesOkAtItsFirstPressOnceLetGo) {
    // SDL never saw these keys go down: it lets their release pass unseen, and
    // takes the first repeat for a new press.
    const struct {
        const char* name;
        KeySym key;
    } keys[] = {
        {"Return", XK_Return},
        {"Enter", XK_KP_Enter},
        {"Space", XK_space},
        {"Esc", XK_Escape},
    };
    // Longer than anything here waits: the key is let go before it repeats.
    constexpr unsigned kNoRepeatMs = 60000;
    constexpr unsigned kSoonMs = 200;
    for (const bool pastRepeats : {false, true}) {
        x.RepeatAfter(pastRepeats ? kSoonMs : kNoRepeatMs);
        for (const auto& k : keys) {
            const std::string title = std::string(pastRepeats ? "Held " : "Tapped ") + k.name;
            x.KeyDown(k.key);
            ShowWhile(title.c_str(), [&](Window box) {
                if (pastRepeats) {
                    EXPECT_TRUE(x.OutlastsRepeats(box)) << title << ": the repeats press OK";
                } else {
                    EXPECT_TRUE(WaitUntil([&] { return x.Focus() == box; }))
                        << title << ": the box lacks the keys";
                }
                x.KeyUp(k.key);
                x.Strike(k.key);
            });
        }
    }
}

TEST_F(MessageWindowOnX, AKeyStillHeldWhenTheBoxGetsTheKeyboardBackDoesNotPressOk) {
    // SDL lets go of the keys when the box loses the keyboard, a little after
    // the server takes it away; the box's loss is seen here as it is queued.
    std::atomic<int> losses = 0;
    const SDL_EventFilter countLosses = [](void* data, SDL_Event* e) {
        if (e->type == SDL_WINDOWEVENT && e->window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            ++*static_cast<std::atomic<int>*>(data);
        return 1;
    };
    SDL_AddEventWatch(countLosses, &losses);
    x.KeyDown(XK_Return);
    ShowWhile("Back", [&](Window box) {
        EXPECT_TRUE(x.OutlastsRepeats(box));
        x.FocusOn(None);
        EXPECT_TRUE(WaitUntil([&] { return losses > 0; })) << "the box keeps the keyboard";
        x.FocusOn(box);
        EXPECT_TRUE(x.OutlastsRepeats(box)) << "the repeats press OK";
        x.KeyUp(XK_Return);
        x.Strike(XK_Return);
    });
    SDL_DelEventWatch(countLosses, &losses);
}

TEST_F(MessageWindowOnX, BeforeTheGameHasAFaceTheSystemsCopyDrawsTheWrappedText) {
    const plat::FontSpec spec{plat::kMessageFontHeight, 0, plat::kMessageFace,
                              plat::kMessageFontQuality};
    ASSERT_FALSE(plat::Font(spec).HasFace());
    const std::u16string text =
        u"/home/player/games/tavo/a folder with a rather long name/data/sys/item0003.dat "
        u"ファイルが見つかりません";
    XImageCopy shot;
    ShowWhile(
        "Early",
        [&](Window box) {
            EXPECT_TRUE(x.Capture(box, shot));
            x.Type(box, XK_Return);
        },
        text);
    // The game's font table is as it was.
    EXPECT_FALSE(plat::Font(spec).HasFace());

    ASSERT_TRUE(plat::AddFontFile(kTestFontPath));
    const testsupport::Glyphs want = testsupport::ExpectedGlyphs(text);
    plat::RemoveFontFile(kTestFontPath);
    EXPECT_GT(want.height, plat::kMessageLineHeight);  // more than one line
    EXPECT_EQ(testsupport::CompareGlyphs(shot.pixels, shot.width, shot.height, want), "");
}

TEST_F(MessageWindowOnX, ClosingTheBoxPressesOk) {
    ShowWhile("Close", [&](Window box) { x.AskToClose(box); });
}

TEST_F(MessageWindowOnX, TheGameWindowsResizeWhileTheBoxShowsIsTakenAfterwardsAndItHasTheKeysBack) {
    // The game window's GL libraries stay loaded to the end of the process, so
    // that what the driver keeps for itself is still attributed to it when
    // leaks are checked (the software driver's where it is installed).
    ASSERT_NE(dlopen("libGL.so.1", RTLD_NOW | RTLD_NODELETE), nullptr);
    for (const char* lib : {"libGLX_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
        dlopen(lib, RTLD_NOW | RTLD_NODELETE);
    ASSERT_TRUE(plat::CreateMainWindow("Zezav", 640, 360));
    plat::ShowMainWindow();
    Window game = 0;
    ASSERT_TRUE(WaitUntil([&] {
        auto found = x.WindowsTitled("Zezav");
        game = found.size() == 1 ? found.front() : 0;
        return game != 0 && x.Focus() == game;
    }));
    // The game has taken its focus before the box comes.
    ASSERT_TRUE(WaitUntil([] { return plat::PumpOne().kind == plat::Ev::Activate; }));
    while (plat::PumpOne().kind != kNoEvent) {
    }
    ShowWhile("Resize", [&](Window box) {
        x.Resize(game, 500, 300);
        x.Type(box, XK_Return);
    });
    bool resized = false;
    for (plat::Event e = plat::PumpOne(); e.kind != kNoEvent; e = plat::PumpOne())
        resized = resized || (e.kind == plat::Ev::Resized && e.w == 500 && e.h == 300);
    EXPECT_TRUE(resized);
    EXPECT_TRUE(WaitUntil([&] { return x.Focus() == game; })) << "the keys stay elsewhere";
    plat::DestroyMainWindow();
}
