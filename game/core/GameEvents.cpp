#include "game/core/GameEvents.h"

std::optional<GameEventKey> GameEvents::Find(std::string_view name)
{
    // A few dozen names, looked up while data is read at start-up: a scan is enough.
    for (const GameEventKey& key : ALL)
        if (key.Name() == name) return key;
    return std::nullopt;
}
