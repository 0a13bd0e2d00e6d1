// The in-game HUD built by its real builder: combo words, the lives row, the stars, flying diamonds, the pause
// paths, and a run's per-frame updates allocating nothing.
#include "common/AllocationCounter.h"
#include "common/TempDir.h"
#include "common/TestCatalogue.h"
#include "engine/SettingsStore.h"
#include "game/data/ProfileMgr.h"
#include "game/data/ShopMgr.h"
#include "game/data/SongMgr.h"
#include "game/screens/Icons.h"
#include "game/screens/IngameProgress.h"
#include "game/screens/ScreenKit.h"
#include "game/screens/ScreensFixture.h"

class IngameTest : public ScreensFixture {};

// Zero and below show nothing, 1 to 6 each have their word, and beyond that the last word stays
// with the combo less 6 added: 9 gives +3 and 1006 gives +1000.
TEST_F(IngameTest, ComboWordsByCombo)
{
    struct Case { int combo; const char* text; bool punched; };
    const Case CASES[] = {
        {-2, "", false}, {0, "", false}, {1, "GREAT", true}, {2, "AWESOME", true}, {3, "BRAVO", true},
        {4, "FANTASTIC", true}, {5, "SUPERB", true}, {6, "INCREDIBLE", true}, {7, "INCREDIBLE +1", true},
        {9, "INCREDIBLE +3", true}, {1006, "INCREDIBLE +1000", true},
    };
    BuildScreens();
    EXPECT_EQ(mHud->TextCombo->GetText(), "");       // cleared when the HUD is made
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.combo);
        // A punch from the case before may still be running and would be taken for this one's.
        Tweens::Clear();
        mHud->SetCombo(c.combo);
        EXPECT_EQ(mHud->TextCombo->GetText(), c.text);
        EXPECT_EQ(Tweens::IsTweening(&mHud->ComboContainer->GetGameObject()), c.punched);
    }
}

TEST_F(IngameTest, LifeRowPositionsForOneToFiveLives)
{
    for (int max = 1; max <= 5; ++max) {
        SCOPED_TRACE(max);
        // The lives row is built once and then reused, so each maximum needs a new HUD. Unloading
        // the scene takes the old canvas with it, so scene and canvas are replaced before Root()
        // is used.
        SceneManager::UnloadAll();
        mScene = &SceneManager::LoadScene("Main");
        mCanvas = Canvas::Create(*mScene, "Canvas");
        // Set before the HUD is built and its row is laid out.
        Config::Remote.Life.Max = max;
        Ingame* hud = Ingame::Build(Root());
        hud->InitLife("ball_normal");
        hud->InitLife("ball_normal");                // a second run's call reuses the row
        // One life is lost, so the last icon has to go. With a maximum of 1 this also sets zero
        // lives on a HUD that has no row.
        hud->SetLife(max - 1);
        const std::vector<Image*>& lives = hud->GetLifeImages();
        const std::vector<Image*>& slots = hud->GetLifeBgImages();
        if (max == 1) {
            // A one-life game shows no row; score and combo take its place.
            EXPECT_TRUE(lives.empty());
            EXPECT_TRUE(hud->ObjectLifeContainer->GetTransform().GetChildren().empty());
            EXPECT_EQ(hud->TextScoreContainer->GetAnchoredPosition(), Ingame::ONE_LIFE_SCORE_POSITION);
            EXPECT_EQ(hud->ComboContainer->GetAnchoredPosition(), Ingame::ONE_LIFE_COMBO_POSITION);
            continue;
        }
        EXPECT_NE(hud->TextScoreContainer->GetAnchoredPosition(), Ingame::ONE_LIFE_SCORE_POSITION);
        ASSERT_EQ(lives.size(), static_cast<size_t>(max));
        ASSERT_EQ(slots.size(), static_cast<size_t>(max));
        // One icon and one background per life. Had the second InitLife added a new row, there
        // would be twice as many.
        EXPECT_EQ(hud->ObjectLifeContainer->GetTransform().GetChildren().size(), static_cast<size_t>(2 * max));
        for (int i = 0; i < max; ++i) {
            SCOPED_TRACE(i);
            // Icons stand 80 apart, centred on zero: three lives give -80, 0 and 80, two give -40
            // and 40.
            const glm::vec3 expected{(1 - max) * 40.0f + 80.0f * i, -110.0f, 0.0f};
            EXPECT_EQ(lives[i]->GetTransform().LocalPosition(), expected);
            EXPECT_EQ(slots[i]->GetTransform().LocalPosition(), expected);
            // Only the lost life's icon is switched off; its background stays to mark the empty
            // place.
            EXPECT_EQ(lives[i]->GetGameObject().IsActiveSelf(), i < max - 1);
            EXPECT_TRUE(slots[i]->GetGameObject().IsActiveSelf());
            EXPECT_NEAR(slots[i]->GetColor().a, 0x50 / 255.0f, 1e-6f);   // a faint ball behind each life
        }
    }
}

TEST_F(IngameTest, LifeIconsTakeTheLookOfTheBallInUse)
{
    // Must exist before LoadBall, which reads its balls from it.
    TestCatalogue::AssetsFolder assets;             // balls of styles 0 and 1
    ShopMgr* shop = mScene->CreateGameObject("Shop")->AddComponent<ShopMgr>();
    shop->LoadBall();
    BuildScreens();
    mHud->ShopMgr = shop;
    ASSERT_GE(shop->GetBalls()->size(), 2u);
    // The pictures are added in the order of the balls, so both lists share an index.
    for (const BallShopInfoPtr& ball : *shop->GetBalls()) shop->BallSprites.push_back("ball_" + ball->ID);
    const BallShopInfo& second = *(*shop->GetBalls())[1];
    mHud->InitLife("ball_" + second.ID);
    // Icon codes of the ball styles follow each other from ICON_BALL, so adding the style gives
    // the icon.
    for (const std::vector<Image*>* row : {&mHud->GetLifeImages(), &mHud->GetLifeBgImages()})
        for (Image* icon : *row) EXPECT_EQ(icon->Sprite, ICON_BALL + second.Style);
    // The row already exists, so this call also shows that icons in place take on a new look.
    mHud->InitLife("ball_no_such_ball");             // an unknown picture draws the first style
    EXPECT_EQ(mHud->GetLifeImages()[0]->Sprite, ICON_BALL);
}

// Every case starts with progress 0, which resets the stars the case before has earned on the same
// HUD.
TEST_F(IngameTest, StarsAreEarnedAtFortySeventyAndAHundredPercent)
{
    struct Case { const char* name; std::vector<float> values; int stars; };
    const Case CASES[] = {
        {"just short of the first", {0.0f, 0.39f}, 0},
        {"the first threshold", {0.0f, 0.4f}, 1},
        {"a jump earns two in one frame", {0.0f, 0.75f}, 2},
        {"a song ending at 0.99 keeps two", {0.0f, 0.5f, 0.99f}, 2},
        {"a completed song earns the third", {0.0f, 0.2f, 0.8f, 1.0f}, 3},
        {"progress 0 resets the stars", {0.0f, 1.0f, 0.0f}, 0},
        {"a continue: reset, then the completed fraction", {0.0f, 0.8f, 0.0f, 0.5f}, 1},
    };
    BuildScreens();
    Show(*mHud);
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        for (float value : c.values) {
            // The value only waits here until a frame takes it in, after which the pending value
            // is negative. Without a frame after each value, a later one would replace it unseen,
            // and the resets between would be lost.
            mHud->SetProgress(value);
            Frames(1);
        }
        EXPECT_EQ(mHud->GetStars(), c.stars);
        const IngameProgress& progress = *mHud->IngameProgress;
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(progress.Stars[i]->GetColor() == ScreenKit::STAR_ON, i < c.stars);
        }
        // The flyer moves over 500 units centred on zero: progress 0 is at -250, 0.5 at 0 and 1 at
        // 250.
        EXPECT_NEAR(progress.Flyer->GetAnchoredPosition().y, c.values.back() * 500.0f - 250.0f, 1e-4f);
        EXPECT_LT(progress.GetPendingValue(), 0.0f);   // consumed
    }
}

// The second diamond starts 30 frames after the first. At frame 61 only the first has landed, at
// frame 91 both have. The counter shows the number each one carries and does not add them up: 1,
// then 2, never 3.
TEST_F(IngameTest, FlyingDiamondsLandOnTheCounterEachWithItsOwnCount)
{
    BuildScreens();
    Show(*mHud);
    mHud->AddDiamond({-200.0f, -500.0f, 0.0f}, 1);
    Frames(30);
    mHud->AddDiamond({200.0f, -500.0f, 0.0f}, 2);
    EXPECT_EQ(mHud->DiamondValue->GetText(), "0");
    GameObject* flying = FindIn(mHud->GetGameObject(), "FlyingDiamond");
    ASSERT_NE(flying, nullptr);
    // Already away from its starting point, so it is in flight and not waiting.
    EXPECT_NE(flying->GetComponent<RectTransform>()->GetAnchoredPosition(), glm::vec2(-200.0f, -500.0f));
    Frames(31);
    EXPECT_EQ(mHud->DiamondValue->GetText(), "1");
    Frames(30);
    EXPECT_EQ(mHud->DiamondValue->GetText(), "2");
    EXPECT_EQ(FindIn(mHud->GetGameObject(), "FlyingDiamond"), nullptr);
}

TEST_F(IngameTest, BackKeyEndsTheTutorialOrPausesAndResumes)
{
    TempDir dir;
    SettingsStore store;
    ASSERT_TRUE(store.Open(dir.File("settings.db")));
    GameObject* data = mScene->CreateGameObject("Data");
    SongMgr* songs = data->AddComponent<SongMgr>();
    ShopMgr* shop = data->AddComponent<ShopMgr>();
    ProfileMgr* profile = data->AddComponent<ProfileMgr>();
    // The profile gets its managers and store, and the songs and balls are loaded, before Init is
    // called on it.
    profile->SongMgr = songs;
    profile->ShopMgr = shop;
    profile->SetSettingsStore(&store);
    ASSERT_TRUE(songs->LoadSong(R"({"List":[{"ID":"song","Name":"Song","Path":"song"}]})"));
    shop->LoadBall();
    profile->Init();
    mGame->ProfileMgr = profile;
    mGame->SongMgr = songs;
    BuildScreens();
    Show(*mHud);

    // A null report means that neither back report may be sent.
    struct Case { const char* name; bool tutorial, paused, useBackKey; bool pausedAfter, popupAfter; const char* report; };
    const Case CASES[] = {
        {"the tutorial ends and the run stays unpaused", true, false, true, false, false, nullptr},
        {"a running run pauses with the popup", false, false, true, true, true, "back:Ingame"},
        {"a paused run resumes and the popup goes", false, true, true, false, false, "back:Give Up"},
        {"without the setting nothing happens", false, false, false, false, false, nullptr},
        {"without the setting a paused run stays paused", false, true, false, true, true, nullptr},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        mTracking.events.clear();
        // The cases share one HUD, so a popup left by the case before is hidden and given time to
        // fade out.
        mPopups->HideAll();
        Frames(20);
        Config::Remote.General.UsePauseBackKey = c.useBackKey;
        profile->SetIsTutorial(c.tutorial);
        // A paused start needs both halves, the stopped game and its popup. The other branch
        // undoes a pause the case before may have left.
        if (c.paused) {
            mGame->Pause();
            mPopups->Show(PopupGiveUp::NAME);
        } else {
            mGame->Resume();
        }
        BackKey();
        Frames(20);                                   // a hide has faded out
        EXPECT_EQ(mGame->IsGamePause(), c.pausedAfter);
        EXPECT_EQ(Time::TimeScale(), c.pausedAfter ? 0.0f : 1.0f);
        EXPECT_EQ(mPopups->IsVisible(PopupGiveUp::NAME), c.popupAfter);
        // Holds for every case: the back key ends the tutorial in the first, and the others never
        // start one.
        EXPECT_FALSE(profile->IsTutorial());
        if (c.report) { EXPECT_EQ(mTracking.Count(c.report), 1u); }
        else { EXPECT_EQ(mTracking.Count("back:Ingame") + mTracking.Count("back:Give Up"), 0u); }
        // Ending the tutorial leaves the run waiting for the first touch, not under way.
        if (c.tutorial) { EXPECT_EQ(mGame->GetState(), GameMgr::STATE::INGAME_TOUCH_TO_PLAY); }
    }
}

TEST_F(IngameTest, PauseButtonAndGoingToTheBackgroundFollowTheSetting)
{
    for (bool usePauseButton : {true, false}) {
        SCOPED_TRACE(usePauseButton);
        // Set before the screens are built, so the HUD of this round is made and shown under it.
        Config::Remote.General.UsePauseButton = usePauseButton;
        SceneManager::UnloadAll();
        mScene = &SceneManager::LoadScene("Main");
        mCanvas = Canvas::Create(*mScene, "Canvas");
        // The old GameMgr went with its scene, so a new one is made and given the tracking again.
        mGame = mScene->CreateGameObject("GameMgr")->AddComponent<GameMgr>();
        mGame->SetTracking(&mTracking);
        mTracking.events.clear();
        BuildScreens();
        Show(*mHud);
        EXPECT_EQ(IsShown(FindIn(mHud->GetGameObject(), "Pause")), usePauseButton);

        SceneManager::SendApplicationPause(true);
        EXPECT_EQ(mGame->IsGamePause(), usePauseButton);
        EXPECT_EQ(mPopups->IsVisible(PopupGiveUp::NAME), usePauseButton);
        SceneManager::SendApplicationPause(true);    // already paused: one popup, no second pause
        EXPECT_EQ(mPopups->GetShown().size(), usePauseButton ? 1u : 0u);
        // With the setting off there is no button to press, so the rest does not apply.
        if (!usePauseButton) continue;

        // The button has to be pressed in a running game without a popup, or the pause would be
        // the one left from the background.
        mGame->Resume();
        mPopups->HideAll();
        Frames(20);
        ASSERT_TRUE(Press(mHud->GetGameObject(), "Pause"));
        EXPECT_TRUE(mGame->IsGamePause());
        EXPECT_TRUE(mPopups->IsVisible(PopupGiveUp::NAME));
        EXPECT_EQ(mTracking.Count("click:Pause at Ingame"), 1u);
        // Click runs the button's action directly, so it is the action's own look at the paused
        // state that stops a second report.
        mHud->ButtonGiveUp->Click();                  // already paused: nothing more
        EXPECT_EQ(mTracking.Count("click:Pause at Ingame"), 1u);
    }
}

TEST_F(IngameTest, ARunsHudUpdatesAllocateNothingFrameAfterFrame)
{
    BuildScreens();
    Show(*mHud);
    // Building the lives row allocates, so it is done before anything is counted.
    mHud->InitLife("ball_normal");
    // Each value keeps changing: the combo runs through no word, all six words and the added
    // number, the lives go 3, 2, 1, and the progress starts over every 200 frames, which resets
    // the stars.
    auto update = [this](int frame) {
        mHud->SetScore(frame * 37);
        mHud->SetCombo(frame % 12);
        mHud->SetLife(3 - frame % 3);
        mHud->SetProgress(static_cast<float>(frame % 200) / 200.0f);
        mDriver.RunFrame(FRAME);
    };
    // The warm-up covers two rounds of progress and reaches a score of 399 * 37 = 14763. That has
    // five digits, like the highest counted score of 36963, so the text need not grow later.
    for (int frame = 0; frame < 400; ++frame) update(frame);   // the tween pool and the texts have grown
    AllocationCounter::Start();
    for (int frame = 0; frame < 1000; ++frame) update(frame);
    EXPECT_EQ(AllocationCounter::Stop(), 0);
    // Shows that the counted updates reached the screen. It comes after Stop, because to_string
    // may allocate.
    EXPECT_EQ(mHud->TextScore->GetText(), std::to_string(999 * 37));
}
