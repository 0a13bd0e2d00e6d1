/*
 * Holds the values the screens show of a run, set by calls from the game. Update advances the
 * effect timers, which restart at 0, and lands the flying diamonds; game events wait in a queue
 * until TakeEvents collects them.
 */
#include "app/run/AppViews.h"

#include <algorithm>
#include "game/config/Config.h"
#include "game/core/GameEvents.h"

namespace {
// Indexed by the combo itself; entry 0 only fills the place, as a combo below 1 clears the word.
constexpr const char* COMBO_WORDS[] = {"NONE", "GREAT", "AWESOME", "BRAVO", "FANTASTIC", "SUPERB", "INCREDIBLE"};
}

void AppViews::SendGameEvent(GameEventKey key)
{
    mEvents.push_back(key);
    if (key == GameEvents::START_GAME) {
        mShowResult = false;
        mLoadError = false;
    }
    if (key == GameEvents::YOU_WIN) mShowResult = true;
}

void AppViews::LoadingSetProgressInfo(std::string_view info, float progress)
{
    mLoadingInfo = info;
    mLoadingProgress = progress;
}

void AppViews::IngameSetCombo(int combo)
{
    mCombo = combo;
    if (combo < 1) {
        mComboWord.clear();
        return;
    }
    // Combo 6 is the last with its own word; 8 gives "INCREDIBLE +2".
    mComboWord = combo <= 6 ? COMBO_WORDS[combo] : std::string("INCREDIBLE +") + std::to_string(combo - 6);
    mComboPunch = 0.0f;
}

void AppViews::IngameSetProgress(float value)
{
    // Exactly 0 restarts the stars; -1 marks a flash that is not running.
    if (value == 0.0f) {
        mStars = 0;
        for (float& flash : mStarFlash) flash = -1.0f;
    }
    // A jump from 0.3 to 0.75 lights two stars at once. Falling progress takes none away.
    mProgress = value;
    // Stars at 0.4, 0.7 and 1.0 of the song; several may come in one frame.
    while (mStars < STAR_COUNT && value >= 0.4f + 0.3f * static_cast<float>(mStars)) mStarFlash[mStars++] = 0.0f;
}

void AppViews::IngameAddDiamond(glm::vec3 position, int currentDiamond)
{
    mFlying.push_back({glm::vec2(position), 0.0f, currentDiamond});
}

void AppViews::YouWinSetInfo(std::string_view title, int score, int star, int diamond, const SongInfoPtr&)
{
    mResultTitle = title;
    mResultScore = score;
    mResultStars = star;
    mResultDiamonds = diamond;
}

void AppViews::YouLoseSetInfo(const SongInfoPtr&, float, int score) { mResultScore = score; }

void AppViews::Update(float dt)
{
    mMaxLives = Config::Remote.Life.Max;
    mComboPunch += dt;
    for (float& flash : mStarFlash)
        if (flash >= 0.0f) flash += dt;
    mCounterPunch += dt;
    for (FlyingDiamond& d : mFlying) {
        d.age += dt;
        if (d.age >= DIAMOND_FLIGHT_TIME) {
            // The larger count wins, so a late diamond with a lower one cannot turn the counter
            // back.
            mDiamondCounter = std::max(mDiamondCounter, d.count);
            mCounterPunch = 0.0f;
        }
    }
    std::erase_if(mFlying, [](const FlyingDiamond& d) { return d.age >= DIAMOND_FLIGHT_TIME; });
}

void AppViews::TakeEvents(std::vector<GameEventKey>& out)
{
    out.clear();
    // The swap leaves mEvents empty, as out was just cleared, and reuses its storage.
    out.swap(mEvents);
}

// Leaves queued events, the load error and the result's figures alone.
void AppViews::ClearRun()
{
    mScore = 0;
    mComboWord.clear();
    mCombo = 0;
    mProgress = 0.0f;
    mStars = 0;
    for (float& flash : mStarFlash) flash = -1.0f;
    mDiamondCounter = 0;
    mCounterPunch = 1.0f;
    mFlying.clear();
    mShowResult = false;
}
