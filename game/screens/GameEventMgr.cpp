/*
 * Sends game events and acts on them. The static senders put an event on GameEventBus; while the
 * component is enabled, its listener passes what the bus delivers to OnMessage. That logs the
 * event unless it repeats the one before, then runs at most one branch: session calls, a funnel
 * step, both, or opening the privacy page. Sending needs no instance, but the actions need an
 * enabled one.
 */
#include "game/screens/GameEventMgr.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "game/config/Links.h"
#include "game/core/GameEvents.h"
#include "game/session/GameMgr.h"
#include "platform/Browser.h"

void GameEventMgr::SendEvent(GameEventKey eventName, GameObject* sender) { GameEventBus::Send(eventName, sender); }

void GameEventMgr::SendEventWithLocation(GameEventKey eventName, std::string_view location, GameObject* sender)
{
    // Stored before the send, so a listener that reacts to the event already finds the new
    // location.
    GameMgr::Instance()->SetSongLocation(location);
    GameEventBus::Send(eventName, sender);
}

void GameEventMgr::OnEnable()
{
    // A zero token means not registered, so enabling twice adds one listener only.
    if (!mToken) mToken = GameEventBus::AddListener([this](const GameEvent& event) { OnMessage(&event); });
}

void GameEventMgr::OnDisable()
{
    if (mToken) GameEventBus::RemoveListener(mToken);
    mToken = 0;
}

void GameEventMgr::OnMessage(const GameEvent* message)
{
    if (!message) return;
    const GameEventKey key = message->key;
    // Affects the log only; a repeated event still runs its action. Only direct repeats are
    // dropped: A, A, B, A from one sender logs A, B, A.
    if (!(key.Name() == mLastLogged && message->sender == mLastSender)) {
        if (message->sender) Log::Info("GameEventMgr: ", key.Name(), " from ", message->sender->GetName());
        else Log::Info("GameEventMgr: ", key.Name());
    }
    // A view, not a copy: the name's characters must outlive this call.
    mLastLogged = key.Name();
    mLastSender = message->sender;

    namespace E = GameEvents;
    // Only the events with an action reach the session controller (asking for it creates one when none exists).
    const auto game = [] { return GameMgr::Instance(); };
    // Goes through the session controller, so even an event that only tracks a step creates it if
    // needed.
    const auto funnel = [&](std::string_view step) { game()->GetTracking().Track1st(step); };
    if (key == E::SELECT_SONG) {
        game()->Init();
    } else if (key == E::START_GAME) {
        funnel("loading_complete");
    } else if (key == E::YOU_WIN) {
        funnel("finish");
    } else if (key == E::YOU_LOSE) {
        funnel("dead");
    } else if (key == E::RELOAD) {
        game()->Reload();                         // reports the click and its funnel step itself
    } else if (key == E::CONTINUE) {
        funnel("continue");
        game()->ShowRewardVideoForContinue();
    } else if (key == E::RETRY) {
        funnel("retry");
        game()->Retry();
    } else if (key == E::NEXT_SONG) {
        game()->NextSong();
    } else if (key == E::NO_THANKS) {
        game()->NoThanks();
    } else if (key == E::OPEN_REWARD) {
        game()->OpenReward();
    } else if (key == E::USE_REWARD) {
        game()->UseReward();
    } else if (key == E::NEXT_REWARD) {
        game()->NextReward();
    } else if (key == E::GET_DIAMOND) {
        game()->ShowRewardVideoForDiamond();
    } else if (key == E::GET_DIAMOND_MULTIPLY) {
        game()->ShowRewardVideoForMultiplyDiamond();
    } else if (key == E::SHOW_CHALLENGE) {
        game()->ShowChallenge();
    } else if (key == E::SHARE) {
        game()->Share();
    } else if (key == E::IMPORT_SONG) {
        game()->ImportSong();
    } else if (key == E::DELETE_SONG) {
        game()->DeleteSong();
    } else if (key == E::HOME) {
        game()->Home("");
    } else if (key == E::HOME_LOADING) {
        funnel("home_loading");
        game()->Home("Loading");
    } else if (key == E::HOME_FINISH) {
        funnel("home_finish");
        // The challenge is stopped before the controller is sent home.
        game()->GetChallenges().StopChallenge();
        game()->Home("Result");
    } else if (key == E::PRIVACY) {
        Browser::OpenUrl(Links::PRIVACY_URL);
    } else if (key == E::OPEN_GAME_SETTING) {
        game()->OpenGameSetting();
    }
}
