// Window — the SDL2 window and its OpenGL ES 3.0 context: portrait, resizable, high-DPI aware, and the 9:16 game
// viewport inside it. Without a display (or when asked) it runs on SDL's offscreen driver, which makes a GLES
// context through EGL on Mesa's software rasteriser.
#pragma once
#include <string>
#include <glm/glm.hpp>

struct SDL_Window;

// A rectangle of drawable pixels with its origin at the bottom left (GL's convention).
struct PixelRect {
    int x = 0, y = 0, width = 1, height = 1;
};

class Window {
public:
    static constexpr int REFERENCE_WIDTH = 1080;    // the canvas every layout is made for
    static constexpr int REFERENCE_HEIGHT = 1920;

    struct Settings {
        std::string title = "Tumbleroo";
        int width = 0, height = 0;      // window size in screen units; 0 picks a portrait size that fits the display
        bool placed = false;            // at (x, y) on the desktop, when that shows on a display; else centred
        int x = 0, y = 0;
        bool fullscreen = false;        // the desktop's full screen, the game's 9:16 letterboxed in it
        bool offscreen = false;         // force the offscreen driver (the headless demo)
        bool vsync = true;
    };

    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool Open(const Settings& settings);
    void Close();
    void Swap();

    bool IsOffscreen() const { return mOffscreen; }
    bool HasVsync() const { return mVsync; }
    void SetVsync(bool on);
    bool IsFullscreen() const;
    void SetFullscreen(bool on);
    // The window's place and size when not full screen, in screen units: what a next start reopens.
    struct Placement {
        int x = 0, y = 0, width = 0, height = 0;
    };
    Placement GetWindowedPlacement() const;
    const std::string& DriverName() const { return mDriver; }
    const std::string& RendererName() const { return mRenderer; }

    // Re-reads the drawable size; the event pump calls it when the window changes size.
    void OnResized();
    glm::ivec2 DrawableSize() const { return mDrawable; }
    glm::ivec2 WindowSize() const { return mWindowSize; }
    float PixelsPerScreenUnit() const;               // > 1 on high-DPI displays
    // The largest 9:16 rectangle centred in the drawable: the game draws here, the rest is a border.
    const PixelRect& GameViewport() const { return mViewport; }
    // Drawable pixels per reference-canvas unit.
    float CanvasScale() const { return static_cast<float>(mViewport.height) / REFERENCE_HEIGHT; }

    // A point in window coordinates (screen units, origin top left) as game pixels (origin bottom left of the
    // game viewport); points outside the viewport are clamped to its edge.
    glm::vec2 WindowPointToGame(glm::vec2 windowPoint) const;

private:
    SDL_Window* mWindow = nullptr;
    void* mContext = nullptr;
    bool mOffscreen = false;
    bool mVsync = false;
    bool mOwnsVideo = false;
    std::string mDriver;
    std::string mRenderer;
    glm::ivec2 mDrawable{1, 1};
    glm::ivec2 mWindowSize{1, 1};
    PixelRect mViewport;
    Placement mWindowed;                // refreshed while windowed, kept through full screen
};
