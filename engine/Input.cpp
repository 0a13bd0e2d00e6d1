#include "engine/Input.h"

void Input::BeginFrame(InputSource* source)
{
    sFrame.pointerDown = false;
    sFrame.pointerUp = false;
    sFrame.backDown = false;
    if (source) source->Poll(sFrame);
}

void ScriptedInput::Hold(glm::vec2 position, int frames)
{
    for (int i = 0; i < frames; ++i) mSteps.push_back({true, position, false});
}

void ScriptedInput::Release(int frames)
{
    for (int i = 0; i < frames; ++i) mSteps.push_back({false, mSteps.empty() ? mLast.position : mSteps.back().position, false});
}

void ScriptedInput::Poll(InputFrame& frame)
{
    Step step = mLast;
    step.back = false;
    if (!mSteps.empty()) {
        step = mSteps.front();
        mSteps.pop_front();
    } else if (mDriver) {
        step = mDriver(frame);
    }
    const bool wasHeld = frame.pointerHeld;
    frame.pointerHeld = step.held;
    frame.pointerDown = step.held && !wasHeld;
    frame.pointerUp = !step.held && wasHeld;
    frame.position = step.position;
    frame.touchCount = step.held ? 1 : 0;
    frame.backDown = step.back;
    mLast = step;
}
