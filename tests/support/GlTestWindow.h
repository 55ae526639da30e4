// A window for tests of the real OpenGL device: SDL's off-screen video driver
// unless the environment names another, an OpenGL 3.3 core context's
// attributes, and the GL library held to the end of the process, so that what
// the driver keeps for itself is still attributed to it when leaks are checked.
#pragma once
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace testsupport {

// Fails the current test (and returns nullptr) when no window can be made.
inline SDL_Window* OpenGlTestWindow(int width, int height) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);  // x11 under Xvfb also works
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        ADD_FAILURE() << SDL_GetError();
        return nullptr;
    }
    static const bool held = SDL_GL_LoadLibrary(nullptr) == 0;
    if (!held) {
        ADD_FAILURE() << SDL_GetError();
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_Window* window = SDL_CreateWindow("Zezav", 0, 0, width, height, SDL_WINDOW_OPENGL);
    if (!window) ADD_FAILURE() << SDL_GetError();
    return window;
}

}  // namespace testsupport
