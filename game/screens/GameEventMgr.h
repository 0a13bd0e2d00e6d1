// GameEventMgr — the one listener that turns the game events the views' buttons send into calls of the session
// controller (a run starts, reloads, retries, goes home…) and the funnel steps of the first session. Names are
// compared exactly; any other event is left to the screen graph. The static senders are how the code sends.
#pragma once
#include <string_view>
#include "engine/Component.h"
#include "engine/ui/GameEventBus.h"
#include "engine/ui/GameEventKey.h"

class GameObject;

class GameEventMgr : public Component {
public:
    static void SendEvent(GameEventKey eventName, GameObject* sender = nullptr);
    // Stores `location` as the session's song location first (it travels into the song-start report).
    static void SendEventWithLocation(GameEventKey eventName, std::string_view location, GameObject* sender = nullptr);

    // The listener: registered while the component is enabled. A missing message is ignored.
    void OnMessage(const GameEvent* message);

    void OnEnable() override;
    void OnDisable() override;

private:
    int mToken = 0;
    // The last event logged: one sent again by the same sender, frame after frame (the start-up's
    // "init_completed" while its view fades out), is logged once.
    std::string_view mLastLogged;
    const GameObject* mLastSender = nullptr;
};
