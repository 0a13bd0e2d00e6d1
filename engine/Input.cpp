/*
 * Builds the shared frame the game reads. BeginFrame saves the held keys, lets the source fill the
 * frame, then derives the key edges. ScriptedInput is one such source: queued steps first, then
 * its driver, else its last step again. GamepadKeys folds buttons and stick into the same key
 * bits.
 */
#include "engine/Input.h"

void Input::BeginFrame(InputSource* source)
{
    sFrame.pointerDown = false;
    sFrame.pointerUp = false;
    sFrame.backDown = false;
    const uint32_t wasHeld = sFrame.keysHeld;
    if (source) source->Poll(sFrame);
    // Held 0b01 before and 0b11 now gives 0b10; without a source the held keys stay the same, so
    // no key goes down.
    sFrame.keysDown = sFrame.keysHeld & ~wasHeld;
    if (sFrame.keysDown & KeyBit(KEY::BACK)) sFrame.backDown = true;
}

void GamepadKeys::SetButton(BUTTON button, bool down)
{
    uint32_t bit = 0;
    switch (button) {
    case BUTTON::A: bit = KeyBit(KEY::CONFIRM); break;
    case BUTTON::B: bit = KeyBit(KEY::BACK); break;
    case BUTTON::START: bit = KeyBit(KEY::PAUSE); break;
    case BUTTON::DPAD_LEFT: bit = KeyBit(KEY::LEFT); break;
    case BUTTON::DPAD_RIGHT: bit = KeyBit(KEY::RIGHT); break;
    case BUTTON::DPAD_UP: bit = KeyBit(KEY::UP); break;
    case BUTTON::DPAD_DOWN: bit = KeyBit(KEY::DOWN); break;
    }
    mButtons = down ? (mButtons | bit) : (mButtons & ~bit);
}

uint32_t GamepadKeys::Axis(float value, uint32_t held, KEY negative, KEY positive)
{
    const uint32_t neg = KeyBit(negative), pos = KeyBit(positive);
    // At 0.4 a direction already held stays held, but a new one does not start.
    if (value >= PRESS_AT || (value > RELEASE_AT && (held & pos))) return pos;
    if (value <= -PRESS_AT || (value < -RELEASE_AT && (held & neg))) return neg;
    return 0;
}

void GamepadKeys::SetStick(float x, float y)
{
    mStick = Axis(x, mStick, KEY::LEFT, KEY::RIGHT) | Axis(y, mStick, KEY::DOWN, KEY::UP);
}

void ScriptedInput::Hold(glm::vec2 position, int frames)
{
    for (int i = 0; i < frames; ++i) mSteps.push_back({true, position, false, 0});
}

void ScriptedInput::PressKey(KEY key, int frames)
{
    // Continues from the last queued step, so the pointer stays where the queue will have left it.
    Step step = mSteps.empty() ? mLast : mSteps.back();
    step.back = false;
    step.keys = KeyBit(key);
    for (int i = 0; i < frames; ++i) mSteps.push_back(step);
    // Without this keyless step, pressing the same key twice in a row would give one edge.
    step.keys = 0;
    mSteps.push_back(step);
}

void ScriptedInput::Release(int frames)
{
    for (int i = 0; i < frames; ++i) mSteps.push_back({false, mSteps.empty() ? mLast.position : mSteps.back().position, false, 0});
}

void ScriptedInput::Poll(InputFrame& frame)
{
    Step step = mLast;
    // A repeated step keeps its pointer and keys, but its back flag must not fire again every
    // frame.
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
    frame.keysHeld = step.keys;
    mLast = step;
}
