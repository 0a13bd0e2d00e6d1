/*
 * Feeds pad buttons, stick positions and scripted key presses in, and checks which game keys come
 * out held or newly down. The pad keeps its state between calls, while the second test steps the
 * shared Input state frame by frame.
 */
#include "engine/Input.h"

#include <gtest/gtest.h>
#include <vector>

TEST(GamepadKeys, ButtonsAndTheStickBecomeTheGamesKeys)
{
    using B = GamepadKeys::BUTTON;
    struct Case {
        const char* name;
        std::vector<B> buttons;
        std::vector<glm::vec2> stick;        // positions in turn
        uint32_t held;
    };
    const Case CASES[] = {
        {"nothing", {}, {}, 0},
        {"A confirms, B is back, Start pauses", {B::A, B::B, B::START}, {},
         KeyBit(KEY::CONFIRM) | KeyBit(KEY::BACK) | KeyBit(KEY::PAUSE)},
        {"the d-pad is the arrows", {B::DPAD_LEFT, B::DPAD_UP}, {}, KeyBit(KEY::LEFT) | KeyBit(KEY::UP)},
        {"the stick past half way", {}, {{0.6f, 0.0f}}, KeyBit(KEY::RIGHT)},
        {"the stick down and left at once", {}, {{-0.8f, -0.7f}}, KeyBit(KEY::LEFT) | KeyBit(KEY::DOWN)},
        {"a stick short of half way presses nothing", {}, {{0.45f, -0.45f}}, 0},
        {"once pressed it holds down to a third", {}, {{0.6f, 0.0f}, {0.4f, 0.0f}}, KeyBit(KEY::RIGHT)},
        {"and lets go below it", {}, {{0.6f, 0.0f}, {0.3f, 0.0f}}, 0},
        {"straight across to the other side", {}, {{0.9f, 0.0f}, {-0.9f, 0.0f}}, KeyBit(KEY::LEFT)},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        GamepadKeys pad;
        for (B b : c.buttons) pad.SetButton(b, true);
        // Order matters, because a direction already held has a lower threshold. A stick at 0.4 is
        // short of half way, yet after 0.6 it keeps RIGHT held; 0.3 is below a third and lets go.
        for (glm::vec2 at : c.stick) pad.SetStick(at.x, at.y);
        EXPECT_EQ(pad.Held(), c.held);
        // Releasing everything must leave no key behind, whatever mix of buttons and stick pressed
        // it.
        for (B b : c.buttons) pad.SetButton(b, false);
        pad.SetStick(0.0f, 0.0f);
        EXPECT_EQ(pad.Held(), 0u);
    }
}

TEST(Input, AKeyGoesDownOnTheFrameItIsFirstHeldAndBackRaisesTheBackKey)
{
    ScriptedInput source;
    // The presses play one after the other: RIGHT is held in frames 0 to 2, frame 3 has no key,
    // and BACK comes in frame 4.
    source.PressKey(KEY::RIGHT, 3);
    source.PressKey(KEY::BACK);
    const struct { bool held, down, back; } FRAMES[] = {
        {true, true, false}, {true, false, false}, {true, false, false}, {false, false, false},
        {false, false, true}, {false, false, false}};
    for (size_t i = 0; i < std::size(FRAMES); ++i) {
        SCOPED_TRACE(i);
        Input::BeginFrame(&source);
        EXPECT_EQ(Input::GetKey(KEY::RIGHT), FRAMES[i].held);
        EXPECT_EQ(Input::GetKeyDown(KEY::RIGHT), FRAMES[i].down);
        EXPECT_EQ(Input::BackKeyDown(), FRAMES[i].back);
    }
    // Input is shared by the whole program, so the last frame is cleared before another test looks
    // at it.
    Input::Set({});
}
