/*
 * Delivers events through one shared queue. The outermost Send drains it in a loop, while a Send
 * made by a listener only appends, which keeps the order and stops nested sends from deepening the
 * call stack.
 */
#include "engine/ui/GameEventBus.h"

#include <deque>
#include "engine/Notification.h"

namespace {

struct Bus {
    Notification<const GameEvent&> listeners;
    std::deque<GameEvent> waiting;
    bool delivering = false;
};

Bus& TheBus()
{
    static Bus bus;
    return bus;
}

} // namespace

int GameEventBus::AddListener(Listener listener) { return TheBus().listeners.Subscribe(std::move(listener)); }

void GameEventBus::RemoveListener(int token) { TheBus().listeners.Unsubscribe(token); }

size_t GameEventBus::ListenerCount() { return TheBus().listeners.Count(); }

void GameEventBus::Send(GameEventKey key, GameObject* sender)
{
    Bus& bus = TheBus();
    bus.waiting.push_back(GameEvent{key, sender});
    if (bus.delivering) return;      // the loop below, further up this call stack, delivers it in turn

    // The destructor resets the flag even if a listener throws; left set, later sends would only
    // queue.
    struct Delivering {
        Bus& bus;
        explicit Delivering(Bus& b) : bus(b) { bus.delivering = true; }
        ~Delivering() { bus.delivering = false; }
    } guard(bus);
    while (!bus.waiting.empty()) {
        // Taken off the queue before delivery, so a listener may call Clear.
        const GameEvent event = std::move(bus.waiting.front());
        bus.waiting.pop_front();
        bus.listeners.Raise(event);
    }
}

void GameEventBus::Clear()
{
    Bus& bus = TheBus();
    bus.listeners.Clear();
    bus.waiting.clear();
}
