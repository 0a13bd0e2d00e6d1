#include "engine/ui/GameEventLink.h"

#include "engine/ui/GameEventBus.h"

namespace {
// The bus's event as the name the graph matches on.
std::string_view NameOf(const GameEvent& event) { return event.name; }
}

namespace GameEventLink {

int Listen(Handler handler)
{
    return GameEventBus::AddListener([handler = std::move(handler)](const GameEvent& event) { handler(NameOf(event)); });
}

void Unlisten(int token) { GameEventBus::RemoveListener(token); }

void Send(std::string_view name) { GameEventBus::Send(name); }

} // namespace GameEventLink
