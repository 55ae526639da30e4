/*
 * Works out which of the keys that press OK are down and when one is let go, asking the X server
 * where the window has one and SDL's own key state elsewhere. The table pairs SDL's name for a key
 * with X's, and X keycodes are turned into keysyms to be looked up in it. Nothing is remembered
 * between calls: the caller owns the list of held keys, which a keymap report replaces whole and a
 * release shortens by the one key it names.
 */
#include "platform/OkKeys.h"

#include <SDL_syswm.h>
#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <iterator>

namespace plat {
namespace {

struct OkKey {
    SDL_Keycode key;
    KeySym sym;  // what the X server calls it
};

constexpr OkKey kOkKeys[] = {
    {SDLK_RETURN, XK_Return},
    {SDLK_KP_ENTER, XK_KP_Enter},
    {SDLK_SPACE, XK_space},
    {SDLK_ESCAPE, XK_Escape},
};

constexpr int kKeycodes = 256;
constexpr int kBitsPerByte = 8;
constexpr int kKeymapBytes = kKeycodes / kBitsPerByte;

Display* XDisplayOf(SDL_Window* window) {
    if (!window) return nullptr;
    SDL_SysWMinfo info;
    // SDL reads this version to learn which layout of the struct the caller was built with, so it
    // must be set before the call.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    return info.info.x11.display;
}

// The X event SDL passed on in `e` when it is of this type, or nullptr.
const XEvent* XEventOf(const SDL_Event& e, int type) {
    if (e.type != SDL_SYSWMEVENT || !e.syswm.msg || e.syswm.msg->subsystem != SDL_SYSWM_X11)
        return nullptr;
    const XEvent& x = e.syswm.msg->msg.x11.event;
    return x.type == type ? &x : nullptr;
}

// The OK keys among those of an X keymap, a bit for each keycode. Several keys
// may bear one name: the server's keycodes are looked up one by one.
std::vector<SDL_Keycode> OkKeysIn(Display* display, const char (&keymap)[kKeymapBytes]) {
    std::vector<SDL_Keycode> down;
    for (int code = 0; code < kKeycodes; ++code) {
        // Keycode 36, for example, is bit 4 of byte 4: 36 / 8 = 4 and 36 % 8 = 4.
        if (!(keymap[code / kBitsPerByte] & (1 << (code % kBitsPerByte)))) continue;
        // Group 0, level 0 is the key's unshifted sym in the first layout, so a held Shift does
        // not change the match.
        const KeySym sym = XkbKeycodeToKeysym(display, static_cast<KeyCode>(code), 0, 0);
        for (const OkKey& k : kOkKeys)
            if (k.sym == sym && std::find(down.begin(), down.end(), k.key) == down.end())
                down.push_back(k.key);
    }
    return down;
}

}  // namespace

bool IsOkKey(SDL_Keycode key) {
    return std::any_of(std::begin(kOkKeys), std::end(kOkKeys),
                       [key](const OkKey& k) { return k.key == key; });
}

bool ReportsKeymaps(SDL_Window* window) {
    return XDisplayOf(window) != nullptr;
}

std::vector<SDL_Keycode> OkKeysDown(SDL_Window* window) {
    Display* display = XDisplayOf(window);
    if (!display) {
        std::vector<SDL_Keycode> down;
        // SDL's array is indexed by scancode, so each keycode is converted first.
        const Uint8* state = SDL_GetKeyboardState(nullptr);
        for (const OkKey& k : kOkKeys)
            if (state[SDL_GetScancodeFromKey(k.key)]) down.push_back(k.key);
        return down;
    }
    char keymap[kKeymapBytes];
    XQueryKeymap(display, keymap);
    return OkKeysIn(display, keymap);
}

bool OkKeysReported(const SDL_Event& e, SDL_Window* window, std::vector<SDL_Keycode>& down) {
    const XEvent* x = XEventOf(e, KeymapNotify);
    Display* display = XDisplayOf(window);
    if (!x || !display) return false;
    down = OkKeysIn(display, x->xkeymap.key_vector);
    return true;
}

bool OkKeyLetGo(const SDL_Event& e, SDL_Window* window, SDL_Keycode& key) {
    const XEvent* x = XEventOf(e, KeyRelease);
    Display* display = XDisplayOf(window);
    // The server marks events made by XSendEvent with send_event; those say nothing about the real
    // key.
    if (!x || x->xkey.send_event || !display) return false;
    const KeySym sym = XkbKeycodeToKeysym(display, static_cast<KeyCode>(x->xkey.keycode), 0, 0);
    for (const OkKey& k : kOkKeys) {
        if (k.sym != sym) continue;
        key = k.key;
        return true;
    }
    return false;
}

}  // namespace plat
