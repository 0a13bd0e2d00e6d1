// SessionSeams — recording stand-ins for the session's seams: they remember what the session asked of the screens,
// the ads, the challenges and the analytics, and answer the few queries the way a test sets them.
#pragma once
#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>
#include "engine/ui/GameEventKey.h"
#include "game/session/IAdPacing.h"
#include "game/session/IChallenges.h"
#include "game/session/IGameViews.h"
#include "game/session/ISessionTracking.h"

// Setters overwrite their field, so it holds the latest value, while events and popups grow in
// order until a test clears them. The session keeps a plain pointer to this object, which the
// fixture takes back in TearDown.
class RecordingViews : public IGameViews {
public:
    std::vector<GameEventKey> events;
    std::vector<std::string> popups;
    std::function<void(GameEventKey)> onEvent;         // a test's stand-in for the event listener
    int loadingErrors = 0;
    int hudScore = 0, hudCombo = 0, hudLife = 0, hudDiamond = 0;
    // Starts at -1, outside the range of real progress, so a HUD that was not touched differs from
    // one set to 0. The youWin and youLose fields below use the same trick.
    float hudProgress = -1.0f;
    int stars = 0;
    // Follows IngameShowTutorial and IngameHideTutorial, which drive the touch hint. The tutorial
    // itself arrives through ShowPopup under the name "Tutorial".
    bool touchHint = false;
    // Answers to the session's queries: tests set them and no method here changes them, so a flag
    // stays on until the test turns it off.
    bool mainMenuActive = false, shopActive = false, popupVisible = false;
    int popupsHiddenOnBack = 0;
    int youWinDiamond = -1, youWinScore = -1;
    float youLosePercent = -1.0f;
    BallSprite lifeSprite, newBallSprite;

    // Records the key before calling onEvent, since the callback may re-enter the session and send
    // further events; this keeps the list in sending order.
    void SendGameEvent(GameEventKey key) override
    {
        events.push_back(key);
        if (onEvent) onEvent(key);
    }
    // Counts since the last clear, not since the last run.
    size_t Count(GameEventKey key) const { return std::count(events.begin(), events.end(), key); }

    void LoadingShowLoadingError() override { ++loadingErrors; }
    void IngameSetScore(int score) override { hudScore = score; }
    void IngameSetCombo(int combo) override { hudCombo = combo; }
    void IngameInitLife(const BallSprite& ballSprite) override { lifeSprite = ballSprite; }
    void IngameSetLife(int count) override { hudLife = count; }
    void IngameSetProgress(float value) override { hudProgress = value; }
    int IngameGetStars() const override { return stars; }
    void IngameAddDiamond(glm::vec3, int currentDiamond) override { hudDiamond = currentDiamond; }
    void IngameShowTutorial() override { touchHint = true; }
    void IngameHideTutorial() override { touchHint = false; }
    void YouWinSetInfo(std::string_view, int score, int, int diamond, const SongInfoPtr&) override
    {
        youWinScore = score;
        youWinDiamond = diamond;
    }
    void YouLoseSetInfo(const SongInfoPtr&, float percent, int) override { youLosePercent = percent; }
    bool IsShopActive() const override { return shopActive; }
    bool IsMainMenuActive() const override { return mainMenuActive; }
    void ShowPopup(std::string_view name) override { popups.emplace_back(name); }
    bool IsAnyPopupVisible() const override { return popupVisible; }
    // Leaves popupVisible alone, so a second press would find the popup still up.
    void HideLastPopupOnBack() override { ++popupsHiddenOnBack; }
    void ShowNewBallPopup(const BallSprite& ballSprite) override { newBallSprite = ballSprite; }
};

// By default nothing is on offer, so a lost run goes straight to the result. videoAvailable makes
// it stop for the continue offer, and ballAvailable adds the reward step after a win.
class TestAds : public IAdPacing {
public:
    bool videoAvailable = false;
    bool ballAvailable = false;
    int interstitials = 0;
    int lostRuns = 0;

    bool RewardVideoAvailable() const override { return videoAvailable; }
    void ShowInterstitial() override { ++interstitials; }
    bool IsBallAvailableForUnlock() const override { return ballAvailable; }
    void IncreaseDeadCountAds() override { ++lostRuns; }
};

class TestChallenges : public IChallenges {
public:
    int successes = 0, stops = 0;
    void Success() override { ++successes; }
    void StopChallenge() override { ++stops; }
};

// Flattens each call into one string, so a test can compare the order of different kinds of events
// in a single list. The prefixes keep a click, a back press and a song event of the same name
// apart.
class RecordingTracking : public ISessionTracking {
public:
    std::vector<std::string> events;        // song events by their analytics names, clicks as "click:<name>"

    // Compares whole strings, prefix included: "click:Reload" matches, "Reload" does not.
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
    // Keeps the name and the total, so a song named "mine" with a total of 3 becomes
    // "song_import:mine:3". The song must not be null, as its name is read here.
    void TrackingSongImport(const SongInfoPtr& song, int total) override
    {
        events.push_back("song_import:" + song->Name + ":" + std::to_string(total));
    }
};
