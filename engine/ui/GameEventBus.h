// GameEventBus — the UI framework's game events: named by keys (the game's constants), sent by anyone, heard by
// the screen graph and every listener in the order they were added. Events are delivered in the order they were
// sent: one sent by a listener waits until the event being delivered has reached every listener.
#pragma once
#include <cstddef>
#include <functional>
#include "engine/ui/GameEventKey.h"

class GameObject;

struct GameEvent {
    GameEventKey key;
    GameObject* sender = nullptr;      // the scene object that sent it, when known
};

class GameEventBus {
public:
    using Listener = std::function<void(const GameEvent&)>;

    // Returns a token for RemoveListener. A listener added while an event is delivered hears the next one.
    static int AddListener(Listener listener);
    // Safe while an event is delivered, from any listener: a removed listener hears nothing more.
    static void RemoveListener(int token);
    static size_t ListenerCount();

    // Main thread only.
    static void Send(GameEventKey key, GameObject* sender = nullptr);

    // Drops every listener and any event still waiting (tests, shutdown).
    static void Clear();
};
