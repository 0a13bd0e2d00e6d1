/*
 * Decodes every sound once in Awake, then plays them through a small pool of one-shot voices and
 * one separate looping voice. Play and Loop are static and go to the object that awoke last, so
 * callers need no reference to it. Presses, scores and collisions arrive through subscriptions
 * that last from Awake to OnDestroy. Which hit sound plays, if one does, depends on the life count
 * last seen, which both the collision handler and Update keep current.
 */
#include "game/screens/SoundEffects.h"

#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Scene.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Mp3Decoder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/session/GameMgr.h"
#include "game/world/Character.h"
#include "game/world/Obstacle.h"

// Load casts 0 to SOUND_COUNT - 1 to SOUND and asks here for each file name, so a new sound needs
// a case here, a higher SOUND_COUNT and an MP3 of that name.
const char* SoundEffects::NameOf(SOUND sound)
{
    switch (sound) {
    case SOUND::STAR: return "star";
    case SOUND::SCORE_COUNT: return "score_count";
    case SOUND::DIAMOND: return "diamond";
    case SOUND::HIT: return "hit";
    case SOUND::LIFE_LOST: return "life_lost";
    case SOUND::BUTTON: return "button";
    case SOUND::COUNTDOWN: return "countdown";
    }
    return "";
}

SoundEffects* SoundEffects::Create(Scene& scene)
{
    return scene.CreateGameObject("SoundEffects")->AddComponent<SoundEffects>();
}

void SoundEffects::Awake()
{
    if (sInstance && sInstance != this) Log::Warning("SoundEffects: a second sound effects object; the newest plays");
    sInstance = this;
    // The voices, the loop and the clips are all in place before the subscriptions below, so a
    // notification cannot reach Start while a voice is still null.
    for (int i = 0; i < VOICES; ++i) {
        GameObject* voice = GetScene().CreateGameObject("SoundEffects - Voice");
        voice->GetTransform().SetParent(&GetTransform());
        mVoices[static_cast<size_t>(i)] = voice->AddComponent<AudioSource>();
        mVoices[static_cast<size_t>(i)]->SetGroup(AudioMixer::GROUP::EFFECTS);
    }
    GameObject* loop = GetScene().CreateGameObject("SoundEffects - Loop");
    loop->GetTransform().SetParent(&GetTransform());
    mLoop = loop->AddComponent<AudioSource>();
    mLoop->SetGroup(AudioMixer::GROUP::EFFECTS);
    mLoop->SetLoop(true);
    Load();

    mButtonToken = Button::onPressed.Subscribe([](Button&) { Play(SOUND::BUTTON); });
    mToggleToken = Toggle::onPressed.Subscribe([](Toggle&) { Play(SOUND::BUTTON); });
    mScoreToken = Obstacle::onScore.Subscribe([](Obstacle&) { Play(SOUND::DIAMOND); });
    // Heard after the session's own handler (which subscribed first) has taken the life, or not: a contact
    // at the song's end or under the shield costs nothing and sounds nothing.
    mCollisionToken = Character::onCollisionWithObstacle.Subscribe([this] {
        // With 3 lives known, a count of 2 plays HIT; with 1 known, 0 plays LIFE_LOST; an
        // unchanged count is silent. While mKnownLife is still -1 the contact only records the
        // count.
        if (!GameMgr::HasInstance()) return;
        const int life = GameMgr::Instance()->GetLife();
        if (mKnownLife >= 0 && life < mKnownLife) Play(life > 0 ? SOUND::HIT : SOUND::LIFE_LOST);
        mKnownLife = life;
    });
}

void SoundEffects::Update()
{
    // Lives can also go up between hits. If 1 was known and the count rose to 3, a hit down to 2
    // would not look like a loss without this refresh.
    if (GameMgr::HasInstance()) mKnownLife = GameMgr::Instance()->GetLife();
}

void SoundEffects::OnDestroy()
{
    Button::onPressed.Unsubscribe(mButtonToken);
    Toggle::onPressed.Unsubscribe(mToggleToken);
    Obstacle::onScore.Unsubscribe(mScoreToken);
    Character::onCollisionWithObstacle.Unsubscribe(mCollisionToken);
    // A newer object may have taken over as the instance; destroying the older one must not
    // silence it.
    if (sInstance == this) sInstance = nullptr;
}

// Each sound answers once: its clip, or none and one line saying why; the game plays on without it.
void SoundEffects::Load()
{
    const std::string folder = Paths::AssetsFolder() + "/" + FOLDER + "/";
    for (int i = 0; i < SOUND_COUNT; ++i) {
        const char* name = NameOf(static_cast<SOUND>(i));
        const std::string path = folder + name + ".mp3";
        const std::optional<std::vector<uint8_t>> bytes = Files::ReadBytes(path);
        if (!bytes) {
            Log::Warning("SoundEffects: cannot read ", path, "; the game plays on without that sound");
            continue;
        }
        std::string error;
        // A failed decode leaves the slot null, as a failed read does, and Start passes over null
        // clips.
        mClips[static_cast<size_t>(i)] = Mp3Decoder::Decode(*bytes, name, &error);
        if (!mClips[static_cast<size_t>(i)])
            Log::Warning("SoundEffects: ", path, " is no sound (", error, "); the game plays on without it");
    }
}

void SoundEffects::Start(SOUND sound, bool loop)
{
    const AudioClipPtr& clip = mClips[static_cast<size_t>(sound)];
    if (!clip) return;
    // There is one looping voice, so a new loop replaces the one before it.
    if (loop) {
        mLoop->SetClip(clip);
        mLoop->Play();
        return;
    }
    // A free voice, else the one that started longest ago.
    size_t pick = 0;
    // The first idle voice ends the search. With all six busy and start numbers 7, 8, 3, 9, 5, 6,
    // pick moves from 0 to 2 and stays there, so the sound on voice 2 is cut off.
    for (size_t i = 0; i < mVoices.size(); ++i) {
        if (!mVoices[i]->IsPlaying()) {
            pick = i;
            break;
        }
        if (mStartedAt[i] < mStartedAt[pick]) pick = i;
    }
    mStartedAt[pick] = ++mStarts;
    AudioSource& voice = *mVoices[pick];
    // The clip is set only when it differs; a voice reused for the same sound may still be playing
    // it, so it is stopped before it plays again.
    if (voice.GetClip() != clip) voice.SetClip(clip);
    else voice.Stop();
    voice.Play();
}

void SoundEffects::Play(SOUND sound)
{
    if (sInstance) sInstance->Start(sound, false);
}

void SoundEffects::Loop(SOUND sound)
{
    if (sInstance) sInstance->Start(sound, true);
}

void SoundEffects::StopLoop()
{
    // mLoop is checked as well because Awake sets sInstance before it creates the looping voice.
    if (sInstance && sInstance->mLoop) sInstance->mLoop->Stop();
}

bool SoundEffects::IsLooping() { return sInstance && sInstance->mLoop && sInstance->mLoop->IsPlaying(); }
