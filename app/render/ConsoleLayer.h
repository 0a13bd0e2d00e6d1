// ConsoleLayer — the developer console's side in the app: owns the immediate-mode GUI's context and font atlas,
// feeds it the frame's pointer (mouse or finger, as the engine's input has it), keys and typed text while the
// console is shown, keeps from the game what the console takes (a press that began on its window, the keys while
// its text field has them), and draws the draw lists the console built this frame with our GL program, into the
// game's viewport, over everything. With the console hidden it does nothing at all.
#pragma once
#include <cstdint>
#include <string>
#include "app/render/GlProgram.h"
#include "app/render/GlTexture.h"
#include "engine/Input.h"

class GMCommandMobileConsole;
class SdlInput;
struct ImGuiContext;
struct PixelRect;

class ConsoleLayer : public InputSource {
public:
    ConsoleLayer() = default;
    ~ConsoleLayer() override;
    ConsoleLayer(const ConsoleLayer&) = delete;
    ConsoleLayer& operator=(const ConsoleLayer&) = delete;

    // The context, the GL objects and the atlas of `fontPath` for `canvasScale` (pixels per reference unit).
    bool Init(const std::string& fontPath, float canvasScale);
    // `base` is polled for the frame; `keyboard` gives the typed text (null: the pointer only).
    void Connect(InputSource* base, SdlInput* keyboard) { mBase = base; mKeyboard = keyboard; }
    void SetConsole(GMCommandMobileConsole* console) { mConsole = console; }

    void Poll(InputFrame& frame) override;
    // After the screens: the console's frame, if it built one since the last Draw.
    void Draw(const PixelRect& viewport, float canvasScale);

private:
    bool IsShown() const;
    void BuildFont(float canvasScale);
    void FeedKeys();

    ImGuiContext* mContext = nullptr;
    GlProgram mProgram;
    GlTexture mFontTexture;
    unsigned mVao = 0, mVbo = 0, mEbo = 0;
    std::string mFontPath;
    float mScale = 0.0f;
    InputSource* mBase = nullptr;
    SdlInput* mKeyboard = nullptr;
    GMCommandMobileConsole* mConsole = nullptr;
    InputFrame mRaw;                  // the base's own frame: its held state stays its own
    bool mCaptured = false;           // the pointer went down on the console: the game does not see it
    int mDrawnFrame = -1;             // the GUI frame last drawn
    float mViewportHeight = 1.0f;
};
