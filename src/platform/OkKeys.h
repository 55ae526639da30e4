// The keys that press a message box's OK button, and which of them are down.
#pragma once
#include <SDL.h>

#include <vector>

namespace plat {

// Return, the keypad's Enter, Space and Esc.
bool IsOkKey(SDL_Keycode key);

// The OK keys that are down at this moment on the window's display, wherever
// they went down. On X this is the server's word: SDL knows only the keys that
// went down in one of its windows, and forgets them when the keyboard moves to
// another.
std::vector<SDL_Keycode> OkKeysDown(SDL_Window* window);

// Whether the window's display reports its keymap in events of its own (X does, with
// SDL's SDL_SYSWMEVENT enabled).
bool ReportsKeymaps(SDL_Window* window);

// When `e` is the X server's report of its keymap, sets `down` to the OK keys down
// at the moment of the report and returns true. The server reports it right after a
// window gains the keyboard, in order with the key events: a query made when the
// focus event is handled, later, would take a key pressed since for one held.
bool OkKeysReported(const SDL_Event& e, SDL_Window* window, std::vector<SDL_Keycode>& down);

// When `e` is the X server's word that an OK key was let go on the keyboard, sets `key`
// to it and returns true. SDL passes a release on only for a key it knows to be down,
// and it forgets the keys when the keyboard moves between windows: a key held across
// that comes up unseen but for this. Releases a program sent are no word of the keyboard,
// and with SDL's detectable auto-repeat a held key's repeats come as presses alone.
bool OkKeyLetGo(const SDL_Event& e, SDL_Window* window, SDL_Keycode& key);

}  // namespace plat
