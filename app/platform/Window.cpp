#include "app/platform/Window.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <SDL2/SDL.h>
#if defined(__linux__) && !defined(__ANDROID__)
#include <sched.h>
#endif
#include <epoxy/gl.h>
#include "engine/Log.h"
#include "engine/Screen.h"

namespace {
bool HasDisplay()
{
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

// Mesa's software rasteriser (llvmpipe, where there is no GPU) starts one thread per core it may use. With
// exactly as many threads as cores, a thread that loses its core for a moment (to the game's own thread, the
// audio or anyone else) holds up the whole frame: on two cores the slowest frames took twice the typical ones.
// One thread more than the cores lets the others pick up its tiles. Only when nobody has chosen a count.
void ChooseSoftwareRasteriserThreads()
{
#if defined(__linux__) && !defined(__ANDROID__)
    if (std::getenv("LP_NUM_THREADS")) return;
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    if (sched_getaffinity(0, sizeof(cpus), &cpus) != 0) return;
    const int cores = CPU_COUNT(&cpus);
    if (cores < 2) return;
    setenv("LP_NUM_THREADS", std::to_string(std::min(cores + 1, 16)).c_str(), 0);
#endif
}

// Whether a remembered place still shows at least a grip of the window's top on some display: a monitor
// that has gone since would otherwise open the game out of sight.
bool IsOnSomeDisplay(const SDL_Rect& window)
{
    const int displays = SDL_GetNumVideoDisplays();
    for (int i = 0; i < displays; ++i) {
        SDL_Rect bounds;
        if (SDL_GetDisplayUsableBounds(i, &bounds) != 0) continue;
        const SDL_Rect grip{window.x, window.y, window.w, 48};
        SDL_Rect overlap;
        if (SDL_IntersectRect(&grip, &bounds, &overlap) && overlap.w >= 64) return true;
    }
    return false;
}

// A portrait window about nine tenths of the display's usable height.
glm::ivec2 DefaultSize()
{
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.h <= 0) return {540, 960};
    const int height = std::clamp(usable.h * 9 / 10, 480, 1920);
    return {height * 9 / 16, height};
}
}

Window::~Window() { Close(); }

bool Window::Open(const Settings& settings)
{
    ChooseSoftwareRasteriserThreads();      // read when the GL context is made
    mOffscreen = settings.offscreen || !HasDisplay();
    if (mOffscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    // A touch screen reports fingers; the mouse stays a mouse (the input pump reads both, once each).
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error("Window: SDL video did not start (", SDL_GetError(), ")");
        return false;
    }
    mOwnsVideo = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    mDriver = driver ? driver : "?";

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    glm::ivec2 size{settings.width, settings.height};
    if (size.x <= 0 || size.y <= 0) size = mOffscreen ? glm::ivec2{540, 960} : DefaultSize();
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    glm::ivec2 at{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED};
    if (settings.placed && !mOffscreen && IsOnSomeDisplay({settings.x, settings.y, size.x, size.y}))
        at = {settings.x, settings.y};
    mWindow = SDL_CreateWindow(settings.title.c_str(), at.x, at.y, size.x, size.y, flags);
    if (!mWindow) {
        Log::Error("Window: cannot create a ", size.x, "x", size.y, " window on '", mDriver, "' (", SDL_GetError(), ")");
        Close();
        return false;
    }
    SDL_SetWindowMinimumSize(mWindow, 180, 320);
    mContext = SDL_GL_CreateContext(mWindow);
    if (!mContext) {
        Log::Error("Window: no OpenGL ES 3.0 context on '", mDriver, "' (", SDL_GetError(), ")");
        Close();
        return false;
    }
    // Late swap tearing first (smoother on a missed frame), then plain vsync; the offscreen driver has neither.
    mVsync = settings.vsync && (SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0);
    if (!settings.vsync) SDL_GL_SetSwapInterval(0);
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    mRenderer = renderer ? renderer : "?";
    OnResized();
    if (settings.fullscreen) SetFullscreen(true);
    Log::Info("Window: ", mDriver, " driver, ", mWindowSize.x, "x", mWindowSize.y, " (", mDrawable.x, "x",
              mDrawable.y, " pixels), ", reinterpret_cast<const char*>(glGetString(GL_VERSION)), " on ", mRenderer,
              mVsync ? ", vsync" : ", no vsync");
    return true;
}

void Window::Close()
{
    if (mContext) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(mContext));
    mContext = nullptr;
    if (mWindow) SDL_DestroyWindow(mWindow);
    mWindow = nullptr;
    if (mOwnsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    mOwnsVideo = false;
}

void Window::Swap()
{
    if (mWindow) SDL_GL_SwapWindow(mWindow);
}

void Window::OnResized()
{
    if (!mWindow) return;
    SDL_GL_GetDrawableSize(mWindow, &mDrawable.x, &mDrawable.y);
    SDL_GetWindowSize(mWindow, &mWindowSize.x, &mWindowSize.y);
    mDrawable = glm::max(mDrawable, glm::ivec2(1));
    mWindowSize = glm::max(mWindowSize, glm::ivec2(1));
    // 9:16 letterbox: the layouts, the camera's field of view and the lanes are made for a phone in portrait.
    int width = mDrawable.x;
    int height = width * REFERENCE_HEIGHT / REFERENCE_WIDTH;
    if (height > mDrawable.y) {
        height = mDrawable.y;
        width = height * REFERENCE_WIDTH / REFERENCE_HEIGHT;
    }
    mViewport = {(mDrawable.x - width) / 2, (mDrawable.y - height) / 2, std::max(width, 1), std::max(height, 1)};
    Screen::SetSize(mViewport.width, mViewport.height);
    float ddpi = 0.0f;
    if (SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 && ddpi > 0.0f) Screen::SetDpi(ddpi * PixelsPerScreenUnit());
}

void Window::SetVsync(bool on)
{
    if (!mWindow || mOffscreen) return;
    mVsync = on && (SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0);
    if (!on) SDL_GL_SetSwapInterval(0);
}

bool Window::IsFullscreen() const
{
    return mWindow && (SDL_GetWindowFlags(mWindow) & SDL_WINDOW_FULLSCREEN) != 0;
}

void Window::SetFullscreen(bool on)
{
    if (!mWindow || mOffscreen || on == IsFullscreen()) return;
    if (on) mWindowed = GetWindowedPlacement();
    if (SDL_SetWindowFullscreen(mWindow, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        Log::Warning("Window: full screen could not be ", on ? "entered" : "left", " (", SDL_GetError(), ")");
    // Back to the window it was, put back by hand: not every desktop restores it, and it would be remembered
    // at the full screen's size.
    if (!on && mWindowed.width > 0 && mWindowed.height > 0) {
        SDL_SetWindowSize(mWindow, mWindowed.width, mWindowed.height);
        SDL_SetWindowPosition(mWindow, mWindowed.x, mWindowed.y);
    }
    OnResized();
}

Window::Placement Window::GetWindowedPlacement() const
{
    if (!mWindow || IsFullscreen()) return mWindowed;
    Placement p;
    SDL_GetWindowPosition(mWindow, &p.x, &p.y);
    SDL_GetWindowSize(mWindow, &p.width, &p.height);
    return p;
}

float Window::PixelsPerScreenUnit() const
{
    return static_cast<float>(mDrawable.x) / static_cast<float>(mWindowSize.x);
}

glm::vec2 Window::WindowPointToGame(glm::vec2 windowPoint) const
{
    const glm::vec2 scale = glm::vec2(mDrawable) / glm::vec2(mWindowSize);
    const glm::vec2 pixel = windowPoint * scale;
    const glm::vec2 game{pixel.x - static_cast<float>(mViewport.x),
                         static_cast<float>(mDrawable.y) - pixel.y - static_cast<float>(mViewport.y)};
    return glm::clamp(game, glm::vec2(0.0f), glm::vec2(mViewport.width, mViewport.height));
}
