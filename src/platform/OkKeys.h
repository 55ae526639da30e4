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

}  // namespace plat
