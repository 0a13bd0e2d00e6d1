// Input — this frame's pointer and keys, read by the game; an InputSource fills it once per frame.
// Positions are in pixels with the origin at the bottom left of the screen.
#pragma once
#include <deque>
#include <functional>
#include <glm/glm.hpp>

struct InputFrame {
    bool pointerDown = false;     // pressed this frame
    bool pointerHeld = false;     // pressed now (including the frame it went down)
    bool pointerUp = false;       // released this frame
    glm::vec2 position{0.0f};
    int touchCount = 0;
    bool backDown = false;        // the device back key (Escape on a desktop) went down this frame
};

class InputSource {
public:
    virtual ~InputSource() = default;
    // Fills the frame; `frame` holds last frame's state on entry, so held state can be carried over.
    virtual void Poll(InputFrame& frame) = 0;
};

class Input {
public:
    static bool GetMouseButtonDown(int button = 0) { return button == 0 && sFrame.pointerDown; }
    static bool GetMouseButton(int button = 0) { return button == 0 && sFrame.pointerHeld; }
    static bool GetMouseButtonUp(int button = 0) { return button == 0 && sFrame.pointerUp; }
    static glm::vec2 MousePosition() { return sFrame.position; }
    static int TouchCount() { return sFrame.touchCount; }
    static bool BackKeyDown() { return sFrame.backDown; }
    static bool MultiTouchEnabled() { return sMultiTouch; }
    static void SetMultiTouchEnabled(bool on) { sMultiTouch = on; }

    // Called by the frame driver: edges of the last frame are cleared, then the source fills the new one.
    static void BeginFrame(InputSource* source);
    static void Set(const InputFrame& frame) { sFrame = frame; }
    static const InputFrame& Current() { return sFrame; }

private:
    static inline InputFrame sFrame;
    static inline bool sMultiTouch = true;
};

// A scripted source: each frame takes the next step from a queue, or calls a function that decides. Pointer
// edges are derived from the held flag, so a script says only where the pointer is and whether it is pressed.
class ScriptedInput : public InputSource {
public:
    struct Step {
        bool held = false;
        glm::vec2 position{0.0f};
        bool back = false;
    };
    using Driver = std::function<Step(const InputFrame& previous)>;

    void Push(const Step& step) { mSteps.push_back(step); }
    void Hold(glm::vec2 position, int frames = 1);
    void Release(int frames = 1);
    void SetDriver(Driver driver) { mDriver = std::move(driver); }
    size_t Pending() const { return mSteps.size(); }

    void Poll(InputFrame& frame) override;

private:
    std::deque<Step> mSteps;
    Driver mDriver;
    Step mLast;
};
