// GameMgr — runs one play session: loads the song's audio and notes, waits for the touch that starts the run,
// counts score, combo, lives and diamonds while the world plays the notes, and ends the run in a win or a loss.
// The screens, the ads, the challenges and the analytics are reached through the narrow seams below; the
// rewards and the ad pacing around a run live in GameMgrRewards.cpp.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include "engine/audio/AudioClip.h"
#include "game/content/Difficulty.h"
#include "game/content/NoteData.h"
#include "game/core/Singleton.h"
#include "game/data/ShopMgr.h"
#include "game/data/SongInfo.h"
#include "game/core/Timer.h"
#include "game/session/IAdOrchestrator.h"
#include "game/session/IChallenges.h"
#include "game/session/IGameViews.h"
#include "game/session/ISessionTracking.h"
#include "game/session/RewardType.h"

class AudioSource;
class Camera;
class Character;
class Obstacle;
class ObjectMgr;
class ProfileMgr;
class ShopMgr;
class SongMgr;
class Transform;

class GameMgr : public Singleton<GameMgr> {
public:
    enum class STATE : int32_t {
        NULL_ = 0,
        INGAME_INIT_OBJECT = 1,
        INGAME_LOAD_DATA = 2,
        INGAME_LOAD_FAIL = 3,
        INGAME_TOUCH_TO_PLAY = 4,
        INGAME_PLAYING = 5,
        INGAME_WIN = 6,                 // declared, never entered
        INGAME_RESULT = 7,
        INGAME_REWARD = 8,
        INGAME_LOSE = 9,
    };

    static constexpr float END_FADE_TIME = 2.0f;          // seconds the song fades out after its last note
    static constexpr int TEST_BUILD_LEVEL = 10;           // a test build unlocks every spawner feature
    static constexpr float MIN_IMPORTED_SONG_SECONDS = 10.0f;   // shorter audio gives too few notes for a run
    static constexpr float REWARD_VIDEO_WAIT_TIME = 5.0f;       // seconds the "Loading" popup waits for a video
    static constexpr int FIRST_TIME_DEAD_COUNT_LATER = 9999;    // not the first launch: no interstitial is skipped
    static constexpr int RATE_FOR_US_LAST_COUNT = 10;           // completed songs after which the rating is not asked
    static constexpr const char* POPUP_LOADING = "Loading";

    // [SECTION] Life cycle
    GameMgr();
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // [SECTION] Run
    void Init();
    void Retry();
    void Reload();
    void Continue();
    void GiveUp();
    void Lose();
    void NoThanks();
    void NextSong();
    void PlayNextSong(std::string_view location);
    void Home(std::string_view screen);
    void Pause();
    void Resume();
    bool IsGamePause() const { return mIsGamePause; }
    bool IsTutorial() const;
    void HideTutorial();
    void Win();
    void ApplyDifficult();

    // [SECTION] Current song
    void SetSongIndex(int index);
    void SetSongIndexByInfo(const SongInfo& songInfo);
    SongInfoPtr GetCurrentSong() const;
    void SetSongLocation(std::string_view location) { mSongLocation = location; }
    int GetLastSongIndex() const;
    std::string GetNotificationSong() const;
    // A content difficulty that this session's runs load instead of each song's own (a player's one-off choice,
    // such as the command line's). The song records, and so the saved profile, keep the catalogue's value.
    void SetDifficultyOverride(std::optional<Difficulty> difficulty) { mDifficultyOverride = difficulty; }
    Difficulty GetRunDifficulty(const SongInfo& song) const;

    // [SECTION] Menu forwarding
    void CreateSongList(const SongInfoListPtr& songs);
    void CreateShopItem();
    void DeleteSong();
    void ShowChallenge();
    void OpenGameSetting();
    void ImportSong();
    // An import was made: the profile's import counters grow and analytics hears of it.
    void TrackingSongImport(const SongInfoPtr& songInfo);
    void Share();
    // A locked song paid for with diamonds (the cell has taken them): the menu unlocks and starts it.
    void UnlockSongByDiamond(const SongInfo& songInfo, std::string_view location);
    // The cell's purchase: takes the song's price and unlocks and starts it, stored as one save; false, with
    // nothing taken, when the diamonds do not reach.
    bool BuySongWithDiamond(const SongInfo& songInfo, std::string_view location);
    // A locked song offered for a rewarded video: a watched video unlocks and starts it, nothing else does.
    void ShowRewardVideoForUnlock(const SongInfoPtr& songInfo, std::string_view location);

    // [SECTION] Rewards and ads (GameMgrRewards.cpp)
    // Rewarded-video requests: each remembers what the video is for, then asks for it (or, in a test build,
    // grants it at once). One request is remembered at a time; its reward is granted at most once.
    void ShowRewardVideoForContinue();
    void ShowRewardVideoForUnlockBall(std::string_view id);
    void ShowRewardVideoForDiamond();
    void ShowRewardVideoForMultiplyDiamond();
    void ShowRewardVideoForImportSong();
    void ShowRewardVideoForKeys();
    bool IsBallAvailableForUnlock() const;
    int GetLockedBall() const;
    // The progress gift after a won run: open it for a video, use the won ball, or go on to the result.
    void OpenReward();
    void UseReward();
    void NextReward();
    // Unlocks ball `id` in the profile and marks it in the shop (also the lucky event's prize).
    void UnlockBallById(std::string_view id);
    // The rating check: shows the popup "Rate" at 2, 4, 6, 8 and 10 completed songs until the player has rated.
    void ShowRateForUs();
    // Shows the "Loading" popup and asks the orchestrator for the remembered video, or shows the popup's error.
    void ShowRewardVideo();
    // What a watched video of the remembered request earns; nothing when that request was already answered.
    void OnRewardVideoWatched();
    void OnRewardVideoFailed();
    bool RewardVideoAvailable() const;            // false without an orchestrator
    // The pacing's start values, set when the session starts: the ads timer from now, no lost run, no video
    // watched, and on the profile's first launch the first interstitials to skip.
    void StartAdsPacing();
    // An interstitial when the pacing allows it, and the pacing rule itself.
    void ShowInterstitial();
    bool CanShowInterstitial();
    void ResetAdsTimer();
    void IncreaseDeadCountAds();
    void OnIntertitialWatched();
    void OnIntertitialFailed();

    // [SECTION] Run objects (subscribed in Start)
    void OnBeat(Obstacle& obstacle);
    void OnPass(Obstacle& obstacle);
    void OnScore(Obstacle& obstacle);
    void OnCollisionWithObstacle();
    void GameComplete(const NoteData& note);
    void ShowPlayWithNewBall();

    // [SECTION] Queries (HUD, analytics, tests)
    STATE GetState() const { return mState; }
    int GetSongIndex() const { return mSongIndex; }
    const std::string& GetSongLocation() const { return mSongLocation; }
    int GetNoteStartIndex() const { return mNoteStartIndex; }
    float GetPercentCompleted() const { return mPercentCompleted; }
    int GetScore() const { return mScore; }
    int GetCombo() const { return mCombo; }
    int GetDiamondReward() const { return mDiamondReward; }
    int GetLife() const { return mLife; }
    int GetLifeIncrease() const { return mLifeIncrease; }
    int GetLifeDecrease() const { return mLifeDecrease; }
    float GetPlayTime() const { return mPlayTime; }
    float GetSessionDuration() const { return mSessionDuration; }
    void ResetSessionDuration() { mSessionDuration = 0.0f; }
    const NoteData& GetTrackingNoteData() const { return mTrackingNoteData; }
    bool IsGameCompleted() const { return mIsGameCompleted; }
    bool IsShowExitPopup() const { return mIsShowExitPopup; }
    void HideExitPopup() { mIsShowExitPopup = false; }          // the exit prompt's "stay"
    bool IsRewardOpen() const { return mIsRewardOpen; }
    void SetRewardOpen(bool value) { mIsRewardOpen = value; }
    int GetAdsNumDead() const { return mAdsNumDead; }
    bool IsWatchedRV() const { return mIsWatchedRV; }
    int GetFirstTimeDeadCount() const { return mFirstTimeDeadCount; }
    bool IsWaitingForRewardVideo() const { return mAdsLoadingTimeout.has_value(); }
    RewardType GetCurrentRewardType() const { return mCurrentRewardType; }
    const std::string& GetCurrentRewardBallId() const { return mCurrentRewardBallId; }
    const SongInfoPtr& GetCurrentRewardSongInfo() const { return mCurrentRewardSongInfo; }

    // [SECTION] Seams: null puts back the do-nothing default.
    void SetViews(IGameViews* views);
    // The ads are optional: without an orchestrator no video is available and no interstitial shows.
    void SetAdOrchestrator(IAdOrchestrator* ads) { mAds = ads; }
    void SetChallenges(IChallenges* challenges);
    void SetTracking(ISessionTracking* tracking);
    // Whether the network can be reached, answered once (the asset loader's check unless a test gives its own).
    using InternetCheck = std::function<void(std::function<void(bool)>)>;
    void SetInternetCheck(InternetCheck check) { mCheckInternet = std::move(check); }
    // The seams as the screens reach them: events through the views; the HUD, the result screens and the menu
    // report clicks and ask for videos.
    IGameViews& GetViews() const { return *mViews; }
    IAdOrchestrator* GetAdOrchestrator() const { return mAds; }
    IChallenges& GetChallenges() const { return *mChallenges; }
    ISessionTracking& GetTracking() const { return *mTracking; }

    // [SECTION] Scene fields
    Camera* MainCamera = nullptr;
    Camera* BGCamera = nullptr;
    Transform* TargetCamera = nullptr;
    Character* MainCharacter = nullptr;
    ::ObjectMgr* ObjectMgr = nullptr;
    ::SongMgr* SongMgr = nullptr;
    ::ShopMgr* ShopMgr = nullptr;
    ::ProfileMgr* ProfileMgr = nullptr;
    AudioSource* MainAudio = nullptr;      // on this object; looked up again at each run set-up
    // Seconds on the local clock; the ads timer and the challenge cool-down read it (tests set their own).
    std::function<double()> NowSeconds;

private:
    void SetState(STATE state);
    void EnterInitObject();
    void EnterLoadData();
    void EnterTouchToPlay();
    void EnterPlaying();
    void EnterResult();
    void EnterReward();
    void EnterLose();
    void BookRun();                                   // the run's diamonds and progress, once per run

    bool IsSongPathAllowed(const SongInfo& song) const;
    void OnAudioLoaded(AudioClipPtr clip, uint64_t loadId);
    void OnNotesLoaded(const std::vector<NoteData>* notes, uint64_t loadId);
    void LoseLife(const NoteData& note);
    void FadeOutSong();
    void OnSongFadedOut(uint64_t runId);
    void ResetRun();                 // counters of a fresh run, shared by Init and Retry
    void ResetHud();
    void LookAtTarget();
    BallSprite GetSelectedBallSprite() const;        // the profile's ball's picture, for the life row and popups
    void UpdateBackKey();
    void Subscribe();
    void Unsubscribe();
    int Process() const;                              // completion × 100, truncated
    double Now() const;
    void RequestRewardVideo(RewardType type);         // remembers the type, then asks (or grants in a test build)
    void UpdateRewardVideoWait(float deltaTime);
    void GrantReward();
    // The song's cell unlocks and starts it, for diamonds or a video; nothing for a song no longer listed.
    void UnlockSongAndPlay(const SongInfo& songInfo, std::string_view location);

    // Run state
    STATE mState = STATE::NULL_;
    int32_t mSongIndex = 0;
    std::string mSongLocation;
    std::optional<Difficulty> mDifficultyOverride;
    int32_t mNoteStartIndex = 0;
    float mPercentCompleted = 0.0f;
    int32_t mScore = 0;
    int32_t mCombo = 0;
    int32_t mDiamondReward = 0;
    int32_t mLife = 0;
    int32_t mLifeIncrease = 0;
    int32_t mLifeDecrease = 0;
    float mPlayTime = 0.0f;
    float mSessionDuration = 0.0f;
    NoteData mTrackingNoteData;
    bool mIsFirstInitObject = true;
    bool mIsGameCompleted = false;
    bool mIsGiveUp = false;
    bool mIsGamePause = false;
    bool mIsShowExitPopup = false;
    bool mIsRewardOpen = false;

    // Ads pacing and the remembered rewarded-video request.
    double mAdsTime = 0.0;                            // seconds on NowSeconds' clock
    int32_t mAdsNumDead = 0;
    bool mIsWatchedRV = false;
    int32_t mFirstTimeDeadCount = FIRST_TIME_DEAD_COUNT_LATER;
    std::optional<Timer> mAdsLoadingTimeout;
    RewardType mCurrentRewardType = RewardType::Ruby;
    SongInfoPtr mCurrentRewardSongInfo;
    std::string mCurrentRewardBallId;
    // Each request is numbered; its answers (network check, watched, failed) count only while it is the last one
    // and unanswered, so a reward is granted once even when a callback comes twice or late.
    uint64_t mRewardRequestId = 0;
    bool mIsRewardPending = false;

    // Guards. A pass is one trip through INGAME_INIT_OBJECT: a start, a retry or a continue.
    uint64_t mRunId = 0;                              // the pass an end-of-song fade belongs to
    uint64_t mLoadId = 0;                             // the load an answer belongs to
    bool mIsSongEndHandled = false;                   // this pass took the last note's GameComplete
    bool mIsRunBooked = false;                        // this pass stored its diamonds and progress

    // Subscriptions to the world's class-wide notifications.
    int mBeatToken = 0;
    int mPassToken = 0;
    int mScoreToken = 0;
    int mCollisionToken = 0;
    int mLuckyWinToken = 0;

    IGameViews* mViews;
    IAdOrchestrator* mAds = nullptr;
    InternetCheck mCheckInternet;
    IChallenges* mChallenges;
    ISessionTracking* mTracking;
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);   // load answers check it: they may outlive us
};
