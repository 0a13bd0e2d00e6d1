// The continue offer built by its real builder: the completion counted up as "NN% COMPLETE", and the
// countdown before "no thanks" appears, stepped frame by frame.
#include "engine/ui/ProgressBar.h"
#include "game/screens/ScreensFixture.h"

class YouLoseTest : public ScreensFixture {};

TEST_F(YouLoseTest, CompletionCountsUpToItsPercentText)
{
    struct Case { float percent; const char* text; float bar; };
    const Case CASES[] = {
        {0.456f, "45% COMPLETE", 0.456f},
        {-0.3f, "0% COMPLETE", 0.0f},             // a negative progress shows 0%
        {0.0f, "0% COMPLETE", 0.0f},
        {0.999f, "99% COMPLETE", 0.999f},
        {1.0f, "100% COMPLETE", 1.0f},
    };
    BuildScreens();
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.percent);
        mLose->SetInfo(nullptr, c.percent, 100);
        EXPECT_EQ(mLose->TextPercent->GetText(), "0% COMPLETE");
        Frames(90);                                // half way the count has not yet reached the end
        if (c.percent > 0.1f) { EXPECT_LT(mLose->ProgressBar->GetValue(), c.bar); }
        Frames(91);
        EXPECT_EQ(mLose->TextPercent->GetText(), c.text);
        EXPECT_NEAR(mLose->ProgressBar->GetValue(), c.bar, 1e-6f);
    }
}

TEST_F(YouLoseTest, NoThanksAppearsAfterTheCountdownWhenAVideoIsOffered)
{
    for (bool video : {true, false}) {
        SCOPED_TRACE(video);
        mAds.videoAvailable = video;
        SceneManager::UnloadAll();
        mScene = &SceneManager::LoadScene("Main");
        mCanvas = Canvas::Create(*mScene, "Canvas");
        mGame = mScene->CreateGameObject("GameMgr")->AddComponent<GameMgr>();
        UseTestAds(*mGame, mAds);
        mGame->SetTracking(&mTracking);
        BuildScreens();
        mLose->SetInfo(nullptr, 0.5f, 0);
        View::ShowObject(mLose->GetGameObject());
        GameObject& view = mLose->GetGameObject();
        EXPECT_EQ(IsShown(FindIn(view, "Continue")), video);
        EXPECT_EQ(IsShown(FindIn(view, "Countdown")), video);
        EXPECT_EQ(IsShown(FindIn(view, "NoThanks")), !video);
        EXPECT_EQ(mLose->HasCountdown(), video);
        if (!video) continue;

        // 3 s at 60 frames a second: the bar falls from full, and "no thanks" waits for the run-out.
        Frames(1);
        EXPECT_NEAR(mLose->ProgressCountdown->GetValue(), 1.0f, 1e-6f);   // the fraction before the step
        Frames(89);
        EXPECT_NEAR(mLose->ProgressCountdown->GetValue(), 0.5f + FRAME / 3.0f, 1e-3f);
        EXPECT_FALSE(IsShown(FindIn(view, "NoThanks")));
        Frames(89);
        EXPECT_FALSE(IsShown(FindIn(view, "NoThanks")));
        Frames(2);
        EXPECT_TRUE(IsShown(FindIn(view, "NoThanks")));
        Frames(600);                                // the offer does not expire
        EXPECT_TRUE(IsShown(FindIn(view, "Continue")));
        EXPECT_NEAR(mLose->ProgressCountdown->GetValue(), 0.0f, 1e-6f);
    }
}

TEST_F(YouLoseTest, ButtonsSendContinueAndNoThanks)
{
    mAds.videoAvailable = true;
    BuildScreens();
    Show(*mLose);
    Frames(181);
    ASSERT_TRUE(Press(mLose->GetGameObject(), "Continue"));
    ASSERT_TRUE(Press(mLose->GetGameObject(), "NoThanks"));
    Frames(1);
    EXPECT_EQ(mEvents, (std::vector<std::string>{"continue", "no_thanks"}));
}
