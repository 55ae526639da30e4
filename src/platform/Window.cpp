/*
 * Owns the game's one SDL window and turns SDL's event stream into the program's own events, one
 * for each PumpOne call. InitVideo comes before CreateMainWindow, and the window starts hidden
 * until it is shown. The state lives in file-level variables without locks. When an EventQueue is
 * set, it stands in for SDL: events come from it, and size, minimize and borderless changes are
 * recorded in it. Key presses scripted through the environment are pushed into SDL's queue, so
 * they take the same path as real ones.
 */
#include "platform/Window.h"

#include <SDL.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/MessageBox.h"
#include "platform/MessageWindow.h"

namespace plat {

namespace {

SDL_Window* g_window = nullptr;
bool g_videoUp = false;
bool g_quitPosted = false;
// The wish is kept even while video is down; InitVideo applies it.
bool g_screenSaverWanted = true;
bool g_screenSaverChanged = false;
// Zero until a main window has been made; ShowMessageWindow skips its thread check while it is.
uint32_t g_mainThreadId = 0;
// The size last asked for, which GetClientSize reports when there is no window. A resize by the
// user does not update it.
int g_lastW = 0, g_lastH = 0;
// Borrowed, not owned: the caller must keep the queue alive until another one or nullptr is set.
EventQueue* g_queue = nullptr;

// Scripted key presses for unattended runs
// (TAVO_SCRIPT_KEYS="60:esc,30:altenter,100:+left,130:z,160:-left"): each is
// pushed as a key event once PumpOne has been called that many times. The game
// keys (up, down, left, right, z, x, a, s) are tapped, pressed and let go in the
// same frame; with a "+" before the name the key is pressed and stays held until
// the same name with a "-" lets it go.
enum class Stroke { Down, Up, Tap };
// A key of 0 stands for closing the window. The default stroke serves esc and altenter, which are
// pressed without a release being pushed.
struct ScriptedKey {
    unsigned call;
    SDL_Keycode key;
    Uint16 mod;
    Stroke stroke = Stroke::Down;
};
std::vector<ScriptedKey> g_script;
unsigned g_pumpCalls = 0;

constexpr std::pair<const char*, SDL_Keycode> kGameKeys[] = {
    {"up", SDLK_UP}, {"down", SDLK_DOWN}, {"left", SDLK_LEFT}, {"right", SDLK_RIGHT},
    {"z", SDLK_z},   {"x", SDLK_x},       {"a", SDLK_a},       {"s", SDLK_s}};

void LoadScript() {
    // Video can be brought up again after QuitVideo, so the script and its call count start
    // afresh.
    g_script.clear();
    g_pumpCalls = 0;
    const char* s = std::getenv("TAVO_SCRIPT_KEYS");
    if (!s) return;
    std::string text(s);
    size_t i = 0;
    while (i < text.size()) {
        size_t j = text.find(',', i);
        if (j == std::string::npos) j = text.size();
        std::string item = text.substr(i, j - i);
        size_t colon = item.find(':');
        if (colon != std::string::npos) {
            // strtoul stops at the colon. An item without a number gets 0, while the first counted
            // call is 1.
            unsigned call = static_cast<unsigned>(std::strtoul(item.c_str(), nullptr, 10));
            std::string name = item.substr(colon + 1);
            if (name == "esc") g_script.push_back({call, SDLK_ESCAPE, 0});
            if (name == "altenter") g_script.push_back({call, SDLK_RETURN, KMOD_LALT});
            if (name == "close") g_script.push_back({call, 0, 0});
            // "100:+left" becomes call 100, Down, "left"; "160:-left" becomes Up, and a bare
            // "130:z" stays a Tap. A name found neither here nor above adds nothing.
            Stroke stroke = Stroke::Tap;
            if (!name.empty() && (name[0] == '+' || name[0] == '-')) {
                stroke = name[0] == '+' ? Stroke::Down : Stroke::Up;
                name.erase(0, 1);
            }
            for (const auto& [keyName, key] : kGameKeys)
                if (name == keyName) g_script.push_back({call, key, 0, stroke});
        }
        i = j + 1;
    }
}

void PushScripted() {
    for (const ScriptedKey& k : g_script) {
        // The whole list is searched at each call, so items may stand in any order and several may
        // share a call number.
        if (k.call != g_pumpCalls) continue;
        SDL_Event e{};
        if (k.key == 0) {
            e.type = SDL_WINDOWEVENT;
            e.window.event = SDL_WINDOWEVENT_CLOSE;
            e.window.windowID = g_window ? SDL_GetWindowID(g_window) : 0;
            SDL_PushEvent(&e);
            continue;
        }
        e.key.keysym.sym = k.key;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(k.key);
        e.key.keysym.mod = k.mod;
        e.key.windowID = g_window ? SDL_GetWindowID(g_window) : 0;
        // A Tap passes both this test and the next, so its press is queued ahead of its release.
        if (k.stroke != Stroke::Up) {
            e.type = SDL_KEYDOWN;
            e.key.state = SDL_PRESSED;
            SDL_PushEvent(&e);
        }
        if (k.stroke != Stroke::Down) {
            e.type = SDL_KEYUP;
            e.key.state = SDL_RELEASED;
            SDL_PushEvent(&e);
        }
    }
}

}  // namespace

bool InitVideo() {
    // A repeated call changes nothing and does not reload the script.
    if (g_videoUp) return true;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) return false;
    g_videoUp = true;
    // Mouse and text input play no part; dropping them keeps one event per frame for keys.
    for (Uint32 t :
         {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_MOUSEWHEEL, SDL_TEXTINPUT,
          SDL_TEXTEDITING, SDL_FINGERMOTION, SDL_FINGERDOWN, SDL_FINGERUP})
        SDL_EventState(t, SDL_IGNORE);
    // SDL turns the screen saver off by default when video starts, so the wanted case needs a call
    // of its own.
    if (!g_screenSaverWanted) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
    LoadScript();
    // ShowMessageWindow needs SDL's video, so it is offered from here on and withdrawn in
    // QuitVideo before SDL goes down.
    SetMessageScreen(ShowMessageWindow);
    return true;
}

// DestroyMainWindow belongs before this: SDL_Quit takes SDL's windows with it, and g_window is not
// cleared here.
void QuitVideo() {
    if (!g_videoUp) return;
    SetMessageScreen(nullptr);
    SDL_Quit();
    g_videoUp = false;
}

bool CreateMainWindow(const char* title, int clientWidth, int clientHeight) {
    if (!g_videoUp) return false;
    // SDL applies GL attributes when a window is created, so they must be set before
    // SDL_CreateWindow. The context itself is not made here.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    g_window = SDL_CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                clientWidth, clientHeight,
                                SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    if (!g_window) return false;
    g_lastW = clientWidth;
    g_lastH = clientHeight;
    // The thread that makes the window is the one message boxes may be shown from.
    g_mainThreadId = static_cast<uint32_t>(::syscall(SYS_gettid));
    g_quitPosted = false;
    return true;
}

bool HasWindow() {
    return g_window != nullptr;
}

void ShowMainWindow() {
    if (g_window) SDL_ShowWindow(g_window);
}

// Passing nullptr goes back to SDL's events. A quit posted under the former source is dropped, so
// it does not surface in the new one.
void UseEventQueue(EventQueue* queue) {
    g_queue = queue;
    g_quitPosted = false;
}

void MinimizeMainWindow() {
    if (g_queue) ++g_queue->minimized;
    if (g_window) SDL_MinimizeWindow(g_window);
}

// The remembered size stays, so GetClientSize still has an answer afterwards.
void DestroyMainWindow() {
    if (!g_window) return;
    SDL_DestroyWindow(g_window);
    g_window = nullptr;
}

void PostQuit() {
    g_quitPosted = true;
}

Event PumpOne() {
    Event ev;
    if (g_quitPosted) {
        // Cleared as it is delivered: several PostQuit calls before a pump yield one Quit, and it
        // overtakes events already queued.
        g_quitPosted = false;
        ev.kind = Ev::Quit;
        return ev;
    }
    if (g_queue) {
        if (g_queue->events.empty()) return ev;
        ev = g_queue->events.front();
        g_queue->events.pop_front();
        return ev;
    }
    if (!g_videoUp) return ev;
    ++g_pumpCalls;
    if (!g_script.empty()) PushScripted();
    SDL_PumpEvents();
    SDL_Event e;
    if (!SDL_PollEvent(&e)) return ev;
    // An event that no case below translates is still reported, as Other, so the caller knows one
    // was taken.
    ev.kind = Ev::Other;
    switch (e.type) {
        case SDL_QUIT:
            ev.kind = Ev::Close;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    ev.kind = Ev::Close;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    ev.kind = Ev::Activate;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    ev.kind = Ev::Deactivate;
                    break;
                // SDL sends this for any change of size, whether made by the user or through
                // SDL_SetWindowSize.
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    ev.kind = Ev::Resized;
                    ev.w = e.window.data1;
                    ev.h = e.window.data2;
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN:
            // The two accelerators; other keys are read by polling.
            if (e.key.keysym.sym == SDLK_ESCAPE && e.key.repeat == 0) ev.kind = Ev::Command40;
            // Either Alt key counts, and the repeat test makes a held combination give one
            // command. Return without Alt stays Other.
            if ((e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) &&
                (e.key.keysym.mod & KMOD_ALT) && e.key.repeat == 0)
                ev.kind = Ev::Command50;
            break;
        default:
            break;
    }
    return ev;
}

void GetClientSize(int& w, int& h) {
    if (g_queue) {
        w = g_queue->window.w;
        h = g_queue->window.h;
    } else if (g_window) {
        SDL_GetWindowSize(g_window, &w, &h);
    } else {
        w = g_lastW;
        h = g_lastH;
    }
}

void SetClientSize(int w, int h) {
    if (g_queue) {
        g_queue->sizesSet.push_back(Rect{0, 0, w, h});
        g_queue->window.w = w;
        g_queue->window.h = h;
        return;
    }
    g_lastW = w;
    g_lastH = h;
    if (g_window) SDL_SetWindowSize(g_window, w, h);
}

// Writes saved only on success, so a caller's earlier rectangle survives a failure. The same
// rectangle is meant to be handed to LeaveBorderless.
bool EnterBorderless(Rect& saved) {
    if (g_queue) {
        ++g_queue->borderlessEntered;
        saved = g_queue->window;
        g_queue->window = g_queue->display;
        return true;
    }
    if (!g_window) return false;
    int display = SDL_GetWindowDisplayIndex(g_window);
    SDL_Rect bounds;
    if (display < 0 || SDL_GetDisplayBounds(display, &bounds) != 0) return false;
    Rect r;
    // Read before going fullscreen, since afterwards the window would report the fullscreen
    // geometry.
    SDL_GetWindowPosition(g_window, &r.x, &r.y);
    SDL_GetWindowSize(g_window, &r.w, &r.h);
    if (SDL_SetWindowFullscreen(g_window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return false;
    saved = r;
    return true;
}

void LeaveBorderless(const Rect& saved) {
    if (g_queue) {
        ++g_queue->borderlessLeft;
        if (saved.w > 0 && saved.h > 0) g_queue->window = saved;
        return;
    }
    if (!g_window) return;
    // Fullscreen is left first so that the size and position below apply to the ordinary window.
    // An empty saved rectangle leaves both to SDL.
    SDL_SetWindowFullscreen(g_window, 0);
    if (saved.w > 0 && saved.h > 0) {
        SDL_SetWindowSize(g_window, saved.w, saved.h);
        SDL_SetWindowPosition(g_window, saved.x, saved.y);
    }
    SDL_ShowWindow(g_window);
}

// Turning it on does nothing until it has been turned off at least once; after that, each call
// takes effect, or is kept for InitVideo while video is down.
void SetScreenSaverEnabled(bool on) {
    // Only undo what this program did: SDL's inhibit is released by enabling again.
    if (!on) g_screenSaverChanged = true;
    if (on && !g_screenSaverChanged) return;
    g_screenSaverWanted = on;
    if (!g_videoUp) return;
    if (on)
        SDL_EnableScreenSaver();
    else
        SDL_DisableScreenSaver();
}

void ShowCursor() {
    if (g_videoUp) SDL_ShowCursor(SDL_ENABLE);
}

uint32_t ProcessId() {
    return static_cast<uint32_t>(::getpid());
}
uint32_t MainThreadId() {
    return g_mainThreadId;
}

// The handle is the SDL_Window itself, which ShowMessageWindow casts back, and not the window
// system's own. It is null while no window exists.
void* NativeWindowHandle() {
    return g_window;
}

}  // namespace plat
