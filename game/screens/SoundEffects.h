// SoundEffects — the game's short sounds: a star earned, the score counting up, a diamond caught, a hit that
// costs a life, the last life lost, a button pressed and the continue countdown's ticks. They are small MP3s in
// the packaged "Sounds" folder (made by tools/sounds/make_sounds.py), decoded once at start, and play on a few
// voices of their own in the mixer's effects group, so the player's effects volume sets their level. Presses,
// diamonds and hits are heard from the class-wide notifications; the screens ask for stars, the count and the
// countdown where they show them.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include "engine/Component.h"
#include "engine/audio/AudioClip.h"

class AudioSource;
class Scene;

class SoundEffects : public Component {
public:
    enum class SOUND : int32_t { STAR, SCORE_COUNT, DIAMOND, HIT, LIFE_LOST, BUTTON, COUNTDOWN };
    static constexpr int SOUND_COUNT = 7;
    static constexpr int VOICES = 6;                 // sounds at once; a seventh takes the oldest voice
    static constexpr const char* FOLDER = "Sounds";

    static const char* NameOf(SOUND sound);          // also the clip's name and its file's ("star.mp3")
    // The scene's sound effects object.
    static SoundEffects* Create(Scene& scene);
    static SoundEffects* Instance() { return sInstance; }

    // Nothing when there is no sound effects object or the sound did not load.
    static void Play(SOUND sound);
    // On the looping voice, until StopLoop (the score's count-up).
    static void Loop(SOUND sound);
    static void StopLoop();
    static bool IsLooping();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Load();
    void Start(SOUND sound, bool loop);

    static inline SoundEffects* sInstance = nullptr;
    std::array<AudioClipPtr, SOUND_COUNT> mClips{};
    std::array<AudioSource*, VOICES> mVoices{};
    std::array<uint64_t, VOICES> mStartedAt{};       // the order voices started in: the oldest is taken
    AudioSource* mLoop = nullptr;
    uint64_t mStarts = 0;
    int mKnownLife = -1;                             // the session's lives as last seen: a hit shows as one fewer
    int mButtonToken = 0, mToggleToken = 0, mScoreToken = 0, mCollisionToken = 0;
};
