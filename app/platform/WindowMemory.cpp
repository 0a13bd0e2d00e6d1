/*
 * Carries the window's placement between the settings store and the Window: Recall fills the
 * settings that Open takes, Remember saves from an open window.
 */
#include "app/platform/WindowMemory.h"

#include "game/data/PlayerSettings.h"

void WindowMemory::Recall(Window::Settings& settings, bool keepSize)
{
    const PlayerSettings::Window stored = PlayerSettings::LoadWindow();
    if (!keepSize && stored.sized) {
        settings.width = stored.width;
        settings.height = stored.height;
    }
    settings.placed = stored.placed;
    settings.x = stored.x;
    settings.y = stored.y;
    settings.fullscreen = PlayerSettings::Load().fullscreen;
}

void WindowMemory::Remember(const Window& window)
{
    // In full screen this gives the placement kept on entering it, not the desktop's size.
    const Window::Placement p = window.GetWindowedPlacement();
    if (p.width <= 0 || p.height <= 0) return;      // no window (it did not open)
    PlayerSettings::SaveWindow({true, true, p.width, p.height, p.x, p.y});
}
