// The message box as the player meets it: the real program on an X server of
// the test's own, started with a data file missing.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/FontRaster.h"
#include "platform/FontRasterTestSupport.h"
#include "platform/WStr.h"
#include "support/MessageBoxGlyphs.h"
#include "support/Process.h"
#include "support/TempDir.h"
#include "support/WaitUntil.h"
// Last: Xlib's macros would rewrite names in the headers above.
#include "support/XServer.h"

namespace fs = std::filesystem;
using testsupport::ExpectedGlyphs;
using testsupport::Glyphs;
using testsupport::XImageCopy;
using testsupport::XServer;
using testsupport::XWindowPlace;

namespace {

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;

// A key held this long goes down, and is let go once the next box shows,
// before it repeats: the box always comes while it is down.
constexpr unsigned long kTillTheBoxShows = 0;
// Longer than anything here waits: a key held down does not repeat.
constexpr unsigned kNoRepeatMs = 60000;

std::string HoldName(unsigned long holdMs) {
    return holdMs == kTillTheBoxShows ? "till the next box shows" : std::to_string(holdMs) + " ms";
}

// A key that goes down and comes up after holdMs on the server's clock; held
// on when it is to be let go once the next box shows.
void Hold(XServer& x, KeySym key, unsigned long holdMs) {
    if (holdMs == kTillTheBoxShows)
        x.KeyDown(key);
    else
        x.Tap(key, holdMs);
}

// One new press of the key, once the box has the keyboard, closes it; a box
// it leaves open is closed from its close box.
void ExpectClosedByOnePress(XServer& x, Window box, KeySym key) {
    ASSERT_TRUE(WaitUntil([&] { return x.Focus() == box; })) << "the box lacks the keys";
    x.Strike(key);
    XWindowPlace place;
    EXPECT_TRUE(WaitUntil([&] { return !x.Place(box, place); }))
        << "the first press leaves the box open";
    if (x.Place(box, place)) x.AskToClose(box);
}

class MessageBoxOnScreen : public ::testing::Test {
  protected:
    TempDir dir;
    fs::path exe = dir / "tavo";
    fs::path runtime = dir / "run";

    void SetUp() override {
        ASSERT_TRUE(plat::AddFontFile(kTestFontPath));
        fs::copy_file(fs::path(TAVO_BUILD_DIR) / "tavo", exe);
        fs::create_directory(runtime);
        dir.Write("dir.txt", Utf16Bytes(u"data\\"));
    }
    void TearDown() override { plat::RemoveFontFile(kTestFontPath); }

    // A player's environment: no test runner, no key script.
    std::map<std::string, std::string> Env(const std::string& display, const std::string& driver) {
        std::map<std::string, std::string> env{
            {"SDL_VIDEODRIVER", driver},
            {"XDG_RUNTIME_DIR", runtime.string()},
            {"ALSOFT_DRIVERS", "null"},
            // Mesa's libraries leak; ours are checked in-process.
            {"ASAN_OPTIONS", "detect_leaks=0"}};
        if (!display.empty()) env["DISPLAY"] = display;
        return env;
    }
    const std::vector<std::string> notATest{"TAVO_TEST", "TAVO_SCRIPT_KEYS"};

    // The sample data folder without one of its files.
    void DataWithout(const fs::path& missing) {
        const fs::path from = fs::path(TAVO_BUILD_DIR) / "data";
        for (const auto& e : fs::recursive_directory_iterator(from)) {
            const fs::path rel = fs::relative(e.path(), from);
            const fs::path to = dir / "data" / rel;
            if (e.is_directory()) {
                fs::create_directories(to);
            } else if (rel != missing) {
                fs::create_directories(to.parent_path());
                fs::create_symlink(e.path(), to);
            }
        }
    }

    // The boxes the program shows when its item table is missing, in order.
    std::vector<std::u16string> MissingItemTableTexts() {
        DataWithout("sys/item0003.dat");
        const fs::path missing = fs::canonical(dir.path()) / "data" / "sys" / "item0003.dat";
        return {wstr::FromUtf8(missing.string()) + u" ファイルが見つかりません",
                u"ゲームの初期化に失敗しました。"};
    }

    // A box titled with its caption that is not among those seen, once it shows
    // the text; 0 when none comes (the failure is reported).
    Window NextBox(XServer& x, Child& child, const std::u16string& text, std::vector<Window>& seen,
                   const char* caption = "Message") {
        const Glyphs want = ExpectedGlyphs(text);
        EXPECT_GT(want.width, 0);
        Window box = 0;
        std::string last = "no box";
        WaitUntil([&] {
            for (Window w : x.WindowsTitled(caption)) {
                if (std::find(seen.begin(), seen.end(), w) != seen.end()) continue;
                XImageCopy shot;
                if (!x.Capture(w, shot)) continue;
                last = testsupport::CompareGlyphs(shot.pixels, shot.width, shot.height, want);
                if (last.empty()) box = w;
            }
            return box != 0 || !child.Running();
        });
        if (box == 0)
            ADD_FAILURE() << wstr::ToUtf8(text) << ": " << last << "\n" << child.Wait(1).err;
        else
            seen.push_back(box);
        return box;
    }
};

}  // namespace

TEST_F(MessageBoxOnScreen, BoxesShowTheFilesOwnPathInTheGamesFaceAndReturnClosesEach) {
    XServer x;
    if (!x.Up()) GTEST_SKIP() << "no Xvfb to show the box on";
    const std::vector<std::u16string> texts = MissingItemTableTexts();
    Child child(exe, Env(x.Name(), "x11"), dir / "err.txt", notATest);

    std::vector<Window> seen;
    for (const std::u16string& text : texts) {
        const Window box = NextBox(x, child, text, seen);
        ASSERT_NE(box, 0u);

        XWindowPlace place;
        ASSERT_TRUE(x.Place(box, place));
        EXPECT_NEAR(place.x + place.width / 2, kScreenWidth / 2, 1);
        EXPECT_NEAR(place.y + place.height / 2, kScreenHeight / 2, 1);
        // The program waits for the player.
        EXPECT_TRUE(child.Running());

        x.Type(box, XK_Return);
        ASSERT_TRUE(WaitUntil([&] { return !x.Place(box, place); })) << "the box stays open";
    }

    ChildResult r = child.Wait();
    ASSERT_TRUE(r.exited) << r.err;
    EXPECT_EQ(r.code, 1) << r.err;
    // Shown, so not written out as text.
    EXPECT_EQ(r.err.find("[Message]"), std::string::npos) << r.err;
}

TEST_F(MessageBoxOnScreen, AReturnHeldFromTheFirstBoxOnDoesNotCloseTheSecond) {
    XServer x;
    if (!x.Up()) GTEST_SKIP() << "no Xvfb to show the box on";
    const std::vector<std::u16string> texts = MissingItemTableTexts();
    Child child(exe, Env(x.Name(), "x11"), dir / "err.txt", notATest);

    std::vector<Window> seen;
    const Window first = NextBox(x, child, texts[0], seen);
    ASSERT_NE(first, 0u);
    ASSERT_TRUE(WaitUntil([&] { return x.Focus() == first; })) << "the box lacks the keys";
    x.KeyDown(XK_Return);
    XWindowPlace place;
    EXPECT_TRUE(WaitUntil([&] { return !x.Place(first, place); })) << "the first box stays open";

    const Window second = NextBox(x, child, texts[1], seen);
    if (second != 0) {
        EXPECT_TRUE(x.OutlastsRepeats(second)) << "the repeats close the second box";
    }
    x.KeyUp(XK_Return);
    ASSERT_NE(second, 0u);
    x.Strike(XK_Return);
    EXPECT_TRUE(WaitUntil([&] { return !x.Place(second, place); })) << "a new press leaves it open";

    ChildResult r = child.Wait();
    ASSERT_TRUE(r.exited) << r.err;
    EXPECT_EQ(r.code, 1) << r.err;
}

TEST_F(MessageBoxOnScreen, AReturnTappedOnTheFirstBoxLeavesTheSecondToItsFirstPress) {
    XServer x;
    if (!x.Up()) GTEST_SKIP() << "no Xvfb to show the box on";
    x.RepeatAfter(kNoRepeatMs);
    const std::vector<std::u16string> texts = MissingItemTableTexts();
    for (const unsigned long holdMs : {50ul, 120ul, 300ul, kTillTheBoxShows}) {
        SCOPED_TRACE(testing::Message() << "Return held " << HoldName(holdMs));
        Child child(exe, Env(x.Name(), "x11"), dir / "err.txt", notATest);
        std::vector<Window> seen;
        const Window first = NextBox(x, child, texts[0], seen);
        ASSERT_NE(first, 0u);
        ASSERT_TRUE(WaitUntil([&] { return x.Focus() == first; })) << "the box lacks the keys";
        Hold(x, XK_Return, holdMs);
        XWindowPlace place;
        EXPECT_TRUE(WaitUntil([&] { return !x.Place(first, place); }))
            << "the first box stays open";

        const Window second = NextBox(x, child, texts[1], seen);
        if (holdMs == kTillTheBoxShows) x.KeyUp(XK_Return);
        ASSERT_NE(second, 0u);
        ExpectClosedByOnePress(x, second, XK_Return);
        ChildResult r = child.Wait();
        ASSERT_TRUE(r.exited) << r.err;
        EXPECT_EQ(r.code, 1) << r.err;
    }
}

TEST_F(MessageBoxOnScreen, AnEscTappedToQuitLeavesTheBoxOfTheUnwrittenSettingsToItsFirstEsc) {
    XServer x;
    if (!x.Up()) GTEST_SKIP() << "no Xvfb to show the box on";
    x.RepeatAfter(kNoRepeatMs);
    fs::create_directory_symlink(fs::path(TAVO_BUILD_DIR) / "data", dir / "data");
    constexpr unsigned long kTapMs = 50;
    // The game's window once it has the keyboard; 0 when it never gets it.
    const auto gameWindow = [&](Child& child) {
        Window game = 0;
        WaitUntil([&] {
            const auto found = x.WindowsTitled("Zezav");
            game = found.size() == 1 && x.Focus() == found.front() ? found.front() : 0;
            return game != 0 || !child.Running();
        });
        return game;
    };
    {
        // The first game writes its settings on the way out.
        Child first(exe, Env(x.Name(), "x11"), dir / "err.txt", notATest);
        ASSERT_NE(gameWindow(first), 0u) << first.Wait(1).err;
        x.Tap(XK_Escape, kTapMs);
        ChildResult r = first.Wait();
        ASSERT_TRUE(r.exited && r.code == 0) << r.err;
    }
    ASSERT_TRUE(fs::exists(dir / "Game.ini"));
    fs::permissions(dir / "Game.ini", fs::perms::owner_read | fs::perms::group_read);

    for (const unsigned long holdMs : {kTapMs, kTillTheBoxShows}) {
        SCOPED_TRACE(testing::Message() << "Esc held " << HoldName(holdMs));
        Child child(exe, Env(x.Name(), "x11"), dir / "err.txt", notATest);
        ASSERT_NE(gameWindow(child), 0u) << child.Wait(1).err;
        Hold(x, XK_Escape, holdMs);
        std::vector<Window> seen;
        const Window box = NextBox(x, child, u"ini書き込みに失敗しました。", seen, "Error");
        if (holdMs == kTillTheBoxShows) x.KeyUp(XK_Escape);
        ASSERT_NE(box, 0u);
        ExpectClosedByOnePress(x, box, XK_Escape);
        ChildResult r = child.Wait();
        ASSERT_TRUE(r.exited) << r.err;
        EXPECT_EQ(r.code, 1) << r.err;
    }
}

TEST_F(MessageBoxOnScreen, WithoutAScreenTheMessagesGoToStandardError) {
    const std::vector<std::u16string> texts = MissingItemTableTexts();
    const struct {
        const char* what;
        const char* driver;
        std::vector<std::string> lines;
    } cases[] = {
        // Windows can be made, but nobody sees them.
        {"off-screen video",
         "offscreen",
         {"[Message] " + wstr::ToUtf8(texts[0]) + "\n",
          "[Message] " + wstr::ToUtf8(texts[1]) + "\n"}},
        // No display at all: the video does not start.
        {"no display", "x11", {"[Message] 失敗\n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Child child(exe, Env("", c.driver), dir / "err.txt", notATest);
        ChildResult r = child.Wait();
        ASSERT_TRUE(r.exited) << r.err;
        EXPECT_EQ(r.code, 1) << r.err;
        size_t from = 0;
        for (const std::string& line : c.lines) {
            const size_t at = r.err.find(line, from);
            EXPECT_NE(at, std::string::npos) << line << "in\n" << r.err;
            if (at != std::string::npos) from = at + line.size();
        }
    }
}
