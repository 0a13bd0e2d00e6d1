// WindowMemory — the window's size, place and full-screen state kept in the settings store (PlayerSettings),
// so the game opens where the player left it. Recall fills what the command line did not choose; Remember
// writes what changed. Headless runs (the demo, offscreen scripts) neither read nor write it: they would move
// the player's window.
#pragma once
#include "app/platform/Window.h"

class WindowMemory {
public:
    // The stored place and full screen into `settings`; the size only when `keepSize` is false.
    static void Recall(Window::Settings& settings, bool keepSize);
    // The window's windowed place and size.
    static void Remember(const Window& window);
};
