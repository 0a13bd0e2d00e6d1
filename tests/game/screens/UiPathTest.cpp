// A UI script played through the real main-scene screens headless, as `tumbleroo --ui-script` plays it in the
// app: the names the scripts use reach the buttons the screens build, and the steps wait as long as the flow needs.
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include "game/config/Init.h"                  // the support header reaches into the start-up view
#include "game/screens/ScreensTestSupport.h"
#include "game/screens/SelectSong.h"
#include "game/screens/UiScript.h"
#include "game/world/RunnerBot.h"

namespace {

class UiPathTest : public MainScreensFixture {
protected:
    void Play(const std::string& json)
    {
        std::string error;
        std::optional<std::vector<UiScript::Step>> steps = UiScript::Parse(json, error);
        ASSERT_TRUE(steps) << error;
        mScript = std::make_unique<UiScript>(std::move(*steps));
        mBot.Attach(mBotInput);
        mScript->SetBot("perfect", &mBotInput);
        mDriver.SetInputSource(mScript.get());
        mDriver.AddLogicEndHook([this] { mScript->Advance(FRAME); });
        // Loads run on worker threads in real time: give them a moment each frame, as the app's frames would.
        for (int i = 0; i < 60 * 600 && !mScript->IsFinished(); ++i) {
            mDriver.RunFrame(FRAME);
            if (mGame->GetState() == STATE::INGAME_LOAD_DATA || SelectSong::IsSongLoading())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    void TearDown() override
    {
        mDriver.SetInputSource(&mInput);
        mScript.reset();
        MainScreensFixture::TearDown();
    }

    RunnerBot mBot{RunnerBot::MODE::PERFECT};
    ScriptedInput mBotInput;
    std::unique_ptr<UiScript> mScript;
};

} // namespace

TEST_F(UiPathTest, AScriptWalksFromStartUpThroughAFailedLoadAndAWinBackToTheMenu)
{
    mProfile->SetFirstLaunch(false);
    Play(R"([
        {"waitEvent": "init_completed", "timeout": 5},
        {"wait": 0.5},
        {"click": "MainMenu/Song_noaudio/Play"},
        {"click": "Loading/Reload", "timeout": 30},
        {"click": "Loading/HomeLoading", "timeout": 30},
        {"click": "MainMenu/Song_song/Play"},
        {"waitEvent": "start_game", "timeout": 30},
        {"bot": "perfect"},
        {"waitEvent": "you_win", "timeout": 300},
        {"bot": "off"},
        {"click": "YouWin/Home"},
        {"wait": 0.5}])");
    ASSERT_EQ(mScript->GetState(), UiScript::STATE::DONE) << mScript->GetFailure();
    // HomeLoading sits on the error panel, so its click waited for the reloaded song to fail again.
    EXPECT_EQ(mTracking.Count("click:Reload"), 1u);
    EXPECT_EQ(mTracking.Count("1st:loading_fail"), 2u);
    EXPECT_EQ(mTracking.Count("1st:finish"), 1u);
    EXPECT_EQ(mGame->GetPercentCompleted(), 1.0f);
    EXPECT_EQ(ShownViews(), std::vector<std::string>{"MainMenu"});
}
