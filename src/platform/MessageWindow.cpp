#include "platform/MessageWindow.h"

#include <SDL.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/MessagePicture.h"
#include "platform/OkKeys.h"
#include "platform/WStr.h"
#include "platform/Window.h"

namespace plat {
namespace {

constexpr Uint32 kPollMs = 10;
constexpr int kBytesPerPixel = 4;

struct BoxState {
    SDL_Window* window = nullptr;
    Uint32 id = 0;
    Uint32 shownAt = 0;  // keys that went down before the box came take no part in it
    // OK keys that were down when the box came or got the keyboard: their
    // repeats are no press, even the first, which SDL takes for a new one since
    // it forgot the keys that were down when the keyboard moved. Each waits to
    // be let go, which on X only the server's own release tells.
    std::vector<SDL_Keycode> held;
    Rect button{};
    bool armed = false;  // the button went down under the pointer
    bool pressed = false;
    bool redraw = false;
};

bool InButton(const BoxState& s, int x, int y) {
    const Rect& b = s.button;
    return x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h;
}

// Takes the box's own events out of the queue; everything else waits there for
// the game. The box is modal, so every key pressed while it shows is its own.
int SDLCALL TakeBoxEvents(void* data, SDL_Event* e) {
    BoxState& s = *static_cast<BoxState*>(data);
    switch (e->type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (SDL_TICKS_PASSED(s.shownAt, e->key.timestamp)) return 1;
            const SDL_Keycode k = e->key.keysym.sym;
            if (!IsOkKey(k)) return 0;
            const auto held = std::find(s.held.begin(), s.held.end(), k);
            if (e->type == SDL_KEYDOWN) {
                if (e->key.repeat == 0 && held == s.held.end()) s.pressed = true;
            } else if (held != s.held.end() && e->key.windowID == s.id) {
                // SDL lets go of every key it had down when a window loses the
                // keyboard, held or not: those of the window the box took it from
                // are no release, and the box's own are undone when it gets the
                // keyboard back.
                s.held.erase(held);
            }
            return 0;
        }
        case SDL_TEXTINPUT:
        case SDL_TEXTEDITING:
            return e->text.windowID == s.id ? 0 : 1;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e->button.windowID != s.id) return 1;
            if (e->button.button == SDL_BUTTON_LEFT) {
                const bool inside = InButton(s, e->button.x, e->button.y);
                if (e->type == SDL_MOUSEBUTTONDOWN)
                    s.armed = inside;
                else if (s.armed && inside)
                    s.pressed = true;
                else
                    s.armed = false;
            }
            return 0;
        case SDL_MOUSEMOTION:
            return e->motion.windowID == s.id ? 0 : 1;
        case SDL_SYSWMEVENT: {
            // Asked for by the box alone.
            SDL_Keycode key;
            if (s.window && !OkKeysReported(*e, s.window, s.held) && OkKeyLetGo(*e, s.window, key))
                std::erase(s.held, key);
            return 0;
        }
        case SDL_WINDOWEVENT:
            if (e->window.windowID != s.id) return 1;
            if (e->window.event == SDL_WINDOWEVENT_EXPOSED) s.redraw = true;
            if (e->window.event == SDL_WINDOWEVENT_FOCUS_GAINED && s.window &&
                !ReportsKeymaps(s.window))
                s.held = OkKeysDown(s.window);
            if (e->window.event == SDL_WINDOWEVENT_CLOSE) s.pressed = true;
            return 0;
        default:
            return 1;
    }
}

void Present(SDL_Window* box, SDL_Surface* picture) {
    SDL_Surface* surface = SDL_GetWindowSurface(box);
    if (!surface) return;
    SDL_BlitSurface(picture, nullptr, surface, nullptr);
    SDL_UpdateWindowSurface(box);
}

// Sets a hint for as long as it lives, then puts back what was there.
class HintFor {
  public:
    HintFor(const char* name, const char* value) : name_(name) {
        if (const char* was = SDL_GetHint(name)) {
            was_ = was;
            had_ = true;
        }
        SDL_SetHint(name, value);
    }
    ~HintFor() {
        if (had_)
            SDL_SetHint(name_, was_.c_str());
        else
            SDL_ResetHint(name_);
    }
    HintFor(const HintFor&) = delete;
    HintFor& operator=(const HintFor&) = delete;

  private:
    const char* name_;
    std::string was_;
    bool had_ = false;
};

// Lets the clicks through while it lives (the game's window drops them).
class MouseButtonsFor {
  public:
    MouseButtonsFor()
        : down_(SDL_EventState(SDL_MOUSEBUTTONDOWN, SDL_ENABLE)),
          up_(SDL_EventState(SDL_MOUSEBUTTONUP, SDL_ENABLE)) {}
    ~MouseButtonsFor() {
        SDL_EventState(SDL_MOUSEBUTTONDOWN, down_);
        SDL_EventState(SDL_MOUSEBUTTONUP, up_);
    }
    MouseButtonsFor(const MouseButtonsFor&) = delete;
    MouseButtonsFor& operator=(const MouseButtonsFor&) = delete;

  private:
    Uint8 down_, up_;
};

// Lets the window system's own events through while it lives: the X server's
// keymap reports.
class SystemEventsFor {
  public:
    SystemEventsFor() : was_(SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE)) {}
    ~SystemEventsFor() { SDL_EventState(SDL_SYSWMEVENT, was_); }
    SystemEventsFor(const SystemEventsFor&) = delete;
    SystemEventsFor& operator=(const SystemEventsFor&) = delete;

  private:
    Uint8 was_;
};

}  // namespace

bool ShowMessageWindow(std::u16string_view text, std::u16string_view caption) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    // Video drivers without a screen would show the box to nobody.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy")
        return false;
    // SDL's windows and events belong to the thread that made the game's window.
    if (MainThreadId() != 0 && MainThreadId() != static_cast<uint32_t>(::syscall(SYS_gettid)))
        return false;
    MessagePicture pic;
    if (!DrawMessagePicture(text, pic)) return false;
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> picture(
        SDL_CreateRGBSurfaceWithFormatFrom(pic.pixels.data(), pic.width, pic.height, 32,
                                           pic.width * kBytesPerPixel, SDL_PIXELFORMAT_RGB888),
        SDL_FreeSurface);
    if (!picture) return false;

    auto* game = static_cast<SDL_Window*>(NativeWindowHandle());
    const int display = game ? std::max(SDL_GetWindowDisplayIndex(game), 0) : 0;
    // The box is drawn in memory and copied to the window: no GL is needed.
    HintFor software(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Closing the box is pressing OK, not a request to end the program.
    HintFor noQuit(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // A click on OK counts however soon it follows the box's getting the keyboard:
    // SDL drops a click it takes in within a few milliseconds of the focus, and a
    // busy machine can take both in at once.
    HintFor clickThrough(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    const std::string title = wstr::ToUtf8(caption);
    SDL_Window* box = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                                       SDL_WINDOWPOS_CENTERED_DISPLAY(display), pic.width,
                                       pic.height, SDL_WINDOW_HIDDEN);
    if (!box) return false;
    MouseButtonsFor clicks;
    SystemEventsFor keymaps;
    SDL_Window* const focused = SDL_GetKeyboardFocus();
    BoxState state;
    state.window = box;
    state.id = SDL_GetWindowID(box);
    state.button = pic.button;
    SDL_PumpEvents();
    // The keys asked for now stand for every keymap report and release queued so far.
    SDL_FlushEvent(SDL_SYSWMEVENT);
    state.shownAt = SDL_GetTicks();
    state.held = OkKeysDown(box);
    SDL_ShowWindow(box);
    SDL_RaiseWindow(box);
    SDL_SetWindowInputFocus(box);
    Present(box, picture.get());
    while (!state.pressed) {
        SDL_PumpEvents();
        SDL_FilterEvents(TakeBoxEvents, &state);
        if (state.redraw) {
            state.redraw = false;
            Present(box, picture.get());
        }
        if (!state.pressed) SDL_Delay(kPollMs);
    }
    SDL_DestroyWindow(box);
    state.window = nullptr;
    // The keys go back to the game window if they were its before, with or
    // without a window manager to see to it.
    if (game && focused == game) {
        SDL_RaiseWindow(game);
        SDL_SetWindowInputFocus(game);
    }
    // What the box's window said on its way out is no concern of the game's.
    SDL_PumpEvents();
    SDL_FilterEvents(TakeBoxEvents, &state);
    return true;
}

}  // namespace plat
