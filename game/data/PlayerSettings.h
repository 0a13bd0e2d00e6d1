// PlayerSettings — the player's own settings, kept in the settings store and applied the moment they change:
// the music and effects volumes (the mixer's two groups), the audio offset, full screen and vertical sync (the
// app hears those two through onChanged), and where the desktop window was. A missing key reads as its
// default, a stored value out of range as the nearest allowed one.
#pragma once
#include "engine/Notification.h"

class PlayerSettings {
public:
    static constexpr const char* MUSIC_VOLUME = "music_volume";        // float 0..1
    static constexpr const char* EFFECTS_VOLUME = "effects_volume";    // float 0..1
    static constexpr const char* AUDIO_OFFSET_MS = "audio_offset_ms";  // integer milliseconds
    static constexpr const char* FULLSCREEN = "fullscreen";            // 0 or 1
    static constexpr const char* VSYNC = "vsync";                      // 0 or 1
    static constexpr const char* WINDOW_W = "window_w";                // the window when not full screen,
    static constexpr const char* WINDOW_H = "window_h";                // in screen units
    static constexpr const char* WINDOW_X = "window_x";
    static constexpr const char* WINDOW_Y = "window_y";
    static constexpr int WINDOW_MIN_WIDTH = 180, WINDOW_MIN_HEIGHT = 320;   // the window's own minimum

    static constexpr float DEFAULT_MUSIC_VOLUME = 1.0f;
    static constexpr float DEFAULT_EFFECTS_VOLUME = 0.8f;
    static constexpr int AUDIO_OFFSET_LIMIT_MS = 300;                  // either way

    struct Values {
        float musicVolume = DEFAULT_MUSIC_VOLUME;
        float effectsVolume = DEFAULT_EFFECTS_VOLUME;
        int audioOffsetMs = 0;
        bool fullscreen = false;
        bool vsync = true;
        bool operator==(const Values&) const = default;
    };

    // The window's place and size; a size smaller than the window allows is no size, a place needs both x and y.
    struct Window {
        bool sized = false, placed = false;
        int width = 0, height = 0, x = 0, y = 0;
        bool operator==(const Window&) const = default;
    };

    // Class-wide: the settings changed (Set) and are applied; the app follows full screen and vsync.
    static inline Notification<const Values&> onChanged;

    // From the default settings store.
    static Values Load();
    // Stores what differs from the store, applies, and tells onChanged.
    static void Set(const Values& values);
    // The volumes to the mixer (the rest is the app's, through onChanged).
    static void Apply(const Values& values);
    static Values Clamped(Values values);

    static Window LoadWindow();
    // Writes what differs from the store; a size smaller than the minimum is not kept.
    static void SaveWindow(const Window& window);
};
