// SessionSeams — recording stand-ins for the session's seams: they remember what the session asked of the screens,
// the ads, the challenges and the analytics, and answer the few queries the way a test sets them.
#pragma once
#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>
#include "engine/ui/GameEventKey.h"
#include "game/session/GameMgr.h"
#include "game/session/IAdOrchestrator.h"
#include "game/session/IChallenges.h"
#include "game/session/IGameViews.h"
#include "game/session/ISessionTracking.h"

// Lists and counters grow with every call, while single fields keep only the last value. The
// queries return public fields that no recorded call changes: ShowPopup leaves popupVisible as it
// was, so a test that needs a visible popup sets the flag itself. Nothing is reset between runs
// inside one test.
class RecordingViews : public IGameViews {
public:
    std::vector<GameEventKey> events;
    std::vector<std::string> popups;
    std::function<void(GameEventKey)> onEvent;         // a test's stand-in for the event listener
    int loadingErrors = 0;
    int hudScore = 0, hudCombo = 0, hudLife = 0, hudDiamond = 0;
    // Starts below any real progress, so a session that never reported can be told from one that
    // reported 0.
    float hudProgress = -1.0f;
    int stars = 0;
    bool touchHint = false;
    bool mainMenuActive = false, shopActive = false, popupVisible = false;
    int popupsHiddenOnBack = 0;
    // The -1 here and in youLosePercent means that the result was never handed over; a score or a
    // diamond count of 0 is a real answer.
    int youWinDiamond = -1, youWinScore = -1;
    float youLosePercent = -1.0f;
    BallSprite lifeSprite, newBallSprite;
    // What the rewards reached: hidden popups, the wait popup's errors, the gift and shop, the menu.
    std::vector<std::string> hiddenPopups;
    int loadingPopupErrors = 0;
    std::vector<std::string> openedRewards, shopUnlocked;
    int shopSyncs = 0, diamondTarget = -1, luckyKeys = 0;
    std::vector<std::string> unlockedSongs;          // "<index>@<location>"
    bool importSongFree = false;

    void SendGameEvent(GameEventKey key) override
    {
        // Recorded before the listener runs, because the listener may call back into the session.
        // Events sent from inside it then land after the one that caused them, and the list keeps
        // the order of sending.
        events.push_back(key);
        if (onEvent) onEvent(key);
    }
    // Counts over the whole life of the object, so a test interested in a later stretch has to
    // compare with an earlier count or clear the list.
    size_t Count(GameEventKey key) const { return std::count(events.begin(), events.end(), key); }

    void LoadingShowLoadingError() override { ++loadingErrors; }
    void IngameSetScore(int score) override { hudScore = score; }
    void IngameSetCombo(int combo) override { hudCombo = combo; }
    void IngameInitLife(const BallSprite& ballSprite) override { lifeSprite = ballSprite; }
    void IngameSetLife(int count) override { hudLife = count; }
    void IngameSetProgress(float value) override { hudProgress = value; }
    int IngameGetStars() const override { return stars; }
    // Keeps the total it is given and does not add up: calls with 3 and then 5 leave 5. The
    // position is dropped.
    void IngameAddDiamond(glm::vec3, int currentDiamond) override { hudDiamond = currentDiamond; }
    void IngameShowTutorial() override { touchHint = true; }
    void IngameHideTutorial() override { touchHint = false; }
    void YouWinSetInfo(std::string_view, int score, int, int diamond, const SongInfoPtr&) override
    {
        // Of the three numbers only the first and the last are kept; the unnamed one between them
        // is ignored.
        youWinScore = score;
        youWinDiamond = diamond;
    }
    void YouLoseSetInfo(const SongInfoPtr&, float percent, int) override { youLosePercent = percent; }
    bool IsShopActive() const override { return shopActive; }
    bool IsMainMenuActive() const override { return mainMenuActive; }
    // The name is copied into a string of its own, so the record stays valid after the caller's
    // text is gone.
    void ShowPopup(std::string_view name) override { popups.emplace_back(name); }
    bool IsAnyPopupVisible() const override { return popupVisible; }
    void HideLastPopupOnBack() override { ++popupsHiddenOnBack; }
    void ShowNewBallPopup(const BallSprite& ballSprite) override { newBallSprite = ballSprite; }
    void HidePopup(std::string_view name) override { hiddenPopups.emplace_back(name); }
    // Counted apart from loadingErrors, so a test can tell which of the two places was asked to
    // show the error.
    void LoadingPopupShowError() override { ++loadingPopupErrors; }
    void RewardOpenReward(std::string_view ballId) override { openedRewards.emplace_back(ballId); }
    void ShopSync() override { ++shopSyncs; }
    void ShopUnlockBall(std::string_view id) override { shopUnlocked.emplace_back(id); }
    void YouWinSetDiamondTarget(int target) override { diamondTarget = target; }
    void LuckyEventAddKeys() override { ++luckyKeys; }
    void MainMenuSetImportSongFree(bool isFree) override { importSongFree = isFree; }
    void MainMenuUnLockSong(int index, std::string_view location) override
    {
        // Index 3 at location "Home" is stored as "3@Home".
        unlockedSongs.push_back(std::to_string(index) + "@" + std::string(location));
    }
};

// An ad orchestrator that shows nothing: availability as a test sets it, interstitials counted, and each video
// request kept with its callbacks, so a test can watch it, fail it, answer twice or answer late.
class TestAds : public IAdOrchestrator {
public:
    struct Video {
        RewardType type;
        Callback onWatched, onFailed;
    };
    // Answers the availability query only. ShowRewardVideo does not look at it and records the
    // request either way.
    bool videoAvailable = false;
    bool online = true;                     // the network check's answer, asked before every video
    int interstitials = 0, nextProviders = 0;
    std::vector<Video> videos;
    // Only the latest interstitial's callbacks are held: a second request replaces the first pair,
    // while the counter goes up to 2.
    Callback interstitialWatched, interstitialFailed;

    bool RewardVideoAvailable() const override { return videoAvailable; }
    void ShowRewardVideo(RewardType type, Callback onWatched, Callback onFailed) override
    {
        // Neither callback runs here, so the session stays waiting until the test answers. Entries
        // are not removed once answered, which is what lets a test call the same one again or
        // reach an older one by its index.
        videos.push_back({type, std::move(onWatched), std::move(onFailed)});
    }
    void ShowInterstitial(Callback success, Callback fail, ClickShowAdsType) override
    {
        ++interstitials;
        interstitialWatched = std::move(success);
        interstitialFailed = std::move(fail);
    }
    void ShowInterstitialWithNextProvider() override { ++nextProviders; }

    // Answers the newest request, as Fail does. There must be one already, since back() on an
    // empty vector is undefined.
    void Watch() { videos.back().onWatched(); }
    void Fail() { videos.back().onFailed(); }
};

// The session on these ads, its network check answering as `ads.online` says at once.
inline void UseTestAds(GameMgr& game, TestAds& ads)
{
    game.SetAdOrchestrator(&ads);
    // The check holds a reference, so `ads` has to outlive its use by the game. `online` is read
    // at each call, which lets a test change it after this setup, and `done` runs before the check
    // returns.
    game.SetInternetCheck([&ads](std::function<void(bool)> done) { done(ads.online); });
}

// Keeps no notion of a running challenge: the two counters are independent, and a stop is counted
// whether or not a success came before it.
class TestChallenges : public IChallenges {
public:
    int successes = 0, stops = 0;
    void Success() override { ++successes; }
    void StopChallenge() override { ++stops; }
};

class RecordingTracking : public ISessionTracking {
public:
    // One list for every kind of event, so the order between kinds can be checked as well as the
    // number.
    std::vector<std::string> events;        // song events by their analytics names, clicks as "click:<name>"

    // Matches the whole string, prefix and value included: "challenge_accept:Basket" is found,
    // "challenge_accept" alone is not.
    size_t Count(std::string_view name) const { return std::count(events.begin(), events.end(), name); }

    void TrackingSongStart(const SongInfoPtr&) override { events.emplace_back("song_start"); }
    void TrackingSongActionPhase(const SongInfoPtr&) override { events.emplace_back("song_ap"); }
    void TrackingSongEnd(const SongInfoPtr&) override { events.emplace_back("song_end"); }
    void TrackingSongResult(const SongInfoPtr&, int, int) override { events.emplace_back("song_result"); }
    void TrackingSongFail(const SongInfoPtr&, int, int) override { events.emplace_back("song_fail"); }
    void TrackingSongRevival(const SongInfoPtr&, int, int) override { events.emplace_back("song_revival"); }
    void TrackingButtonClick(std::string_view name) override { events.push_back("click:" + std::string(name)); }
    void TrackingButtonBack(std::string_view screen) override { events.push_back("back:" + std::string(screen)); }
    void Track1st(std::string_view step) override { events.push_back("1st:" + std::string(step)); }
    void TrackingChallengeAccept(std::string_view type) override { events.push_back("challenge_accept:" + std::string(type)); }
    void TrackingSongImport(const SongInfoPtr& song, int total) override
    {
        // The one event here that reads the song, so it needs a non-null pointer. A song named
        // "Song" with a total of 2 gives "song_import:Song:2".
        events.push_back("song_import:" + song->Name + ":" + std::to_string(total));
    }
};
