// SdlInput — the engine's input source on SDL: pumps the window's events once per frame and turns the mouse, the
// primary finger and the back key (Escape, or the device's back button) into the frame's InputFrame, in game
// pixels with the origin at the bottom left. The keyboard and any game controller become the game's keys
// (arrows or A/D and W/S, Enter or Space to confirm, P to pause; a gamepad through GamepadKeys). Window events
// (resize, move, close) are handled here as well, and F11 asks for full screen to be toggled.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>
#include <glm/glm.hpp>
#include "engine/Input.h"

class Window;

class SdlInput : public InputSource {
public:
    explicit SdlInput(Window& window) : mWindow(window) {}

    void Poll(InputFrame& frame) override;

    bool QuitRequested() const { return mQuit; }
    // Whether a key, a mouse button or a finger went down since the last call: "press any key".
    bool TakeAnyPress();
    // The files dropped on the window since the last call, as the paths the system gave (UTF-8).
    std::vector<std::string> TakeDroppedFiles() { return std::exchange(mDroppedFiles, {}); }
    // F11 was pressed since the last call.
    bool TakeFullscreenToggle();
    // The window was moved or resized since the last call.
    bool TakeWindowChanged();

    // What the developer console's text field reads: the keys that went down or up (SDL scancodes) and the text
    // typed since the last call. Kept only while SetTextCapture is on, so nothing piles up meanwhile.
    struct KeyEvent {
        int scancode = 0;
        bool down = false;
    };
    void SetTextCapture(bool on);
    std::vector<KeyEvent> TakeKeyEvents() { return std::exchange(mKeyEvents, {}); }
    std::string TakeText() { return std::exchange(mText, {}); }

    // The game's key for an SDL key code, or 0.
    static uint32_t KeyFor(int32_t sdlKey);

private:
    void Press(InputFrame& frame, glm::vec2 windowPoint);
    void Move(InputFrame& frame, glm::vec2 windowPoint);
    void Release(InputFrame& frame, glm::vec2 windowPoint);
    void OpenController(int deviceIndex);
    void CloseControllers();

    Window& mWindow;
    bool mQuit = false;
    bool mAnyPress = false;
    bool mMouseDown = false;
    int64_t mFinger = -1;            // the primary finger while it is down; others are ignored
    bool mReleaseNextFrame = false;  // a tap shorter than a frame still reads as held for one frame
    std::vector<std::string> mDroppedFiles;   // since the last TakeDroppedFiles
    bool mFullscreenToggle = false;
    bool mWindowChanged = false;
    uint32_t mKeyboard = 0;          // the game's keys held on the keyboard
    uint32_t mTapped = 0;            // keys pressed and let go within one frame: held for that frame
    GamepadKeys mPad;                // every controller's buttons merged: any pad steers
    std::vector<void*> mControllers; // SDL_GameController handles
    bool mControllersStarted = false;
    bool mTextCapture = false;
    std::vector<KeyEvent> mKeyEvents;
    std::string mText;

public:
    ~SdlInput();
};
