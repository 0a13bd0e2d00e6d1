// FrameDriver — runs one engine frame in a fixed order. The app calls RunFrame once per displayed frame; tests
// and the headless demo call it with a fixed frame time.
//
// Order: input → clock → services (web, audio, main-thread work) → fixed steps (physics contacts) → Update →
// routines → tweens → LateUpdate → end-of-frame destruction → draw → end-of-frame routines.
#pragma once
#include <functional>
#include <vector>

class InputSource;

class FrameDriver {
public:
    using Hook = std::function<void()>;

    void SetInputSource(InputSource* source) { mInput = source; }
    void AddServiceHook(Hook hook) { mServices.push_back(std::move(hook)); }     // after the clock, before Update
    void AddFixedStepHook(Hook hook) { mFixedSteps.push_back(std::move(hook)); } // once per fixed step, after FixedUpdate
    void AddAfterUpdateHook(Hook hook) { mAfterUpdate.push_back(std::move(hook)); } // after routines, before LateUpdate
    void SetDrawHook(Hook hook) { mDraw = std::move(hook); }

    // One frame that took `seconds` of real time (the caller clamps it).
    void RunFrame(float seconds);
    // Convenience for tests: n frames of the same length.
    void RunFrames(int count, float seconds);

private:
    InputSource* mInput = nullptr;
    std::vector<Hook> mServices;
    std::vector<Hook> mFixedSteps;
    std::vector<Hook> mAfterUpdate;
    Hook mDraw;
    double mFixedAccumulator = 0.0;
};
