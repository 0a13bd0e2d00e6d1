#include "engine/ui/GameEventLink.h"

#include "engine/ui/GameEventBus.h"

namespace {
// The bus's event as the name the graph matches on.
std::string_view NameOf(const GameEvent& event) { return event.key.Name(); }
}

namespace GameEventLink {

int Listen(Handler handler)
{
    return GameEventBus::AddListener([handler = std::move(handler)](const GameEvent& event) { handler(NameOf(event)); });
}

void Unlisten(int token) { GameEventBus::RemoveListener(token); }

void Send(GameEventKey key) { GameEventBus::Send(key); }

} // namespace GameEventLink
