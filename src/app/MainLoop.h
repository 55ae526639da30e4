// The main loop: one game frame per iteration until the quit message.
#pragma once
#include "app/FramePacer.h"
#include "platform/Window.h"

enum class LoopEnd { Quit, Failed };

// Program-wide window state the loop and the window procedure share.
struct WindowContext {
    plat::Rect savedPlacement;
    int clientWidth = 1280;
    int clientHeight = 720;
    // The size the program last gave the window, until SDL reports it back.
    int sizeSetWidth = 0;
    int sizeSetHeight = 0;
};

// Turns one window event into the System words the loop reads (the window
// procedure). Returns false for the quit message.
bool WndProc(const plat::Event& ev, WindowContext& win);

// Runs frames until the quit message (LoopEnd::Quit) or a fatal failure whose
// message has already been shown (LoopEnd::Failed).
LoopEnd RunMainLoop(FramePacer& pacer, WindowContext& win);

// One frame; false ends the loop with `end` set.
bool RunOneFrame(FramePacer& pacer, WindowContext& win, LoopEnd& end);
