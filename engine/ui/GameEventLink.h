// GameEventLink — the one place where the UI framework meets the game-event bus: the screen graph (and the UI
// tests) hear and send events by name through here only, whatever form the bus gives its events.
#pragma once
#include <functional>
#include <string_view>
#include "engine/ui/GameEventKey.h"

namespace GameEventLink {
using Handler = std::function<void(std::string_view name)>;

int Listen(Handler handler);           // a token for Unlisten
void Unlisten(int token);
void Send(GameEventKey key);
}
