// AudioOffset — the player's audio offset: how much later than the device reports the player hears the sound
// (a headset, a television), in milliseconds, kept in the settings store. The calibration view measures it; the
// song clock adds it to the device's latency, so what is heard lines up with the obstacles.
#pragma once
#include <cstdint>

class SettingsStore;

class AudioOffset {
public:
    static constexpr const char* KEY = "audio_offset_ms";
    static constexpr int32_t MIN_MS = -300;
    static constexpr int32_t MAX_MS = 300;

    static int32_t GetMs();              // 0 until set; a stored value out of range is clamped
    static void SetMs(int32_t ms);       // clamped
    static float GetSeconds() { return static_cast<float>(GetMs()) / 1000.0f; }
    // Where it is kept: the default store unless a test gives its own (null: the default again).
    static void UseStore(SettingsStore* store) { sStore = store; }

private:
    static SettingsStore& Store();
    static inline SettingsStore* sStore = nullptr;
};
