// AppViews — the app's stand-in for the screens while they are being built: it keeps what the session pushes
// into the HUD (score, combo word, lives, progress and stars, flying diamonds, touch hint) and the game events
// it sends, and HudOverlay draws them. Only the in-run views are covered; the menus answer "not shown".
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include <glm/glm.hpp>
#include "game/session/IGameViews.h"

class AppViews : public IGameViews {
public:
    static constexpr int STAR_COUNT = 3;
    static constexpr float DIAMOND_FLIGHT_TIME = 0.7f;   // from the road to the counter

    struct FlyingDiamond {
        glm::vec2 from{0.0f};      // canvas units from the canvas centre
        float age = 0.0f;
        int count = 0;             // the counter value it writes when it lands
    };

    // [SECTION] IGameViews
    void SendGameEvent(GameEventKey key) override;
    void LoadingSetProgressInfo(std::string_view info, float progress) override;
    void LoadingShowLoadingError() override { mLoadError = true; }
    void LoadingHideLoadingError() override { mLoadError = false; }
    void IngameSetScore(int score) override { mScore = score; }
    void IngameSetCombo(int combo) override;
    void IngameInitLife(const BallSprite& ballSprite) override { mBallSprite = ballSprite; }
    void IngameSetLife(int count) override { mLives = count; }
    void IngameSetProgress(float value) override;
    int IngameGetStars() const override { return mStars; }
    void IngameAddDiamond(glm::vec3 position, int currentDiamond) override;
    void IngameShowTutorial() override { mTouchHint = true; }
    void IngameHideTutorial() override { mTouchHint = false; }
    Canvas GetCanvas() const override { return {mCanvasScale, {1080.0f, 1920.0f}}; }
    void YouWinSetInfo(std::string_view title, int score, int star, int diamond, const SongInfoPtr& suggest) override;
    void YouLoseSetInfo(const SongInfoPtr& songInfo, float percent, int score) override;

    // [SECTION] The app's side
    // Advances the HUD's own animations by real (unscaled) time: the combo punch, flying diamonds.
    void Update(float unscaledDeltaTime);
    void SetCanvasScale(float scale) { mCanvasScale = scale; }
    // The game events sent since the app last asked, oldest first; the app reacts to the end of a run.
    void TakeEvents(std::vector<GameEventKey>& out);
    void ClearRun();

    // What HudOverlay draws.
    int mScore = 0;
    std::string mComboWord;
    int mCombo = 0;
    float mComboPunch = 0.0f;          // seconds since the combo word last changed
    int mLives = 0;
    int mMaxLives = 0;
    BallSprite mBallSprite;            // the life row's picture (HudOverlay paints the ball's look itself)
    float mProgress = 0.0f;
    int mStars = 0;
    float mStarFlash[STAR_COUNT] = {};  // seconds since each star was earned, or < 0
    int mDiamondCounter = 0;
    float mCounterPunch = 1.0f;         // seconds since a flying diamond last landed on the counter
    std::vector<FlyingDiamond> mFlying;
    bool mTouchHint = false;
    bool mLoadError = false;
    std::string mLoadingInfo;
    float mLoadingProgress = 0.0f;
    bool mShowResult = false;
    std::string mResultTitle;
    int mResultScore = 0;
    int mResultStars = 0;
    int mResultDiamonds = 0;

private:
    float mCanvasScale = 0.5f;
    std::vector<GameEventKey> mEvents;
};
