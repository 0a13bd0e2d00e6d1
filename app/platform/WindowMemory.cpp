#include "app/platform/WindowMemory.h"

#include "engine/SettingsStore.h"
#include "game/data/PlayerSettings.h"

void WindowMemory::Recall(Window::Settings& settings, bool keepSize)
{
    const SettingsStore& store = SettingsStore::Default();
    const int width = store.GetInt(WIDTH, 0), height = store.GetInt(HEIGHT, 0);
    // A size too small to use (a damaged store) is no size: the default fits the display.
    if (!keepSize && width >= MIN_WIDTH && height >= MIN_HEIGHT) {
        settings.width = width;
        settings.height = height;
    }
    if (store.HasKey(X) && store.HasKey(Y)) {
        settings.placed = true;
        settings.x = store.GetInt(X, 0);
        settings.y = store.GetInt(Y, 0);
    }
    settings.fullscreen = PlayerSettings::Load().fullscreen;
}

void WindowMemory::Remember(const Window& window)
{
    const Window::Placement p = window.GetWindowedPlacement();
    if (p.width < MIN_WIDTH || p.height < MIN_HEIGHT) return;
    SettingsStore& store = SettingsStore::Default();
    const auto set = [&store](const char* key, int value) {
        if (!store.HasKey(key) || store.GetInt(key, 0) != value) store.SetInt(key, value);
    };
    set(WIDTH, p.width);
    set(HEIGHT, p.height);
    set(X, p.x);
    set(Y, p.y);
}
