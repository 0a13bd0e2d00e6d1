// FrameLoop — owns the window, the renderer and the frame: RunFrame runs one frame from input to swap, in the
// engine's frame order, and chooses the frame time (fixed in the demo, measured and clamped otherwise).
#pragma once
#include <memory>
#include "app/AppOptions.h"
#include "app/platform/FrameClock.h"
#include "app/platform/SdlInput.h"
#include "app/platform/Window.h"
#include "app/render/Canvas2D.h"
#include "app/render/Font.h"
#include "app/render/RenderFrame.h"
#include "app/render/Renderer.h"

class FrameLoop {
public:
    explicit FrameLoop(const AppOptions& options);
    ~FrameLoop();

    bool Init();
    bool IsRunning() const;
    void RunFrame();
    int Shutdown();      // the process exit code

private:
    float NextFrameTime();
    void RunFixedSteps();
    void DrawScene();
    void DrawOverlay();
    void TakeScreenshots();

    AppOptions mOptions;
    Window mWindow;
    SdlInput mSdlInput{mWindow};
    FrameClock mClock;
    Renderer mRenderer;
    Canvas2D mCanvas;
    Font mFont;
    RenderFrame mFrame;
    double mFixedAccumulator = 0.0;
    bool mRunning = false;
    float mLastCanvasScale = 0.0f;
};
