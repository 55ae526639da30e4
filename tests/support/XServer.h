// An X server of the test's own (Xvfb on a free display) and what a player does
// there: find a window by its title, look at it, type a key into it, hold one down.
#pragma once
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/WaitUntil.h"

extern char** environ;

namespace testsupport {

// A window's pixels as 0x00RRGGBB, rows top-down.
struct XImageCopy {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

struct XWindowPlace {
    int x = 0, y = 0, width = 0, height = 0;  // x and y on the root window
};

class XServer {
  public:
    static constexpr int kStartLimitMs = 120000;
    static constexpr unsigned long kFingerPauseMs = 50;
    static constexpr unsigned kRepeatIntervalMs = 40;
    static constexpr int kRepeatLimitSeconds = 120;

    XServer() {
        if (!OnPath("Xvfb")) return;
        int fds[2];
        if (::pipe(fds) != 0) return;
        std::string fd = std::to_string(fds[1]);
        std::vector<std::string> args = {"Xvfb", "-displayfd",   fd,          "-screen",
                                         "0",    "1280x1024x24", "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addclose(&fa, fds[0]);
        posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp(&pid_, "Xvfb", &fa, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&fa);
        ::close(fds[1]);
        // The server writes its display number once it takes connections.
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        while (pid_ > 0 && ::poll(&p, 1, kStartLimitMs) == 1) {
            char c;
            if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        ::close(fds[0]);
        if (number.empty()) return;
        name_ = ":" + number;
        display_ = XOpenDisplay(name_.c_str());
        if (!display_) return;
        XSetErrorHandler(IgnoreErrors);
        // Held keys repeat, as on a player's desktop, whatever the server's default.
        XAutoRepeatOn(display_);
    }
    ~XServer() {
        if (display_) XCloseDisplay(display_);
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    bool Up() const { return display_ != nullptr; }
    const std::string& Name() const { return name_; }

    // The viewable windows titled so, in the stacking order.
    std::vector<Window> WindowsTitled(const std::string& title) {
        std::vector<Window> found;
        Collect(DefaultRootWindow(display_), title, found);
        return found;
    }

    bool Place(Window w, XWindowPlace& out) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(display_, w, &a) || a.map_state != IsViewable) return false;
        Window child;
        XTranslateCoordinates(display_, w, DefaultRootWindow(display_), 0, 0, &out.x, &out.y,
                              &child);
        out.width = a.width;
        out.height = a.height;
        return true;
    }

    // False when the window is gone or not on the screen.
    bool Capture(Window w, XImageCopy& out) {
        XWindowPlace place;
        if (!Place(w, place)) return false;
        XImage* image = XGetImage(display_, w, 0, 0, static_cast<unsigned>(place.width),
                                  static_cast<unsigned>(place.height), AllPlanes, ZPixmap);
        if (!image) return false;
        out.width = place.width;
        out.height = place.height;
        out.pixels.resize(static_cast<size_t>(out.width) * out.height);
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x)
                out.pixels[static_cast<size_t>(y) * out.width + x] =
                    static_cast<uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF);
        XDestroyImage(image);
        return true;
    }

    // The window that has the keyboard (0 when none has it).
    Window Focus() {
        Window w = 0;
        int revert = 0;
        XGetInputFocus(display_, &w, &revert);
        return w == PointerRoot ? 0 : w;
    }

    // A key pressed and let go in the window, as the keyboard sends it.
    void Type(Window w, KeySym sym) {
        for (int type : {KeyPress, KeyRelease}) {
            XEvent e{};
            e.xkey.type = type;
            e.xkey.display = display_;
            e.xkey.window = w;
            e.xkey.root = DefaultRootWindow(display_);
            e.xkey.subwindow = None;
            e.xkey.time = CurrentTime;
            e.xkey.same_screen = True;
            e.xkey.keycode = XKeysymToKeycode(display_, sym);
            XSendEvent(display_, w, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &e);
        }
        XFlush(display_);
    }

    // Gives the keyboard to the window (None: to no window), as a window
    // manager does when the player turns to another.
    void FocusOn(Window w) {
        XSetInputFocus(display_, w, RevertToNone, CurrentTime);
        XSync(display_, False);
    }

    // A key going down or up on the keyboard itself: the server keeps it down
    // and repeats it to whichever window has the keyboard, as a player's does.
    void KeyDown(KeySym sym) { FakeKey(sym, true, 0); }
    void KeyUp(KeySym sym) { FakeKey(sym, false, 0); }
    // A key pressed anew on the keyboard and let go, as a finger does it. SDL
    // takes a release that a press of the key follows within the same couple
    // of milliseconds of the server's clock for the two halves of a repeat,
    // so the server puts a finger's pause before each half.
    void Strike(KeySym sym) {
        FakeKey(sym, true, kFingerPauseMs);
        FakeKey(sym, false, kFingerPauseMs);
    }
    // A key that goes down now and comes up after this long on the server's clock.
    void Tap(KeySym sym, unsigned long holdMs) {
        FakeKey(sym, true, 0);
        FakeKey(sym, false, holdMs);
    }
    // A held key starts to repeat after this long, then repeats at the interval.
    void RepeatAfter(unsigned delayMs, unsigned intervalMs = kRepeatIntervalMs) {
        XkbSetAutoRepeatRate(display_, XkbUseCoreKbd, delayMs, intervalMs);
        XSync(display_, False);
    }

    // From now on the key presses the window gets are counted, besides going
    // to their owner.
    void CountKeyPresses(Window w) {
        XSelectInput(display_, w, KeyPressMask);
        XSync(display_, False);
        presses_[w] = 0;
    }
    // The key presses the window got since counting began.
    int KeyPresses(Window w) {
        while (XPending(display_) > 0) {
            XEvent e;
            XNextEvent(display_, &e);
            if (e.type == KeyPress) ++presses_[e.xkey.window];
        }
        return presses_[w];
    }

    // Waits until the window has the keyboard and has got two repeats of a key
    // held down there: false when it went away first, or when no two repeats came
    // within the limit.
    bool OutlastsRepeats(Window w, int limitSeconds = kRepeatLimitSeconds) {
        XWindowPlace place;
        if (!WaitUntil([&] { return Focus() == w || !Place(w, place); })) return false;
        CountKeyPresses(w);
        const bool repeated =
            WaitUntil([&] { return KeyPresses(w) >= 2 || !Place(w, place); }, limitSeconds);
        return repeated && Place(w, place);
    }

    // A click of the first button at (x, y) in the window, the pointer moved there first.
    void Click(Window w, int x, int y) {
        XWarpPointer(display_, None, w, 0, 0, 0, 0, x, y);
        XSync(display_, False);
        for (int type : {ButtonPress, ButtonRelease}) {
            XEvent e{};
            e.xbutton.type = type;
            e.xbutton.display = display_;
            e.xbutton.window = w;
            e.xbutton.root = DefaultRootWindow(display_);
            e.xbutton.time = CurrentTime;
            e.xbutton.x = x;
            e.xbutton.y = y;
            e.xbutton.button = Button1;
            e.xbutton.same_screen = True;
            if (type == ButtonRelease) e.xbutton.state = Button1Mask;
            XSendEvent(display_, w, True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask,
                       &e);
        }
        XFlush(display_);
    }

    // The window manager's request to close the window (its close box).
    void AskToClose(Window w) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = w;
        e.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(display_, w, False, NoEventMask, &e);
        XFlush(display_);
    }

    // Resizes the window and returns once the server has done it.
    void Resize(Window w, int width, int height) {
        XResizeWindow(display_, w, static_cast<unsigned>(width), static_cast<unsigned>(height));
        XSync(display_, False);
    }

  private:
    void FakeKey(KeySym sym, bool down, unsigned long pauseMs) {
        XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, sym), down ? True : False, pauseMs);
        XSync(display_, False);
    }

    static int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

    static bool OnPath(const char* program) {
        const char* path = std::getenv("PATH");
        std::string dirs = path ? path : "";
        size_t i = 0;
        while (i <= dirs.size()) {
            size_t j = dirs.find(':', i);
            if (j == std::string::npos) j = dirs.size();
            std::filesystem::path candidate =
                std::filesystem::path(dirs.substr(i, j - i)) / program;
            if (::access(candidate.c_str(), X_OK) == 0) return true;
            i = j + 1;
        }
        return false;
    }

    void Collect(Window w, const std::string& title, std::vector<Window>& found) {
        char* name = nullptr;
        if (XFetchName(display_, w, &name) && name) {
            XWindowAttributes a;
            if (title == name && XGetWindowAttributes(display_, w, &a) && a.map_state == IsViewable)
                found.push_back(w);
            XFree(name);
        }
        Window root, parent;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display_, w, &root, &parent, &children, &count)) return;
        for (unsigned i = 0; i < count; ++i) Collect(children[i], title, found);
        if (children) XFree(children);
    }

    pid_t pid_ = -1;
    std::string name_;
    Display* display_ = nullptr;
    std::map<Window, int> presses_;
};

}  // namespace testsupport
