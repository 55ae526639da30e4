// Key events pushed into SDL's queue, as the window system would post them.
// The keyboard's event watch sees each one as it is pushed.
#pragma once
#include <SDL.h>

inline void PushKey(bool down, SDL_Scancode scan, SDL_Keycode sym = SDLK_UNKNOWN) {
    SDL_Event ev{};
    ev.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    ev.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    ev.key.keysym.scancode = scan;
    ev.key.keysym.sym = sym != SDLK_UNKNOWN ? sym : SDL_GetKeyFromScancode(scan);
    SDL_PushEvent(&ev);
}
inline void Press(SDL_Scancode scan) {
    PushKey(true, scan);
}
inline void Release(SDL_Scancode scan) {
    PushKey(false, scan);
}
