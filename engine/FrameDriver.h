// FrameDriver — the one place that holds the frame's order. The app runs every displayed frame through RunFrame
// (adding only the buffer swap after it); tests, benchmarks and the headless demo run the same function.
//
// Order: input → clock (the frame's time) → service hooks → fixed steps (FixedUpdate, then the fixed-step hooks)
// → Update → routines → after-update hooks → LateUpdate → end-of-frame destruction → logic-end hooks → draw →
// end-of-frame routines. Hooks fill the slots; within a slot they run in the order they were added.
#pragma once
#include <functional>
#include <optional>
#include <vector>

class InputSource;

class FrameDriver {
public:
    using Hook = std::function<void()>;
    using Clock = std::function<float()>;   // answers the frame's time in seconds

    static constexpr int MAX_FIXED_STEPS_PER_FRAME = 8;   // a long hitch is not worth a spiral of catch-up steps

    void SetInputSource(InputSource* source) { mInput = source; }
    void SetClock(Clock clock) { mClock = std::move(clock); }     // asked once a frame, right after input
    void AddServiceHook(Hook hook) { mServices.push_back(std::move(hook)); }     // after the clock
    void AddFixedStepHook(Hook hook) { mFixedSteps.push_back(std::move(hook)); } // once per fixed step, after FixedUpdate
    void AddAfterUpdateHook(Hook hook) { mAfterUpdate.push_back(std::move(hook)); } // after routines, before LateUpdate
    void AddLogicEndHook(Hook hook) { mLogicEnd.push_back(std::move(hook)); }    // after destruction, before the draw
    void SetDrawHook(Hook hook) { mDraw = std::move(hook); }   // before the end-of-frame routines: they see it drawn

    // One frame whose time the clock answers (it chooses and clamps it).
    void RunFrame();
    // One frame that took `seconds` of real time (the caller chooses and clamps it).
    void RunFrame(float seconds);
    // Convenience for tests: n frames of the same length.
    void RunFrames(int count, float seconds);

private:
    void Run(std::optional<float> seconds);
    void RunFixedSteps();

    InputSource* mInput = nullptr;
    Clock mClock;
    std::vector<Hook> mServices;
    std::vector<Hook> mFixedSteps;
    std::vector<Hook> mAfterUpdate;
    std::vector<Hook> mLogicEnd;
    Hook mDraw;
    double mFixedAccumulator = 0.0;
};
