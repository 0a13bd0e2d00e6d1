// FrameLoop — owns the window, the renderer and the frame: RunFrame runs one frame from input to swap through the
// engine's frame driver, filling its slots with the app's services and drawing, and chooses the frame time (fixed
// in the demo, measured and clamped otherwise). When the game cannot start or go on, its frames show the error
// screen instead, until a key.
#pragma once
#include <memory>
#include <optional>
#include <vector>
#include "app/AppOptions.h"
#include "app/audio/DiskAudioProbe.h"
#include "app/platform/FrameClock.h"
#include "app/platform/IdlePacer.h"
#include "app/platform/SdlInput.h"
#include "app/platform/Window.h"
#include "app/render/Canvas2D.h"
#include "app/render/ConsoleLayer.h"
#include "app/render/Font.h"
#include "app/render/FrameFence.h"
#include "app/render/RenderFrame.h"
#include "app/render/Renderer.h"
#include "app/render/UiRenderer.h"
#include "app/run/AutoPlayInput.h"
#include "app/run/ErrorScreen.h"
#include "app/run/FrameTimes.h"
#include "app/run/GameSession.h"
#include "app/run/NoticeBanner.h"
#include "app/run/SceneView.h"
#include "app/run/ScriptPlayer.h"
#include "engine/FrameDriver.h"
#include "engine/ui/UiDrawList.h"

class AudioDevice;
class NullAudioDevice;
class SdlAudioDevice;

class FrameLoop {
public:
    explicit FrameLoop(const AppOptions& options);
    ~FrameLoop();

    // Nothing when frames should run; otherwise the exit code, after one line on stderr saying why (an unknown
    // --song is a usage error, before any window; the demo that cannot start is exit 1).
    std::optional<int> Init();
    bool IsRunning() const;
    void RunFrame();
    int Shutdown();      // the process exit code; the demo prints its line here

private:
    bool OpenAudio();
    float NextFrameTime();
    void InstallFrameSlots();
    void RunServices();
    void AdvanceAudio();
    void EndLogic();
    void Draw();
    void DrawScene();
    void DrawOverlay();
    void TakeScreenshots();
    void Pace();
    void FollowWindow();     // F11, and the window's place kept as it changes
    void ShowError(const GameSession::Failure& failure);
    void RunErrorFrame();
    void PrintDemoResult() const;
    void Release();      // the scene, routines, tweens, the settings store and the sound device, in that order

    AppOptions mOptions;
    Window mWindow;
    SdlInput mSdlInput{mWindow};
    InputSource* mInput = &mSdlInput;
    FrameClock mClock;
    IdlePacer mIdle;
    Renderer mRenderer;
    FrameFence mFence;
    Canvas2D mCanvas;
    Font mFont;
    RenderFrame mFrame;
    SceneView mSceneView;
    UiRenderer mUi;                         // the screens' canvases, over the world
    UiDrawList mUiList;
    bool mUiCovered = false;                // the command at mUiFirst covers the window, opaque
    size_t mUiFirst = 0;                    // the UI list's first command drawn (the last full cover)
    NoticeBanner mNotices;                  // the settings store's word to the player
    ConsoleLayer mConsole;                  // the developer console: its input first, its window over all
    std::unique_ptr<AutoPlayInput> mAutoPlay;   // the cheat panel's auto play, between the player and the game
    ErrorScreen mErrorScreen;
    GameSession mSession;
    FrameTimes mTimes;
    ScriptPlayer mScript;
    std::unique_ptr<NullAudioDevice> mNullAudio;     // the demo at full speed: the frame clock drives it
    std::unique_ptr<SdlAudioDevice> mSdlAudio;
    DiskAudioProbe mDiskProbe;               // SDL's disk driver: what it wrote is what was heard
    AudioDevice* mAudio = nullptr;
    FrameDriver mDriver;
    double mFrameStart = 0.0;
    double mLogicEnd = 0.0;
    float mFrameTime = 0.0f;
    float mLastCanvasScale = 0.0f;
    int mSwapInterval = -2;
    bool mRunning = false;
    bool mSessionReady = false;
    bool mShowingError = false;      // the window shows why the game cannot start or go on, until a key
    bool mErrorDismissed = false;
    float mErrorTime = 0.0f;         // real seconds since the error screen showed
    bool mPlayerVsync = true;        // the player's vertical sync setting
    bool mRememberWindow = false;    // a window of the player's: its place is kept across starts
    bool mWindowMoved = false;
    double mWindowMovedAt = 0.0;
    int mSettingsToken = 0;
};
