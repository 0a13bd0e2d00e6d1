#include "app/FrameLoop.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include "app/AppFonts.h"
#include "app/audio/SdlAudioDevice.h"
#include "app/platform/LoaderPages.h"
#include "app/platform/QuitSignals.h"
#include "app/platform/WindowMemory.h"
#include "app/render/Screenshot.h"
#include "app/render/UiIcons.h"
#include "engine/CommandLine.h"
#include "engine/Engine.h"
#include "engine/JsonValue.h"
#include "engine/SettingsStore.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/physics/Physics.h"
#include "engine/web/Web.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/core/DoOnMainThread.h"
#include "game/data/PlayerSettings.h"
#include "platform/Browser.h"
#include "platform/Clipboard.h"
#include "platform/ads/MediationSdk.h"
#include "platform/native/NativeBridge.h"
#include "platform/notifications/DesktopNotifier.h"
#include "platform/notifications/NotificationCenter.h"

namespace {
constexpr float MAX_FRAME_TIME = 0.1f;        // a hitch becomes one short step, not a leap
constexpr float DEMO_FRAME_TIME = 1.0f / 60.0f;
constexpr double VSYNC_BACKSTOP = 1.25;       // the frame-rate cap under vertical sync, over the target rate
constexpr double WINDOW_SETTLE_TIME = 0.5;    // seconds without a move or resize before the place is stored

// A player's sentence ("The song list …") inside a command-line message ("tumbleroo: the song list …").
std::string LowerFirst(std::string text)
{
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') text[0] = static_cast<char>(text[0] - 'A' + 'a');
    return text;
}
}

FrameLoop::FrameLoop(const AppOptions& options) : mOptions(options) {}

FrameLoop::~FrameLoop() = default;

std::optional<int> FrameLoop::Init()
{
    if (!mOptions.uiScript.empty())
        if (std::optional<int> exitCode = mScript.Load(mOptions.uiScript, mOptions.seed)) return exitCode;
    Random::InitState(mOptions.seed);
    Application::SetPlaying(true);
    Application::SetTargetFrameRate(-1);
    Application::SetVSyncCount(mOptions.vsync && !mOptions.FixedStep() ? 1 : 0);
    OpenAudio();
    // The player's volumes from the first sound on; full screen and vsync go with the window below.
    const PlayerSettings::Values prefs = PlayerSettings::Load();
    PlayerSettings::Apply(prefs);
    mPlayerVsync = prefs.vsync;
    mSettingsToken = PlayerSettings::onChanged.Subscribe([this](const PlayerSettings::Values& v) {
        mWindow.SetFullscreen(v.fullscreen);
        mPlayerVsync = v.vsync;
        mSwapInterval = -2;                 // Pace sets the swap interval afresh
    });
    // Links (the privacy policy) open in the system browser; the headless demo opens none.
    if (!mOptions.demo) Browser::SetOpener([](std::string_view url) { return SDL_OpenURL(std::string(url).c_str()) == 0; });
    // The system clipboard: the cheat panel's copy buttons, and a shared score (a desktop has no share sheet).
    if (!mOptions.demo) Clipboard::SetWriter([](std::string_view text) { return SDL_SetClipboardText(std::string(text).c_str()) == 0; });
    // Notifications due while the game runs show on the desktop; a headless run only logs them.
    if (!mOptions.demo && !mOptions.offscreen)
        NotificationCenter::SetPresenter([](const ScheduledNotification& n) { return DesktopNotifier::Show(n, ::Paths::AssetsFolder()); });
    if (!mOptions.benchmarkPath.empty()) mTimes.Reserve(60 * 60 * 10);
    // The scene needs no window, so what cannot start is known before one opens.
    const std::optional<GameSession::Failure> failure = mSession.Build(mOptions, mAudio);
    mSessionReady = !failure;
    if (failure && failure->usage) {
        Release();
        return CommandLine::ReportUsageError("tumbleroo", failure->Message());
    }
    if (failure && (mOptions.demo || mScript.IsActive())) {     // no one to read an error screen
        Release();
        std::fprintf(stderr, "tumbleroo: %s\n", LowerFirst(failure->Message()).c_str());
        return 1;
    }

    Window::Settings settings;
    settings.width = mOptions.width;
    settings.height = mOptions.height;
    settings.offscreen = mOptions.offscreen || mOptions.demo;
    settings.vsync = mOptions.vsync && mPlayerVsync && !mOptions.FixedStep();
    mRememberWindow = !settings.offscreen && !mScript.IsActive();
    if (mRememberWindow) WindowMemory::Recall(settings, mOptions.width > 0);
    if (!mWindow.Open(settings) || !mRenderer.Init() || !mCanvas.Init() || !mErrorScreen.Init()) {
        Release();
        std::fprintf(stderr, "tumbleroo: the window could not be opened (see the log above)\n");
        return 1;
    }
    LoaderPages::ReleaseStartupPages();      // the GL driver and its code generator are loaded and started
    const AppFonts::Paths fonts = AppFonts::Find();
    mFont.Load(fonts.primary, fonts.fallback);
    if (!mUi.Init(mFont)) {
        Release();
        std::fprintf(stderr, "tumbleroo: the screens cannot be drawn (see the log above)\n");
        return 1;
    }
    Text::SetMetrics(&mUi);                 // the screens measure their text with the faces that draw it
    UiIcons::Register(mUi);
    if (failure) {
        Application::SetVSyncCount(mWindow.HasVsync() ? 1 : 0);   // no session controller to ask for its pacing
        ShowError(*failure);
    }
    if (InputSource* bot = mSession.GetBotInput()) mInput = bot;
    if (mScript.IsActive()) mInput = mScript.Input(mSdlInput);
    // The demo's bot plays already; elsewhere the cheat panel's auto play may stand in for the player.
    if (!mOptions.demo) {
        mAutoPlay = std::make_unique<AutoPlayInput>(mInput);
        mInput = mAutoPlay.get();
    }
    // The console sees the pointer before the game, so a press on its window stays its own.
    if (!mConsole.Init(fonts.mono, mWindow.CanvasScale())) Log::Warning("FrameLoop: the developer console cannot be drawn");
    mConsole.Connect(mInput, &mSdlInput);
    mInput = &mConsole;
    InstallFrameSlots();
    mClock.Tick();
    mRunning = true;
    return std::nullopt;
}

bool FrameLoop::OpenAudio()
{
    // The demo at full speed runs faster than any sound card: a null device consumes exactly each frame's time.
    if (mOptions.FixedStep()) {
        mNullAudio = std::make_unique<NullAudioDevice>();
        mAudio = mNullAudio.get();
        return true;
    }
    mSdlAudio = std::make_unique<SdlAudioDevice>();
    if (mSdlAudio->Open()) {
        mAudio = mSdlAudio.get();
        // Through SDL's disk driver the sync figures read what the driver wrote, not the device's own account.
        if (mDiskProbe.Start(*mSdlAudio)) mSession.SetHeardFrameSource([this] { return mDiskProbe.HeardFrame(); });
        return true;
    }
    mSdlAudio.reset();
    mNullAudio = std::make_unique<NullAudioDevice>();
    mAudio = mNullAudio.get();
    return false;
}

bool FrameLoop::IsRunning() const
{
    if (!mRunning || Application::QuitRequested() || QuitSignals::Received() != 0) return false;
    if (mScript.IsActive()) return !mShowingError && !mScript.IsFinished();    // no one reads an error screen
    return mShowingError ? !mErrorDismissed : !mSession.IsOver();
}

float FrameLoop::NextFrameTime()
{
    const double measured = mClock.Tick();
    if (mOptions.FixedStep() && !mOptions.demo) return DEMO_FRAME_TIME;   // a script's waits count every frame
    if (mOptions.FixedStep()) {
        // The song and notes load on a worker, in however many frames it takes; game time stands still until
        // they are in, so the background's themes (which draw random numbers) and everything else that runs on
        // game time meet the run at the same moment each time: one seed, one result.
        // Outside the run (start-up, the menu, the result) it stands still for the same reason.
        return mSessionReady && mSession.IsRunClockOn() ? DEMO_FRAME_TIME : 0.0f;
    }
    return std::min(static_cast<float>(measured), MAX_FRAME_TIME);
}

// One frame from input to swap. The engine's frame driver runs the frame in its order and calls the slots that
// InstallFrameSlots filled: input → clock (NextFrameTime) → RunServices → fixed steps (physics) → Update →
// routines → tweens → LateUpdate → destruction → EndLogic → Draw → end-of-frame routines.
void FrameLoop::RunFrame()
{
    if (mShowingError) {
        RunErrorFrame();                    // no scene runs behind it
        return;
    }
    mFrameStart = FrameClock::Now();
    mDriver.RunFrame();                     // the engine's frame, in the order above
    mWindow.Swap();                         // after the end-of-frame routines, as the engine's frame ends there
    mFence.EndFrame();                      // at most one frame queued in the driver, paced or not
    Pace();                                 // sleeps to the target frame rate when nothing else paces the loop
}

void FrameLoop::InstallFrameSlots()
{
    mDriver.SetInputSource(mInput);         // SDL events, or the demo's bot, become this frame's input
    mDriver.SetClock([this] { return mFrameTime = NextFrameTime(); });
    mDriver.AddServiceHook([this] { RunServices(); });
    Physics::Install(mDriver);              // each fixed step reports trigger contacts once
    Tweens::Install(mDriver);
    EventSystem::Install(mDriver);          // presses reach the buttons; the runner ignores those the UI took
    mDriver.AddLogicEndHook([this] { EndLogic(); });
    mDriver.SetDrawHook([this] { Draw(); });
}

void FrameLoop::RunServices()
{
    AdvanceAudio();                         // the null device hears exactly the frame's time
    DoOnMainThread::RunQueued();            // worker results land before anyone reads them
    NativeBridge::Poll();                   // the native plugins' messages, on the main thread
    Web::Poll();
    MediationSdk::Shared().Poll();          // the ads' callbacks due this frame
    NotificationCenter::Poll();             // a reminder due while the game runs
    mConsole.SetConsole(mSession.GetConsole());   // there once the main scene is
}

void FrameLoop::AdvanceAudio()
{
    if (mNullAudio) mNullAudio->Advance(mFrameTime);
}

void FrameLoop::EndLogic()
{
    for (const std::string& path : mSdlInput.TakeDroppedFiles()) mSession.OnFileDropped(path);
    mSession.AfterFrame();                  // the app's steps in the screen flow; the demo's count and end
    if (const std::optional<GameSession::Failure>& failure = mSession.GetFailure(); failure && !mOptions.demo)
        ShowError(*failure);                // from the next frame on
    if (mScript.IsActive()) mScript.AfterLogic(Time::UnscaledDeltaTime());   // the frame's clicks have landed
    FollowWindow();
    SettingsStore::FlushDefault();          // settings writes a locked database held back, retried without waiting
    mNotices.Poll(mOptions.demo);           // saved data kept aside or not being saved: the player is told once
    mLogicEnd = FrameClock::Now();
}

void FrameLoop::Draw()
{
    DrawScene();
    DrawOverlay();
    TakeScreenshots();                      // after drawing, before the swap: the back buffer holds the frame
    if (mScript.IsActive()) mScript.AfterDraw(mWindow.DrawableSize());
}

void FrameLoop::DrawScene()
{
    mSceneView.Gather(mFrame);
    mIdle.Observe(mFrame.StillSignature());
    // The screens first: a view that covers the whole window (the menu, the result) hides the world, which is
    // then not drawn at all, nor the UI beneath the cover.
    const PixelRect& vp = mWindow.GameViewport();
    const float scale = mWindow.CanvasScale();
    if (scale != mLastCanvasScale) {
        mFont.ClearFaces();       // glyphs are baked at the pixel size they are drawn at
        mLastCanvasScale = scale;
    }
    mUiList.Clear();
    Canvas::BuildAll(mUiList);              // the splash, or the main canvas with its views and popups
    const std::optional<size_t> cover =
        mUiList.LastFullCover({static_cast<float>(vp.width), static_cast<float>(vp.height)});
    mUiFirst = cover.value_or(0);
    mUiCovered = cover.has_value();
    if (cover) mRenderer.Clear(mWindow.DrawableSize());
    else mRenderer.Draw(mFrame, vp, mWindow.DrawableSize());
}

void FrameLoop::DrawOverlay()
{
    const PixelRect& vp = mWindow.GameViewport();
    const float scale = mWindow.CanvasScale();
    mUi.Draw(mUiList, {vp.x, vp.y}, {vp.width, vp.height}, mUiFirst, mUiCovered);
    // The settings store's notice stays over the screens.
    glViewport(vp.x, vp.y, vp.width, vp.height);
    mCanvas.Begin({static_cast<float>(vp.width), static_cast<float>(vp.height)}, scale);
    mNotices.Draw(mCanvas, mFont, Time::UnscaledDeltaTime());
    mCanvas.End();
    mConsole.Draw(vp, scale);               // over everything, when it built a frame
}

void FrameLoop::FollowWindow()
{
    if (mSdlInput.TakeFullscreenToggle()) {
        PlayerSettings::Values v = PlayerSettings::Load();
        v.fullscreen = !mWindow.IsFullscreen();
        PlayerSettings::Set(v);             // stored, and the window follows (onChanged)
    }
    if (mSdlInput.TakeWindowChanged()) {
        mWindowMoved = true;
        mWindowMovedAt = FrameClock::Now();
    }
    // A drag of the window's edge is a stream of changes: stored once it rests.
    if (mWindowMoved && FrameClock::Now() - mWindowMovedAt >= WINDOW_SETTLE_TIME) {
        mWindowMoved = false;
        if (mRememberWindow) WindowMemory::Remember(mWindow);
    }
}

void FrameLoop::ShowError(const GameSession::Failure& failure)
{
    if (mShowingError) return;
    mErrorScreen.Show(failure.what, failure.detail);
    mShowingError = true;
    mErrorTime = 0.0f;
    mSdlInput.TakeAnyPress();               // a key already down before it showed does not count
}

// The error screen's frame: window events and keys, the screen, the swap. The scene's frame order does not run:
// there is no session to update.
void FrameLoop::RunErrorFrame()
{
    mFrameStart = FrameClock::Now();
    InputFrame input;
    mSdlInput.Poll(input);                  // also the window's close button, which quits
    if (mSdlInput.TakeAnyPress()) mErrorDismissed = true;
    mErrorTime += std::min(static_cast<float>(mClock.Tick()), MAX_FRAME_TIME);
    const glm::ivec2 size = mWindow.DrawableSize();
    glViewport(0, 0, size.x, size.y);
    glClearColor(0.10f, 0.06f, 0.24f, 1.0f);     // the border around a 9:16 view, in the screen's darkest tone
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const PixelRect& vp = mWindow.GameViewport();
    const float scale = mWindow.CanvasScale();
    if (scale != mLastCanvasScale) {
        mFont.ClearFaces();
        mLastCanvasScale = scale;
    }
    glViewport(vp.x, vp.y, vp.width, vp.height);
    mCanvas.Begin({static_cast<float>(vp.width), static_cast<float>(vp.height)}, scale);
    mErrorScreen.Draw(mCanvas, mFont, mErrorTime);
    mCanvas.End();
    TakeScreenshots();
    mWindow.Swap();
    Pace();
}

void FrameLoop::TakeScreenshots()
{
    // On the error screen a shot's time counts from when it showed.
    const float songTime = mShowingError ? mErrorTime : mSession.SongTime();
    bool pending = false;
    for (AppOptions::Screenshot& shot : mOptions.screenshots) {
        if (shot.at >= 0.0f && songTime >= shot.at) {
            Screenshot::WritePng(shot.path, mWindow.DrawableSize());
            shot.at = -1.0f;
        }
        pending = pending || shot.at >= 0.0f;
    }
    if (mOptions.quitAfterShots && !pending) mRunning = false;
}

void FrameLoop::Pace()
{
    double end = FrameClock::Now();
    if (!mOptions.benchmarkPath.empty()) {
        glFinish();               // llvmpipe draws when flushed: the render time includes the rasterising
        end = FrameClock::Now();
        mTimes.Add({static_cast<float>((mLogicEnd - mFrameStart) * 1000.0), static_cast<float>((end - mLogicEnd) * 1000.0),
                    static_cast<float>((end - mFrameStart) * 1000.0)});
    }
    if (mOptions.FixedStep()) return;
    // The player's vertical sync lets the display pace the frames; without it the game paces itself (the
    // session controller asks for 60 frames per second).
    const int interval = (mPlayerVsync && mOptions.vsync) || Application::VSyncCount() > 0 ? 1 : 0;
    if (interval != mSwapInterval) {
        SDL_GL_SetSwapInterval(interval);
        mSwapInterval = interval;
    }
    const int target = Application::TargetFrameRate();
    // A still screen rests between frames; a touch or a key wakes it at once. The demo's bot is no SDL input,
    // so a demo never rests.
    const double rate = target > 0 ? target : 60;
    if (mIdle.IsResting() && !mOptions.demo) mClock.WaitForFrameOrEvent(IdlePacer::IDLE_RATE);
    else if (interval == 0) mClock.WaitForFrame(rate);
    // A swap that does not wait for the display (no display at all, a driver that ignores the interval) must not
    // run the loop flat out: a cap a quarter above the rate, which a display that paces never reaches.
    else mClock.WaitForFrame(rate * VSYNC_BACKSTOP);
}

void FrameLoop::PrintDemoResult() const
{
    const GameSession::Result& r = mSession.GetResult();
    JsonValue::Json line = JsonValue::Json::object();
    line["song"] = r.song;
    line["difficulty"] = r.difficulty;
    line["result"] = r.won ? "win" : "lose";
    line["score"] = r.score;
    line["maxCombo"] = r.maxCombo;
    line["diamonds"] = r.diamonds;
    line["livesLeft"] = r.livesLeft;
    line["notes"] = r.notes;
    line["frames"] = r.frames;
    line["syncMsMax"] = JsonValue::Fixed(r.syncMsMax, 1);
    line["syncMsP99"] = JsonValue::Fixed(r.syncMsP99, 1);
    const std::string text = JsonValue::Dump(line) + "\n";
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

int FrameLoop::Shutdown()
{
    int code = 0;
    if (mRememberWindow) WindowMemory::Remember(mWindow);   // while the store is open
    if (!mOptions.benchmarkPath.empty() && !mTimes.IsEmpty()) {
        mTimes.WriteCsv(mOptions.benchmarkPath);
        const FrameTimes::Summary s = mTimes.Summarise();
        std::fprintf(stderr,
                     "frames %d in %.1f s: %.1f fps, frame p50 %.2f ms p99 %.2f ms; logic mean %.2f p99 %.2f ms; "
                     "render mean %.2f p99 %.2f ms\n",
                     s.frames, s.seconds, s.fps, s.p50FrameMs, s.p99FrameMs, s.meanLogicMs, s.p99LogicMs, s.meanRenderMs,
                     s.p99RenderMs);
    }
    if (QuitSignals::Received() != 0) {
        code = QuitSignals::ExitCode();                    // stopped from outside: no result to report
    } else if (mScript.IsActive()) {
        const std::optional<GameSession::Failure>& failure = mSession.GetFailure();
        code = mScript.ExitCode(!mShowingError ? std::string()
                                : failure      ? "the game could not go on: " + LowerFirst(failure->Message())
                                               : std::string("the game could not go on"));
    } else if (mShowingError) {
        code = 1;
    } else if (mOptions.demo) {
        if (const std::optional<GameSession::Failure>& failure = mSession.GetFailure()) {
            std::fprintf(stderr, "tumbleroo: %s\n", LowerFirst(failure->Message()).c_str());
            code = 1;
        } else if (mSession.IsOver()) {
            PrintDemoResult();
        } else if (!mOptions.quitAfterShots) {
            code = 1;                                      // interrupted before the run ended
        }
    }
    Release();
    return code;           // the window closes last, with the loop: the GL objects go first, in its context
}

void FrameLoop::Release()
{
    Application::SetPlaying(false);
    if (mSettingsToken) PlayerSettings::onChanged.Unsubscribe(mSettingsToken);
    mSettingsToken = 0;
    SceneManager::UnloadAll();
    Routines::Clear();
    Tweens::Clear();
    EventSystem::Reset();
    Text::SetMetrics(nullptr);
    // Every change of the profile is written when it is made; closing the store after the scene (whose last
    // words may still save) checkpoints its log into the database file, so the folder holds one whole file.
    SettingsStore::Default().Close();
    mDiskProbe.Stop();
    mSdlAudio.reset();
}
