/*
 * Reads and writes one whole-number setting, clamped both ways, through a store chosen afresh on
 * every call, so UseStore takes effect at once.
 */
#include "game/core/AudioOffset.h"

#include <algorithm>
#include "engine/SettingsStore.h"

int32_t AudioOffset::GetMs() { return std::clamp(Store().GetInt(KEY, 0), MIN_MS, MAX_MS); }

void AudioOffset::SetMs(int32_t ms) { Store().SetInt(KEY, std::clamp(ms, MIN_MS, MAX_MS)); }

SettingsStore& AudioOffset::Store() { return sStore ? *sStore : SettingsStore::Default(); }
