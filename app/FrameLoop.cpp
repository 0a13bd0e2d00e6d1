#include "app/FrameLoop.h"

#include <algorithm>
#include "app/AppFonts.h"
#include "app/render/Screenshot.h"
#include "engine/Engine.h"

namespace {
constexpr float MAX_FRAME_TIME = 0.1f;        // a hitch becomes one short step, not a leap
constexpr float DEMO_FRAME_TIME = 1.0f / 60.0f;
constexpr int MAX_FIXED_STEPS_PER_FRAME = 8;  // as the engine's frame driver: no spiral of catch-up steps
}

FrameLoop::FrameLoop(const AppOptions& options) : mOptions(options) {}

FrameLoop::~FrameLoop() = default;

bool FrameLoop::Init()
{
    Window::Settings settings;
    settings.width = mOptions.width;
    settings.height = mOptions.height;
    settings.offscreen = mOptions.offscreen || (mOptions.demo && !mOptions.realtime);
    settings.vsync = mOptions.vsync && !mOptions.demo;
    if (!mWindow.Open(settings)) return false;
    if (!mRenderer.Init() || !mCanvas.Init()) return false;
    const AppFonts::Paths fonts = AppFonts::Find();
    mFont.Load(fonts.primary, fonts.fallback);
    Random::InitState(mOptions.seed);
    Application::SetPlaying(true);
    mRunning = true;
    return true;
}

bool FrameLoop::IsRunning() const { return mRunning && !Application::QuitRequested(); }

float FrameLoop::NextFrameTime()
{
    const double measured = mClock.Tick();
    if (mOptions.demo && !mOptions.realtime) return DEMO_FRAME_TIME;
    return std::min(static_cast<float>(measured), MAX_FRAME_TIME);
}

void FrameLoop::RunFrame()
{
    Input::BeginFrame(&mSdlInput);          // SDL events become this frame's input
    Time::Advance(NextFrameTime());
    RunFixedSteps();                        // each step reports trigger contacts once
    SceneManager::RunUpdate();
    Routines::ResumeAfterUpdate();          // `co_await NextFrame()` wakes here
    SceneManager::RunLateUpdate();          // the camera follows a ball that has moved
    SceneManager::RunDestroyPending();
    DrawScene();
    DrawOverlay();
    TakeScreenshots();                      // after drawing, before the swap: the back buffer holds the frame
    Routines::ResumeAtEndOfFrame();
    mWindow.Swap();
}

void FrameLoop::RunFixedSteps()
{
    // Fixed steps follow scaled time, so a paused game steps no physics.
    mFixedAccumulator += Time::DeltaTime();
    const double step = Time::FixedDeltaTime();
    int steps = 0;
    while (step > 0.0 && mFixedAccumulator >= step && steps < MAX_FIXED_STEPS_PER_FRAME) {
        mFixedAccumulator -= step;
        ++steps;
        SceneManager::RunFixedUpdate();
    }
    if (steps == MAX_FIXED_STEPS_PER_FRAME) mFixedAccumulator = 0.0;
}

void FrameLoop::DrawScene()
{
    mFrame.time = static_cast<float>(Time::UnscaledTime());
    mRenderer.Draw(mFrame, mWindow.GameViewport(), mWindow.DrawableSize());
}

void FrameLoop::DrawOverlay()
{
    const PixelRect& vp = mWindow.GameViewport();
    const float scale = mWindow.CanvasScale();
    if (scale != mLastCanvasScale) {
        mFont.ClearFaces();       // glyphs are baked at the pixel size they are drawn at
        mLastCanvasScale = scale;
    }
    mCanvas.Begin({static_cast<float>(vp.width), static_cast<float>(vp.height)}, scale);
    mCanvas.Text(mFont, "Tumbleroo", {540.0f, 1700.0f}, 110.0f, Color::White(), Canvas2D::ALIGN::CENTER);
    mCanvas.End();
}

void FrameLoop::TakeScreenshots()
{
    const double now = Time::UnscaledTime();
    for (AppOptions::Screenshot& shot : mOptions.screenshots)
        if (shot.at >= 0.0f && now >= shot.at) {
            Screenshot::WritePng(shot.path, mWindow.DrawableSize());
            shot.at = -1.0f;
        }
}

int FrameLoop::Shutdown()
{
    Application::SetPlaying(false);
    mWindow.Close();
    return 0;
}
