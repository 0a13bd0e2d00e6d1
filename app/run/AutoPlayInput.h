// AutoPlayInput — the cheat panel's auto play: while Config::IS_AUTO_PLAY is on and a run waits for its touch or
// plays (not paused), the perfect bot steers instead of the player, through the same pointer a finger would
// use; a press of the player's own still wins, so the pause button answers. Otherwise the base's input passes.
#pragma once
#include "engine/Input.h"
#include "game/world/RunnerBot.h"

class AutoPlayInput : public InputSource {
public:
    explicit AutoPlayInput(InputSource* base);
    void Poll(InputFrame& frame) override;

private:
    static bool IsRunOn();

    InputSource* mBase;
    RunnerBot mBot{RunnerBot::MODE::PERFECT};
    ScriptedInput mBotInput;
    InputFrame mRaw;                  // the base's own frame
    InputFrame mBotFrame;             // the bot's own frame
    bool mHeld = false;               // the pointer as last handed out
};
