// FrameLoop — owns the window, the renderer and the frame: RunFrame runs one frame from input to swap through the
// engine's frame driver, filling its slots with the app's services and drawing, and chooses the frame time (fixed
// in the demo, measured and clamped otherwise).
#pragma once
#include <memory>
#include <vector>
#include "app/AppOptions.h"
#include "app/platform/FrameClock.h"
#include "app/platform/IdlePacer.h"
#include "app/platform/SdlInput.h"
#include "app/platform/Window.h"
#include "app/render/Canvas2D.h"
#include "app/render/Font.h"
#include "app/render/FrameFence.h"
#include "app/render/RenderFrame.h"
#include "app/render/Renderer.h"
#include "app/run/AppViews.h"
#include "app/run/FrameTimes.h"
#include "app/run/GameSession.h"
#include "app/run/HudOverlay.h"
#include "app/run/SceneView.h"
#include "engine/FrameDriver.h"

class AudioDevice;
class NullAudioDevice;
class SdlAudioDevice;

class FrameLoop {
public:
    explicit FrameLoop(const AppOptions& options);
    ~FrameLoop();

    bool Init();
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
    void PrintDemoResult() const;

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
    AppViews mViews;
    HudOverlay mHud;
    GameSession mSession;
    FrameTimes mTimes;
    std::unique_ptr<NullAudioDevice> mNullAudio;     // the demo at full speed: the frame clock drives it
    std::unique_ptr<SdlAudioDevice> mSdlAudio;
    AudioDevice* mAudio = nullptr;
    FrameDriver mDriver;
    double mFrameStart = 0.0;
    double mLogicEnd = 0.0;
    float mFrameTime = 0.0f;
    float mLastCanvasScale = 0.0f;
    int mSwapInterval = -2;
    bool mRunning = false;
    bool mSessionReady = false;
};
