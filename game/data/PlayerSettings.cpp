/*
 * Reads the settings from the default store, forces them into range, writes back those that
 * differ, and passes them on to the mixer and the listeners. Load and Set both go through Clamped,
 * so they compare values already in range. The window's geometry takes a separate path that
 * neither applies nor announces anything.
 */
#include "game/data/PlayerSettings.h"

#include <algorithm>
#include <cmath>
#include "engine/SettingsStore.h"
#include "engine/audio/AudioMixer.h"

namespace {

// Finiteness is tested first because std::clamp hands a NaN straight back; 1.4 becomes 1, while
// NaN or infinity takes the fallback.
float Volume(float value, float fallback) { return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : fallback; }

} // namespace

PlayerSettings::Values PlayerSettings::Clamped(Values v)
{
    v.musicVolume = Volume(v.musicVolume, DEFAULT_MUSIC_VOLUME);
    v.effectsVolume = Volume(v.effectsVolume, DEFAULT_EFFECTS_VOLUME);
    v.audioOffsetMs = std::clamp(v.audioOffsetMs, -AUDIO_OFFSET_LIMIT_MS, AUDIO_OFFSET_LIMIT_MS);
    return v;
}

PlayerSettings::Values PlayerSettings::Load()
{
    const SettingsStore& store = SettingsStore::Default();
    Values v;
    v.musicVolume = store.GetFloat(MUSIC_VOLUME, DEFAULT_MUSIC_VOLUME);
    v.effectsVolume = store.GetFloat(EFFECTS_VOLUME, DEFAULT_EFFECTS_VOLUME);
    v.audioOffsetMs = store.GetInt(AUDIO_OFFSET_MS, 0);
    v.fullscreen = store.GetInt(FULLSCREEN, 0) != 0;
    v.vsync = store.GetInt(VSYNC, 1) != 0;
    return Clamped(v);
}

void PlayerSettings::Set(const Values& values)
{
    const Values v = Clamped(values);
    // A missing key reads as its default here, so setting a default that was not stored writes
    // nothing.
    const Values stored = Load();
    SettingsStore& store = SettingsStore::Default();
    // Only what changed: a slider's drag writes one key per step, not five.
    if (v.musicVolume != stored.musicVolume) store.SetFloat(MUSIC_VOLUME, v.musicVolume);
    if (v.effectsVolume != stored.effectsVolume) store.SetFloat(EFFECTS_VOLUME, v.effectsVolume);
    if (v.audioOffsetMs != stored.audioOffsetMs) store.SetInt(AUDIO_OFFSET_MS, v.audioOffsetMs);
    if (v.fullscreen != stored.fullscreen) store.SetInt(FULLSCREEN, v.fullscreen ? 1 : 0);
    if (v.vsync != stored.vsync) store.SetInt(VSYNC, v.vsync ? 1 : 0);
    // Applied before the notification, so listeners run with the mixer already updated; both
    // happen even when no key changed.
    Apply(v);
    onChanged.Raise(v);
}

void PlayerSettings::Apply(const Values& values)
{
    const Values v = Clamped(values);
    AudioMixer::Main().SetGroupVolume(AudioMixer::GROUP::MUSIC, v.musicVolume);
    AudioMixer::Main().SetGroupVolume(AudioMixer::GROUP::EFFECTS, v.effectsVolume);
}

PlayerSettings::Window PlayerSettings::LoadWindow()
{
    const SettingsStore& store = SettingsStore::Default();
    Window w;
    w.width = store.GetInt(WINDOW_W, 0);
    w.height = store.GetInt(WINDOW_H, 0);
    w.sized = w.width >= WINDOW_MIN_WIDTH && w.height >= WINDOW_MIN_HEIGHT;
    if (!w.sized) w.width = w.height = 0;
    // Tested by key, since zero or a negative number can be a real coordinate.
    w.placed = store.HasKey(WINDOW_X) && store.HasKey(WINDOW_Y);
    if (w.placed) {
        w.x = store.GetInt(WINDOW_X, 0);
        w.y = store.GetInt(WINDOW_Y, 0);
    }
    return w;
}

void PlayerSettings::SaveWindow(const Window& w)
{
    SettingsStore& store = SettingsStore::Default();
    // The HasKey test matters for a value of 0: GetInt's fallback is also 0, so comparing alone
    // would skip the write and LoadWindow would find no place.
    const auto set = [&store](const char* key, int value) {
        if (!store.HasKey(key) || store.GetInt(key, 0) != value) store.SetInt(key, value);
    };
    if (w.sized && w.width >= WINDOW_MIN_WIDTH && w.height >= WINDOW_MIN_HEIGHT) {
        set(WINDOW_W, w.width);
        set(WINDOW_H, w.height);
    }
    if (w.placed) {
        set(WINDOW_X, w.x);
        set(WINDOW_Y, w.y);
    }
}
