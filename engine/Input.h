// Input — this frame's pointer and keys, read by the game; an InputSource fills it once per frame.
// Positions are in pixels with the origin at the bottom left of the screen. Keys are the game's own few
// (steer, walk the menus, confirm, pause, the developer console), whatever device sends them: the keyboard or a
// gamepad.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <glm/glm.hpp>

// The game's keys, as bits of InputFrame::keysHeld. BACK also raises InputFrame::backDown as it goes down.
enum class KEY : uint32_t { LEFT = 1u << 0, RIGHT = 1u << 1, UP = 1u << 2, DOWN = 1u << 3, CONFIRM = 1u << 4,
                            PAUSE = 1u << 5, BACK = 1u << 6, CONSOLE = 1u << 7 };
constexpr uint32_t KeyBit(KEY key) { return static_cast<uint32_t>(key); }

struct InputFrame {
    bool pointerDown = false;     // pressed this frame
    bool pointerHeld = false;     // pressed now (including the frame it went down)
    bool pointerUp = false;       // released this frame
    glm::vec2 position{0.0f};
    int touchCount = 0;
    bool backDown = false;        // the device back key (Escape on a desktop) went down this frame
    uint32_t keysHeld = 0;        // KEY bits held now; the source sets them
    uint32_t keysDown = 0;        // KEY bits that went down this frame (derived from keysHeld by the frame's start)
};

// A gamepad as the game's keys: the d-pad and the left stick steer and walk the menus (the stick past half way is
// a key press, let go below a third so a stick resting near the edge does not chatter), A confirms (the touch
// that starts a run, the press of a focused button), B is the back key, Start pauses.
class GamepadKeys {
public:
    enum class BUTTON : int32_t { A, B, START, DPAD_LEFT, DPAD_RIGHT, DPAD_UP, DPAD_DOWN };
    static constexpr float PRESS_AT = 0.5f;
    static constexpr float RELEASE_AT = 0.33f;

    void SetButton(BUTTON button, bool down);
    // The left stick, each axis in -1 … 1 with y up.
    void SetStick(float x, float y);
    void Reset() { mButtons = 0; mStick = 0; }
    uint32_t Held() const { return mButtons | mStick; }

private:
    static uint32_t Axis(float value, uint32_t held, KEY negative, KEY positive);

    uint32_t mButtons = 0;
    uint32_t mStick = 0;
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
    static bool GetKey(KEY key) { return (sFrame.keysHeld & KeyBit(key)) != 0; }
    static bool GetKeyDown(KEY key) { return (sFrame.keysDown & KeyBit(key)) != 0; }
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
        uint32_t keys = 0;        // KEY bits held
    };
    using Driver = std::function<Step(const InputFrame& previous)>;

    void Push(const Step& step) { mSteps.push_back(step); }
    void Hold(glm::vec2 position, int frames = 1);
    void Release(int frames = 1);
    // `key` held for `frames` frames (the pointer stays as it was), then one frame released.
    void PressKey(KEY key, int frames = 1);
    void SetDriver(Driver driver) { mDriver = std::move(driver); }
    size_t Pending() const { return mSteps.size(); }

    void Poll(InputFrame& frame) override;

private:
    std::deque<Step> mSteps;
    Driver mDriver;
    Step mLast;
};
