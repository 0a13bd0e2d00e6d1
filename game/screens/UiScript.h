// UiScript — a scripted player of the real screens: a JSON list of steps played one frame at a time through the
// engine's input, as a finger would, so a path through the screens runs headless in a test or in the app.
//
//   [{"wait": 1.5}, {"click": "MainMenu/Play"}, {"waitEvent": "start_game", "timeout": 10},
//    {"bot": "perfect"}, {"waitEvent": "you_win", "timeout": 120}, {"screenshot": "shots/result.png"}]
//
//   {"wait": S}                     S seconds of unscaled time (a paused game still counts)
//   {"waitEvent": "E", "timeout": S}  until the game event E is sent (default timeout 30 s). Events sent since the
//                                   last waitEvent ended (or the start) count, so one sent while a click was being
//                                   pressed is not missed, and one wait never hears an event twice.
//   {"click": "V/A/B", "timeout": S}  the node B under A under the shown view or popup named V (each name is looked
//                                   for among all descendants): press at its centre, hold a frame, release. Waits up
//                                   to S seconds (default 2: a view fading in) for the node to be active, its
//                                   button interactable, and the top-most thing under its centre.
//                                   A node name ending in '*' takes the first node whose name begins so
//                                   ("MainMenu/Song_*/Play": the first song cell of the list).
//   {"back": true}                  one frame with the back key down
//   {"key": "K"}                    one frame with the game's key K down, then one with it up: "Left", "Right",
//                                   "Up", "Down" (steer, walk the menus' focus), "Enter" (confirm), "Pause", "Back", "`" (the
//                                   developer console)
//   {"drag": {"from": [x, y], "to": [x, y], "seconds": S}}   in reference canvas units from the bottom left
//   {"screenshot": "P"}             a PNG of the frame, written by the app after it is drawn (folders created)
//   {"bot": "perfect"}              perfect, random or idle: the runner bot plays whenever no step presses; "off"
//   {"tapBeats": {"node": "V/A", "count": N, "lateMs": L}}   taps the node (press a frame, release) N times, each L ms
//                                   (may be negative) after a click of the view's click track is heard, on the
//                                   frame nearest to that moment; waits up to 30 s for the track to be heard
//   {"expectSetting": {"key": "K", "min": A, "max": B}}   the settings store's integer K lies in A..B
//   {"send": "E"}                   sends the game event E, as a control of the scene would (a way into the screens
//                                   no button of this build leads to, such as "show_lucky_event")
//   {"popup": "P"}                  shows the popup P of the scene's popup database, as the game would ("Rate")
//
// A malformed script is refused whole at load, with one error naming the step. At run time a step that cannot
// go on (a wait that times out, a node that is missing or covered) ends the script in FAILED with a line that
// gives the step's number and its JSON.
#pragma once
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
#include <glm/glm.hpp>
#include "engine/Input.h"
#include "engine/ui/GameEventKey.h"

class Canvas;
class GameObject;

class UiScript : public InputSource {
public:
    enum class STATE : int32_t { RUNNING, DONE, FAILED };
    enum class ACTION : int32_t { WAIT, WAIT_EVENT, CLICK, BACK, DRAG, SCREENSHOT, BOT, KEY, TAP_BEATS, EXPECT_SETTING, SEND, POPUP };

    static constexpr float DEFAULT_EVENT_TIMEOUT = 30.0f;
    static constexpr float DEFAULT_CLICK_TIMEOUT = 2.0f;
    static constexpr const char* BOT_OFF = "off";

    struct Step {
        ACTION action = ACTION::WAIT;
        float seconds = 0.0f;                    // wait, drag; the timeout of waitEvent and click
        std::optional<GameEventKey> event;       // waitEvent, send
        std::vector<std::string> path;           // click: the view or popup, then the nodes under it
        glm::vec2 from{0.0f}, to{0.0f};          // drag
        std::string text;                        // screenshot path, bot kind, setting key, popup name
        int count = 0;                           // tapBeats
        float lateMs = 0.0f;                     // tapBeats
        int min = 0, max = 0;                    // expectSetting
        uint32_t keys = 0;                       // key: the KEY bit
        std::string json;                        // the step as written, for messages
    };

    // The steps, or nothing with `error` saying what is wrong and where.
    static std::optional<std::vector<Step>> Parse(std::string_view json, std::string& error);
    static std::optional<std::vector<Step>> Load(const std::string& path, std::string& error);

    explicit UiScript(std::vector<Step> steps);   // listens to the game events from now on
    ~UiScript() override;
    UiScript(const UiScript&) = delete;
    UiScript& operator=(const UiScript&) = delete;

    // The app's sources: `base` is polled first every frame (window events), its pointer then replaced by the
    // script's; the bots by kind ("perfect", "random", "idle", "reckless"), polled while a bot step has chosen them.
    void SetBase(InputSource* base) { mBase = base; }
    void SetBot(std::string kind, InputSource* source);

    // The frame's input: the press a step is making, else the chosen bot's, else a released pointer.
    void Poll(InputFrame& frame) override;
    // After the frame's logic, with its unscaled time: moves the steps on.
    void Advance(float unscaledDeltaTime);

    // A screenshot step waits here for the app: write the frame to this path after drawing, then say how it went.
    const std::string* GetPendingScreenshot() const;
    void OnScreenshotWritten(bool written);

    STATE GetState() const { return mState; }
    bool IsFinished() const { return mState != STATE::RUNNING; }
    size_t GetStepIndex() const { return mIndex; }
    size_t GetStepCount() const { return mSteps.size(); }
    // "step 4 of 12 {"click":"MainMenu/Play"}: …" once FAILED.
    const std::string& GetFailure() const { return mFailure; }

private:
    struct Pointer {
        bool held = false;
        glm::vec2 position{0.0f};
        bool back = false;
        uint32_t keys = 0;
    };
    struct Target {
        glm::vec2 pixels{0.0f};
        std::string problem;                     // empty when the node can be pressed
    };

    bool RunStep(const Step& step, float dt);    // true when the step is done
    bool RunClick(const Step& step, float dt);
    bool RunDrag(const Step& step, float dt);
    bool RunTapBeats(const Step& step, float dt);
    void NextStep();
    void Fail(std::string why);
    Target FindTarget(const std::vector<std::string>& path) const;
    static GameObject* FindRoot(std::string_view name);
    static Canvas* CanvasOf(GameObject& object);

    std::vector<Step> mSteps;
    size_t mIndex = 0;
    STATE mState = STATE::RUNNING;
    std::string mFailure;
    float mElapsed = 0.0f;                       // in the current step
    int mPhase = 0;                              // of the current press or drag
    glm::vec2 mPressAt{0.0f};
    bool mControl = false;                       // a step decides the pointer (else the bot, or released)
    Pointer mNext;                               // what the next frame's pointer does while in control
    bool mHeld = false;                          // the pointer as last handed out
    bool mClosingAd = false;                     // this click is closing the ad over its node first
    glm::vec2 mPosition{0.0f};
    InputSource* mBase = nullptr;
    std::vector<std::pair<std::string, InputSource*>> mBots;
    InputSource* mBot = nullptr;
    InputFrame mBotFrame;                        // the bot's own last frame, so its edges are its own
    std::vector<GameEventKey> mHeard;            // since the last waitEvent ended
    int mListener = 0;
    std::optional<bool> mShotWritten;
    bool mShotPending = false;
    int mTaps = 0;                               // of the current tapBeats
    double mNextTap = 0.0;                       // its next tap, in seconds of the click track
};
