// SelectSong — one song cell of the main menu's list (also the result view's suggested song): the title, the
// stars, the tag badge, the locked look with its price, the preview of the song on the shared audio source, and
// the play that starts, buys or offers the song for a video.
//
// Nodes (a cell is "Song_<ID>"): "Listen" (the preview disc), "Play" (shown unlocked), "Unlock" (shown locked:
// the diamond price or the video offer), "Tag".
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include "engine/Component.h"
#include "engine/Notification.h"
#include "engine/audio/AudioClip.h"
#include "game/core/Timer.h"
#include "game/data/SongInfo.h"

class AudioSource;
class Button;
class GameObject;
class Image;
class ParticleSystem;
class Text;
class Transform;

class SelectSong : public Component {
public:
    static constexpr float PREVIEW_TIME = 3600.0f;           // a preview loops back to 0 after an hour
    static constexpr float IMPRESSION_TIME = 2.0f;           // seconds shown before "song_impression"
    static constexpr float LOADING_TURN = -5.0f;             // degrees per frame of the loading icon
    static constexpr float HEIGHT = 196.0f;                  // the cell's height in the list

    // A catalogue song's cell was shown for IMPRESSION_TIME for the first time (the analytics listen).
    static Notification<const SongInfo&> onImpression;
    // A priced song could not be paid: the "NoDiamond" popup takes the song and the location from here.
    static Notification<const SongInfoPtr&, std::string_view> onNoDiamond;

    // Builds a cell (inactive until given a song) under `parent`.
    static SelectSong* Build(Transform& parent);

    // [SECTION] Life cycle
    void Update() override;
    void FixedUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

    // [SECTION] Presentation
    void SetSongInfo(const SongInfoPtr& songInfo);
    const SongInfoPtr& GetSongInfo() const { return mSongInfo; }
    void SetStar(int star);
    void SetTag(std::string_view tag);
    void SetEffect(bool value);                              // the result view's suggestion glow
    void SetReferenceObject(AudioSource* audio, ParticleSystem* particle);
    void ResetTrackerImpression();
    void Lock();
    void UnLock();
    bool IsLocked() const { return mIsLocked; }
    void SetHighlight(bool isHighlight);
    bool IsHighlighted() const;

    // [SECTION] Play and preview
    void Play(std::string_view location);
    void Listen();                                           // toggles the preview
    void StartListen();
    void StopListen();
    void RestartListen();
    bool IsCanPlay() const;
    bool IsListen() const { return mIsListen; }
    static bool IsSongLoading() { return mIsSongLoading; }
    static void ResetSongLoading() { mIsSongLoading = false; }   // tests and scene reloads

    // [SECTION] Scene fields
    Image* m_Background = nullptr;
    Text* m_Title = nullptr;
    GameObject* m_ObjectPlay = nullptr;
    GameObject* m_ObjectPlayHighlight = nullptr;
    GameObject* m_ObjectUnlock = nullptr;
    Text* m_ObjectWatchAds = nullptr;
    GameObject* m_ObjectDiamond = nullptr;
    Text* m_ObjectDiamondCount = nullptr;
    GameObject* m_ObjectStarContainer = nullptr;
    GameObject* m_ObjectStars[3] = {};
    Image* mStarsOff[3] = {};                  // the unearned stars beneath, paler on an imported song's violet
    GameObject* m_ObjectSuggestEffect = nullptr;
    Image* m_Icon = nullptr;
    int m_SpriteIconPlay = 0, m_SpriteIconPause = 0, m_SpriteIconLoading = 0;
    GameObject* m_Tag = nullptr;
    Text* m_TagText = nullptr;
    Button* m_Play = nullptr;                  // the "Play" node
    Button* m_Unlock = nullptr;                // the "Unlock" node: plays as m_Play does, on a locked cell
    Button* m_Listen = nullptr;
    Button* m_Cell = nullptr;                  // the whole cell: quick play, or delete for an imported song

private:
    void OnClipLoaded(AudioClipPtr clip);

    static inline bool mIsSongLoading = false;             // one preview loads at a time, across all cells
    SongInfoPtr mSongInfo;
    Image* mRecord = nullptr;                              // the preview disc's coloured label
    std::optional<Timer> mPlayTime;
    Timer mTrackerImpression;
    bool mImpressionSent = false;
    AudioSource* mAudio = nullptr;
    std::weak_ptr<const AudioClip> mPreviewClip;        // what this cell last set playing on mAudio
    ParticleSystem* mParticle = nullptr;
    bool mIsLocked = true;
    bool mIsListen = false;
    bool mIsLoadingHere = false;                           // this cell asked for the clip being loaded
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);   // a clip may arrive after the cell is gone
};
