// The one window of the program and its events. SDL2 underneath; nothing above
// the platform layer sees SDL.
#pragma once
#include <cstdint>
#include <deque>
#include <vector>

namespace plat {

enum class Ev {
    None,        // no event waiting
    Quit,        // the quit message: the loop ends
    Close,       // the window is asked to close (close box, system menu)
    Activate,    // the window gained focus
    Deactivate,  // the window lost focus
    Command40,   // Esc accelerator
    Command50,   // Alt+Enter accelerator
    Resized,     // the client size changed; w, h hold it
    Other,       // taken and dropped
};

struct Event {
    Ev kind = Ev::None;
    int w = 0, h = 0;
};

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

// Test form of the window's event source: while a queue is installed, PumpOne
// takes its events front first (Ev::None when it is empty) instead of SDL's,
// and the calls that change the window are written down in it.
struct EventQueue {
    std::deque<Event> events;
    std::vector<Rect> sizesSet;      // every SetClientSize, as {0, 0, w, h}
    Rect window{0, 0, 1280, 720};    // the window's rectangle
    Rect display{0, 0, 1920, 1080};  // what EnterBorderless covers
    int borderlessEntered = 0;
    int borderlessLeft = 0;
    int minimized = 0;

    void Push(Ev kind, int w = 0, int h = 0) { events.push_back(Event{kind, w, h}); }
};
// Installs the queue (nullptr: back to SDL); not owned. Either way a quit
// posted and not yet taken is forgotten.
void UseEventQueue(EventQueue* queue);

// Video subsystem (stands for registering the window class).
bool InitVideo();
void QuitVideo();
bool CreateMainWindow(const char* title, int clientWidth, int clientHeight);
bool HasWindow();
void ShowMainWindow();
void MinimizeMainWindow();
void DestroyMainWindow();
// Posts the quit message, as PostQuitMessage(0) does.
void PostQuit();

// Takes at most one event from the queue.
Event PumpOne();

void GetClientSize(int& w, int& h);
void SetClientSize(int w, int h);
// Saves the window rectangle and covers the window's display without a border.
// False (window unchanged) when the display cannot be queried.
bool EnterBorderless(Rect& saved);
void LeaveBorderless(const Rect& saved);

// Screen saver inhibition; only what this program changed is restored.
void SetScreenSaverEnabled(bool on);
void ShowCursor();

uint32_t ProcessId();
uint32_t MainThreadId();

// For the GPU and input parts of the layer: the SDL_Window*, or nullptr.
void* NativeWindowHandle();

}  // namespace plat
