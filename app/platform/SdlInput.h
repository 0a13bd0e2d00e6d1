// SdlInput — the engine's input source on SDL: pumps the window's events once per frame and turns the mouse, the
// primary finger and the back key (Escape, or the device's back button) into the frame's InputFrame, in game
// pixels with the origin at the bottom left. Window events (resize, close) are handled here as well.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include <utility>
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

private:
    void Press(InputFrame& frame, glm::vec2 windowPoint);
    void Move(InputFrame& frame, glm::vec2 windowPoint);
    void Release(InputFrame& frame, glm::vec2 windowPoint);

    Window& mWindow;
    bool mQuit = false;
    bool mAnyPress = false;
    bool mMouseDown = false;
    int64_t mFinger = -1;            // the primary finger while it is down; others are ignored
    bool mReleaseNextFrame = false;
    std::vector<std::string> mDroppedFiles;  // a tap shorter than a frame still reads as held for one frame
};
