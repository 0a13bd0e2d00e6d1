#include "app/run/AutoPlayInput.h"

#include "game/config/Config.h"
#include "game/session/GameMgr.h"

AutoPlayInput::AutoPlayInput(InputSource* base) : mBase(base) { mBot.Attach(mBotInput); }

bool AutoPlayInput::IsRunOn()
{
    if (!GameMgr::HasInstance()) return false;
    const GameMgr& game = *GameMgr::Instance();
    const GameMgr::STATE state = game.GetState();
    return (state == GameMgr::STATE::INGAME_TOUCH_TO_PLAY || state == GameMgr::STATE::INGAME_PLAYING) && !game.IsGamePause();
}

void AutoPlayInput::Poll(InputFrame& frame)
{
    mRaw.pointerDown = mRaw.pointerUp = mRaw.backDown = false;
    if (mBase) mBase->Poll(mRaw);
    const uint32_t keysDown = frame.keysDown;
    frame = mRaw;
    frame.keysDown = keysDown;            // the engine derives these after the poll
    const bool bot = Config::IS_AUTO_PLAY && IsRunOn() && !mRaw.pointerHeld;
    if (bot) {
        mBotFrame.pointerDown = mBotFrame.pointerUp = mBotFrame.backDown = false;
        mBotInput.Poll(mBotFrame);
        frame.pointerHeld = mBotFrame.pointerHeld;
        frame.position = mBotFrame.position;
    } else {
        mBotFrame = InputFrame{};         // the bot starts afresh next time
    }
    // Edges from what was handed out last, whoever decided it: a hand-over is a release, then a press.
    frame.pointerDown = frame.pointerHeld && !mHeld;
    frame.pointerUp = !frame.pointerHeld && mHeld;
    frame.touchCount = frame.pointerHeld ? 1 : 0;
    mHeld = frame.pointerHeld;
}
