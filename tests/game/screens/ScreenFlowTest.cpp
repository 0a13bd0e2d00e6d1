/*
 * Checks the main screens from single parts up to whole journeys. Table tests send one event at a
 * time to the event manager or the screen graph and compare the session's state, the recorded
 * reports or the shown views. Others cover the splash, the loading line, the waiting popup and the
 * start-up. The ScreenFlowTest cases then press named buttons and back keys, run frames until a
 * view or state arrives, and look at the same session and recorders. Song loads run on a worker in
 * real time while frames use simulated time, so the helpers wait for a state rather than count
 * frames.
 */
#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>
#include "engine/Application.h"
#include "engine/ui/PopupDatabase.h"
#include "engine/ui/Popup.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/ScreenGraph.h"
#include "engine/ui/Text.h"
#include "game/config/Init.h"
#include "game/screens/ExitPrompt.h"
#include "game/screens/GameEventMgr.h"
#include "game/screens/Loading.h"
#include "game/screens/PopupLoading.h"
#include "game/screens/SelectSong.h"
#include "game/screens/SplashScreen.h"
#include "game/screens/Ingame.h"
#include "game/screens/MainMenu.h"
#include "game/screens/YouLose.h"
#include "game/screens/YouWin.h"
#include "game/services/SocialShare.h"
#include "platform/Clipboard.h"
#include "game/world/RunnerBot.h"
#include "game/screens/ScreensTestSupport.h"
#include "platform/storage/RuntimePermissions.h"

namespace {
using Views = std::vector<std::string>;
}

// [SECTION] GameEventMgr

TEST_F(MainScreensFixture, GameEventMgrTurnsEachEventIntoItsAction)
{
    // One event and what the session must make of it. The video stays empty for events that ask
    // for none.
    struct Case {
        GameEventKey event;
        std::vector<std::string> reports;     // what the session reports, in order
        STATE state;                          // the session's state afterwards
        const char* video = "";               // the rewarded video asked for
    };
    // The reports are compared as whole lists, so a missing, extra or reordered one fails. RETRY,
    // for example, must give its first-time report, then the click, then the song start. Events
    // that ask for a video leave the state at NULL_, because nothing has been watched yet.
    const Case CASES[] = {
        {GameEvents::SELECT_SONG, {"song_start"}, STATE::INGAME_INIT_OBJECT},
        {GameEvents::START_GAME, {"1st:loading_complete"}, STATE::NULL_},
        {GameEvents::YOU_WIN, {"1st:finish"}, STATE::NULL_},
        {GameEvents::YOU_LOSE, {"1st:dead"}, STATE::NULL_},
        {GameEvents::RELOAD, {"click:Reload", "1st:loading_reload", "song_start"}, STATE::INGAME_INIT_OBJECT},
        {GameEvents::CONTINUE, {"1st:continue"}, STATE::NULL_, "Continue"},
        {GameEvents::RETRY, {"1st:retry", "click:Retry at Result", "song_start"}, STATE::INGAME_INIT_OBJECT},
        {GameEvents::NEXT_SONG, {"click:Next Song", "song_start"}, STATE::INGAME_INIT_OBJECT},
        {GameEvents::NO_THANKS, {"click:No Thanks at Revival", "song_result", "1st:finish"}, STATE::INGAME_RESULT},
        {GameEvents::HOME, {"click:Home at "}, STATE::NULL_},
        {GameEvents::HOME_LOADING, {"1st:home_loading", "click:Home at Loading"}, STATE::NULL_},
        {GameEvents::HOME_FINISH, {"1st:home_finish", "click:Home at Result"}, STATE::NULL_},
        {GameEvents::IMPORT_SONG, {"click:song import"}, STATE::NULL_},
        {GameEvents::SHARE, {"click:Share at Result"}, STATE::NULL_},
        {GameEvents::GET_DIAMOND, {}, STATE::NULL_, "Diamond"},
        {GameEvents::GET_DIAMOND_MULTIPLY, {}, STATE::NULL_, "MutiplyDiamond"},
        {GameEvents::OPEN_REWARD, {}, STATE::NULL_, "UnlockBall"},
        {GameEvents::NEXT_REWARD, {"song_result", "1st:finish"}, STATE::INGAME_RESULT},
        {GameEvents::USE_REWARD, {"song_result", "1st:finish", "click:Use Reward"}, STATE::INGAME_RESULT},
        // Nothing for the session: the privacy link, a name only in letter case apart, events for the graph only.
        {GameEvents::PRIVACY, {}, STATE::NULL_},
        {GameEventKey{"Select_Song"}, {}, STATE::NULL_},
        {GameEventKey{"HOME"}, {}, STATE::NULL_},
        {GameEvents::INIT_COMPLETED, {}, STATE::NULL_},
    };
    // Lets the rewarded-video events get as far as a recorded request.
    mAds.videoAvailable = true;
    for (const Case& c : CASES) {
        SCOPED_TRACE(std::string(c.event.Name()));
        // Puts the session back to NULL_ before each event. The recorders are cleared after this
        // call, so that nothing it reports is counted for the row.
        mGame->Home("reset");
        mTracking.events.clear();
        mAds.videos.clear();
        mChallenges.stops = 0;
        mScreens.Events->OnMessage(nullptr);                  // a missing message is ignored
        GameEvent event{c.event};
        mScreens.Events->OnMessage(&event);
        EXPECT_EQ(mTracking.events, c.reports);
        EXPECT_EQ(mGame->GetState(), c.state);
        // Leaving from the result is the one event in the table that stops the challenges.
        EXPECT_EQ(mChallenges.stops, c.event == GameEvents::HOME_FINISH ? 1 : 0);
        // The check for an empty list comes first because back() on an empty vector is undefined.
        // With no request both sides are empty text and compare equal.
        EXPECT_EQ(mAds.videos.empty() ? std::string_view() : RewardTypeText(mAds.videos.back().type), c.video);
    }
}

TEST_F(MainScreensFixture, SendEventWithLocationStoresTheLocationBeforeTheRunStarts)
{
    GameEventMgr::SendEventWithLocation(GameEvents::SELECT_SONG, "Result Next");
    EXPECT_EQ(mGame->GetSongLocation(), "Result Next");
    // No frame runs between the send and this check, so the event is handled before the send
    // returns.
    EXPECT_EQ(mGame->GetState(), STATE::INGAME_INIT_OBJECT);   // the listener heard it through the bus
}

// [SECTION] Splash

class SplashTest : public EngineFixture {};

TEST_F(SplashTest, ActivatesAfterTwoSecondsAndNotBeforeTheMainSceneLoaded)
{
    struct Case {
        const char* name;
        float frameTime;
        float firstMainAt;                   // game time of the first frame the main scene runs
    };
    // 2.25 is one quarter-second frame past the two seconds. 12.0 is four frames of 3.0, so the
    // load holds the main scene back for several frames after the delay has passed.
    const Case CASES[] = {
        {"loads at once, waits the full two seconds", 0.25f, 2.25f},
        {"a first frame past two seconds still waits for the load", 3.0f, 12.0f},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh start, because both game time and the loaded scenes are checked.
        Clean();
        SplashScreen* splash = SceneManager::LoadScene("Splash").CreateGameObject("Splash")->AddComponent<SplashScreen>();
        bool built = false;
        // Stands in for building the real main scene: it notes the moment and leaves a marker to
        // look for. It captures a local by reference, so it must not run after this case ends.
        splash->BuildMainScene = [&](Scene& scene) {
            built = true;
            scene.CreateGameObject("MainMarker");
        };
        float mainAt = -1.0f;
        // The limit of 40 frames ends the loop if the scene never loads; mainAt then stays at -1
        // and the comparison fails.
        for (int i = 0; i < 40 && mainAt < 0.0f; ++i) {
            mDriver.RunFrame(c.frameTime);
            if (built) mainAt = static_cast<float>(Time::GameTime());
        }
        EXPECT_NEAR(mainAt, c.firstMainAt, 1e-4f);
        EXPECT_NE(SceneManager::Find("MainMarker"), nullptr);
        // The main scene replaces the splash scene instead of joining it.
        EXPECT_EQ(SceneManager::Find("Splash"), nullptr);
    }
}

// [SECTION] Loading and the waiting popup

TEST_F(MainScreensFixture, LoadingShowsItsInfoLineAndBar)
{
    struct Case {
        const char* info;
        float progress;
        const char* line;
    };
    // The percentage is cut off, not rounded: 0.456 shows 45 and 0.999 shows 99, so 100 is not
    // shown early. The 0.29 row guards the opposite slip: as a float it lies just below 0.29, and
    // a careless cut would show 28.
    const Case CASES[] = {
        {"Loading audio", 0.456f, "Loading audio ... 45%"},
        {"Loading audio", 0.0f, "Loading audio ... 0%"},
        {"Loading audio", 0.29f, "Loading audio ... 29%"},
        {"Loading audio", 0.999f, "Loading audio ... 99%"},
        {"Loading level", 1.0f, "Loading level ... 100%"},
        {"Beat detecting", 0.5f, "Beat detecting ... 50%"},
    };
    Loading& loading = *mScreens.Loading;
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.line);
        loading.SetProgressInfo(c.info, c.progress);
        EXPECT_EQ(loading.LoadingInfo->GetText(), c.line);
        // The line's parent must be active too, or the text would be set but not seen.
        EXPECT_TRUE(loading.LoadingInfo->GetGameObject().GetTransform().GetParent()->GetGameObject().IsActiveSelf());
        // The bar takes the exact fraction, not the shortened percentage.
        EXPECT_FLOAT_EQ(loading.LoadingBar->GetValue(), c.progress);
    }
}

TEST_F(MainScreensFixture, PopupLoadingTurnsItsWheelAndClosesFromItsErrorState)
{
    Popup* popup = mScreens.Popups->Show(PopupLoading::NAME);
    ASSERT_NE(popup, nullptr);
    PopupLoading* loading = popup->GetGameObject().GetComponent<PopupLoading>();
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(loading->LoadingIcon->IsActiveSelf());
    EXPECT_FALSE(loading->ButtonClose->GetGameObject().IsActiveSelf());
    EXPECT_FALSE(loading->LoadingMessage->IsActiveSelf());
    RectTransform* wheel = loading->LoadingIcon->GetComponent<RectTransform>();
    const float before = wheel->GetRotation();
    Frames(3);
    // Clockwise turning lowers the angle, hence before minus after. Adding 360 and taking the
    // remainder keeps the result right across the wrap: from 5 to 350 gives 5 - 350 + 360 = 15.
    EXPECT_NEAR(std::fmod(before - wheel->GetRotation() + 360.0f, 360.0f), 15.0f, 1e-3f);   // 5 degrees clockwise a frame

    // The error state swaps the turning wheel for the message and the way out.
    loading->ShowError();
    EXPECT_FALSE(loading->LoadingIcon->IsActiveSelf());
    EXPECT_TRUE(loading->LoadingMessage->IsActiveSelf());
    Frames(12);                                             // the show animation ends
    ASSERT_TRUE(Press("Popups/Close"));
    Frames(20);
    EXPECT_FALSE(mScreens.Popups->IsVisible(PopupLoading::NAME));
    EXPECT_EQ(mProfile->GetDiamond(), 0);                      // nothing rewarded

    // Showing the popup again must start from the waiting state, not from the error it was closed
    // in.
    Popup* fresh = mScreens.Popups->Show(PopupLoading::NAME);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->GetGameObject().GetComponent<PopupLoading>()->LoadingIcon->IsActiveSelf());
}

// [SECTION] Screen graph

TEST_F(MainScreensFixture, TheGraphMakesEveryTransitionTheCodeReliesOn)
{
    struct Case {
        const char* name;
        Views before;
        GameEventKey event;
        Views after;
    };
    // Each row stands alone: its views are set up, one event is sent, and the views left must
    // match. Rows with the same views before and after, such as RELOAD, NEXT_SONG and CONTINUE,
    // check that the event does not move the graph. An empty list means no view at all, as between
    // RETRY and the START_GAME that follows it. CLOSE_FILE_BROWSER occurs twice because it closes
    // both the browser and the settings panel.
    const Case CASES[] = {
        {"start-up to menu", {"Init"}, GameEvents::INIT_COMPLETED, {"MainMenu"}},
        {"a song from the menu", {"MainMenu"}, GameEvents::SELECT_SONG, {"Loading"}},
        {"a song from the result", {"YouWin"}, GameEvents::SELECT_SONG, {"Loading"}},
        {"notes ready", {"Loading"}, GameEvents::START_GAME, {"Ingame"}},
        {"won", {"Ingame"}, GameEvents::YOU_WIN, {"YouWin"}},
        {"lost with a video", {"Ingame"}, GameEvents::YOU_LOSE, {"YouLose"}},
        {"continued", {"YouLose"}, GameEvents::CONTINUE_COMPLETED, {"Ingame"}},
        {"declined: the result", {"YouLose", "YouWin"}, GameEvents::NO_THANK_RESULT, {"YouWin"}},
        {"retry leaves the result", {"YouWin"}, GameEvents::RETRY, {}},
        {"retried run ready", {}, GameEvents::START_GAME, {"Ingame"}},
        {"home from the loading error", {"Loading"}, GameEvents::HOME_LOADING, {"MainMenu"}},
        {"reload stays on loading", {"Loading"}, GameEvents::RELOAD, {"Loading"}},
        {"home from the result", {"YouWin"}, GameEvents::HOME_FINISH, {"MainMenu"}},
        {"home from the HUD", {"Ingame"}, GameEvents::HOME, {"MainMenu"}},
        {"next song: the code sends select_song", {"YouWin"}, GameEvents::NEXT_SONG, {"YouWin"}},
        {"continue: the popup covers the video", {"YouLose"}, GameEvents::CONTINUE, {"YouLose"}},
        {"import: the browser over the menu", {"MainMenu"}, GameEvents::SHOW_IMPORT_SONG, {"MainMenu", "FileBrowser"}},
        {"the browser closes", {"MainMenu", "FileBrowser"}, GameEvents::CLOSE_FILE_BROWSER, {"MainMenu"}},
        {"storage refused for good", {"MainMenu", "FileBrowser"}, GameEvents::OPEN_SETTING_PERMISSION, {"MainMenu", "SettingPermission"}},
        {"off to the settings", {"MainMenu", "SettingPermission"}, GameEvents::OPEN_GAME_SETTING, {"MainMenu"}},
        {"not now", {"MainMenu", "SettingPermission"}, GameEvents::CLOSE_FILE_BROWSER, {"MainMenu"}},
        {"delete asked", {"MainMenu"}, GameEvents::SHOW_DELETE_SONG, {"MainMenu", "DeleteSong"}},
        {"deleted", {"MainMenu", "DeleteSong"}, GameEvents::DELETE_SONG, {"MainMenu"}},
        {"kept", {"MainMenu", "DeleteSong"}, GameEvents::CLOSE_DELETE_SONG, {"MainMenu"}},
        {"calibration from the settings", {"Settings"}, GameEvents::OPEN_CALIBRATION, {"Calibration"}},
        {"calibration closed", {"Calibration"}, GameEvents::CLOSE_CALIBRATION, {"Settings"}},
        {"the lucky event from the menu", {"MainMenu"}, GameEvents::SHOW_LUCKY_EVENT, {"LuckyEvent"}},
        {"the lucky event left", {"LuckyEvent"}, GameEvents::CLOSE_LUCKY_EVENT, {"MainMenu"}},
    };
    mGame->SetViews(nullptr);                 // the graph alone: no session reacts
    GameEventBus::Clear();
    RuntimePermissions::Set(RuntimePermissions::STATUS::SHOULD_ASK);   // a shown browser waits on its panel
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        for (const std::string& name : MainScreens::ViewNames()) {
            // Goes through all view names, not just those in the row, so a view left over from the
            // row before cannot slip into the result.
            GameObject* view = mScreens.Graph->FindView(name);
            view->SetActive(std::find(c.before.begin(), c.before.end(), name) != c.before.end());
        }
        mScreens.Graph->OnGameEvent(c.event.Name());
        Frames(20);                            // the fades end
        // Both sides are ordered lists, so the order of the names in a row matters as well.
        EXPECT_EQ(ShownViews(), c.after);
    }
    // The permission status is shared state and would otherwise reach later tests.
    RuntimePermissions::Reset();
}

TEST_F(MainScreensFixture, StartUpReachesTheMenuOnceAndNeverShowsAgain)
{
    // On a first launch the start-up goes to the first song instead of the menu.
    mProfile->SetFirstLaunch(false);
    EXPECT_EQ(ShownViews(), Views{"Init"});
    ASSERT_TRUE(RunUntilShown("MainMenu"));
    EXPECT_TRUE(mScreens.Init->IsDone);
    // Start-up may take longer than its delay but must not finish before it.
    EXPECT_GE(mScreens.Init->time, mScreens.Init->Delay);
    for (int i = 0; i < 5; ++i) GameEventBus::Send(GameEvents::INIT_COMPLETED);   // repeated: acts once
    Frames(30);
    EXPECT_EQ(ShownViews(), Views{"MainMenu"});
    EXPECT_NE(FindNode("MainMenu/Song_song/Play"), nullptr);                       // the list was built
}

TEST_F(MainScreensFixture, ABadGraphIsAStartUpError)
{
    struct Case {
        const char* name;
        const char* graph;
        const char* problem;
    };
    // Each graph has a single fault, and the reported reason must contain the given text. The
    // letter-case row shows that event names are matched exactly, so a wrong capital counts as an
    // unknown event.
    const Case CASES[] = {
        {"unknown view", R"({"initial":["Init"],"transitions":[{"event":"home","show":["Nowhere"]}]})", "Nowhere"},
        {"unknown event", R"({"initial":["Init"],"transitions":[{"event":"go_home","show":["MainMenu"]}]})", "go_home"},
        {"letter case", R"({"initial":["Init"],"transitions":[{"event":"Init_Completed","show":["MainMenu"]}]})", "Init_Completed"},
        {"not JSON", "{", "JSON"},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        std::string why;
        EXPECT_FALSE(MainScreens::Build(*mScene, c.graph, mSongs, mProfile, mShop, &why));
        // The reason is printed on failure, since the search alone would only say that the text
        // was not found.
        EXPECT_NE(why.find(c.problem), std::string::npos) << why;
    }
}

// [SECTION] The whole flow, through named buttons

class ScreenFlowTest : public MainScreensFixture {
protected:
    // Brings a returning player to an idle menu. An ASSERT in a helper leaves only the helper: the
    // failure is recorded, but the calling test carries on.
    void ToMenu()
    {
        mProfile->SetFirstLaunch(false);
        ASSERT_TRUE(RunUntilShown("MainMenu"));
        Frames(20);
        // The menu starts the last song's preview, which loads on a worker in real time; a cell is not played
        // while a preview loads, as a player would find.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Frames alone would race through simulated time while the worker gets hardly any real
        // time, so each turn runs a frame and then sleeps briefly. The deadline uses the steady
        // clock for the same reason.
        while (SelectSong::IsSongLoading() && std::chrono::steady_clock::now() < deadline) {
            mDriver.RunFrame(FRAME);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Tells a finished load from a loop that ran into the deadline.
        ASSERT_FALSE(SelectSong::IsSongLoading());
    }
    // Holds the pointer on the road (away from every button) until the run plays, as a player's touch would.
    void TouchToPlay()
    {
        // Both waits are needed: the session can be ready for the touch before the HUD is shown.
        ASSERT_TRUE(RunUntilState(STATE::INGAME_TOUCH_TO_PLAY));
        ASSERT_TRUE(RunUntilShown("Ingame"));
        // The driver answers each input frame with a held pointer at the same point, so the touch
        // lasts however many frames the start takes.
        mInput.SetDriver([](const InputFrame&) { return ScriptedInput::Step{true, {540.0f, 700.0f}, false}; });
        ASSERT_TRUE(RunUntilState(STATE::INGAME_PLAYING));
        // The driver goes before the release; left in place, it would keep the pointer down.
        mInput.SetDriver(nullptr);
        mInput.Release(1);
        Frames(1);
    }
    void Back()
    {
        // A step with no pointer and the last flag set is the back key, held for one frame.
        mInput.Push({false, {0.0f, 0.0f}, true});
        Frames(1);
    }
};

TEST_F(ScreenFlowTest, FirstLaunchGoesStraightIntoTheFirstSong)
{
    ASSERT_TRUE(mProfile->FirstLaunch());
    ASSERT_TRUE(RunUntilShown("Loading"));
    EXPECT_EQ(mGame->GetSongIndex(), 0);
    // The flag is used up on the way, so the next start goes to the menu.
    EXPECT_FALSE(mProfile->FirstLaunch());
    EXPECT_EQ(mTracking.Count("1st:start_game"), 1u);
}

TEST_F(ScreenFlowTest, MenuToWinToNextSongAndRetry)
{
    ToMenu();
    // Worked out before playing and compared at the very end, after the result's next-song button
    // has been pressed.
    const int next = mSongs->GetSongIndexById(mSongs->GetNextSong(SONG)->ID);
    ASSERT_TRUE(Press("MainMenu/Song_song/Play"));
    EXPECT_TRUE(RunUntilShown("Loading"));
    ASSERT_TRUE(RunUntilState(STATE::INGAME_TOUCH_TO_PLAY));   // the load runs on a worker, in real time
    ASSERT_TRUE(RunUntilShown("Ingame"));
    RunnerBot bot(RunnerBot::MODE::PERFECT);                   // plays the run as a flawless player would
    bot.Attach(mInput);
    // The explicit limit of 3600 leaves room for the whole song to play.
    ASSERT_TRUE(RunUntilShown("YouWin", 60 * 60));
    // A flawless run must cost no life.
    EXPECT_EQ(mGame->GetLife(), Config::Remote.Life.Max);
    EXPECT_EQ(mGame->GetState(), STATE::INGAME_RESULT);
    EXPECT_FLOAT_EQ(mGame->GetPercentCompleted(), 1.0f);     // the song played to its end
    EXPECT_EQ(mSongs->GetSong(SONG)->Star, mScreens.Ingame->GetStars());   // the HUD's stars are what is stored
    EXPECT_GT(mScreens.Ingame->GetStars(), 0);
    Frames(20);
    // Share puts the score the result view shows, in the share text, on the clipboard.
    std::vector<std::string> clipboard;
    // Catches the text instead of writing to the system clipboard, and returns true to report
    // success. It holds a reference to the local list, so it has to be removed before that list
    // goes away.
    Clipboard::SetWriter([&](std::string_view text) {
        clipboard.emplace_back(text);
        return true;
    });
    ASSERT_TRUE(Press("YouWin/Share"));
    Clipboard::SetWriter({});
    EXPECT_EQ(mScreens.YouWin->GetScore(), mGame->GetScore());
    // Comparing the whole list also shows that one press writes exactly once.
    EXPECT_EQ(clipboard, (std::vector<std::string>{SocialShare::Instance()->ShareText(mGame->GetScore())}));
    EXPECT_TRUE(Shown("YouWin"));
    ASSERT_TRUE(Press("YouWin/NextSong"));
    EXPECT_TRUE(RunUntilShown("Loading"));
    // The location tells this start apart from one made in the menu or by a retry.
    EXPECT_EQ(mGame->GetSongLocation(), "Result Next");
    EXPECT_EQ(mGame->GetSongIndex(), next);
}

TEST_F(ScreenFlowTest, LoseThenNoThanksThenHome)
{
    // With a video available, losing leads to the continue offer and not straight to the result.
    mAds.videoAvailable = true;
    ToMenu();
    ASSERT_TRUE(Press("MainMenu/Song_song/Play"));
    TouchToPlay();
    for (int i = 0; i < 3; ++i) mGame->OnCollisionWithObstacle();
    mGame->Lose();
    ASSERT_TRUE(RunUntilShown("YouLose"));
    // "No thanks" joins the continue offer once its countdown has run.
    for (int i = 0; i < 600 && !FindNode("YouLose/NoThanks"); ++i) mDriver.RunFrame(FRAME);
    // FindNode returns shown nodes only, so the wait above ends when the button appears. If it has
    // not appeared after 600 frames, the press below fails.
    Frames(20);
    ASSERT_TRUE(Press("YouLose/NoThanks"));
    ASSERT_TRUE(RunUntilShown("YouWin"));
    Frames(20);
    EXPECT_FALSE(Shown("YouLose"));
    ASSERT_TRUE(Press("YouWin/Retry"));
    // A retry goes from the result to the HUD, with no view shown in between.
    ASSERT_TRUE(RunUntilShown("Ingame"));
    EXPECT_EQ(mGame->GetSongLocation(), "Result retry");
    TouchToPlay();
    // Giving up leads straight to the result, even though a video is available for the offer.
    mGame->GiveUp();
    ASSERT_TRUE(RunUntilShown("YouWin"));
    Frames(20);
    ASSERT_TRUE(Press("YouWin/Home"));
    ASSERT_TRUE(RunUntilShown("MainMenu"));
    // Going home must also end the session's run, not just change the view.
    EXPECT_EQ(mGame->GetState(), STATE::NULL_);
}

TEST_F(ScreenFlowTest, PauseThenGiveUpAndTheBackKeys)
{
    mAds.videoAvailable = true;
    ToMenu();
    Back();                                                    // the menu's back key: the exit prompt flag
    EXPECT_TRUE(mGame->IsShowExitPopup());
    Frames(20);
    EXPECT_TRUE(mScreens.ExitPrompt->IsShown());               // the sheet follows the flag
    ASSERT_TRUE(Press("MainMenu/Song_song/Play"));             // and covers the menu: the press stops on it
    Frames(5);
    // Press succeeds even though the sheet catches the pointer, so its result does not prove that
    // the song button was clicked. The loading view staying away does.
    EXPECT_FALSE(Shown("Loading"));
    Back();
    EXPECT_FALSE(mGame->IsShowExitPopup());
    Frames(20);
    EXPECT_FALSE(mScreens.ExitPrompt->IsShown());
    Back();
    Frames(20);
    ASSERT_TRUE(Press("MainMenu/Stay"));                       // "stay" clears the flag as the back key would
    EXPECT_FALSE(mGame->IsShowExitPopup());
    Back();
    Frames(20);
    ASSERT_TRUE(Press("MainMenu/Quit"));
    EXPECT_TRUE(Application::QuitRequested());
    // The quit request is kept by the application, so it is cleared for the steps and tests that
    // follow.
    Application::ClearQuit();
    // Asking to quit leaves the sheet open, so this back key closes it; otherwise the next press
    // would stop on it again.
    Back();
    Frames(20);
    ASSERT_TRUE(Press("MainMenu/Song_song/Play"));
    TouchToPlay();
    // A press that begins on the pause button and slides across the road steers nothing.
    const float xBefore = mGame->MainCharacter->GetTransform().Position().x;
    // Brings the layout up to date before the button's bounds are read.
    Canvas::LayoutAll();
    // Bounds are in canvas units and the pointer in screen pixels, so positions are multiplied by
    // this factor.
    const float scale = mScreens.MainCanvas->GetScaleFactor();
    const glm::vec2 pause = FindNode("Ingame/Pause")->GetComponent<RectTransform>()->GetCanvasBounds().Center();
    // Eleven steps from the centre of the button, each 60 units further left, ending 600 units
    // away.
    for (int i = 0; i <= 10; ++i) mInput.Hold((pause - glm::vec2(60.0f * static_cast<float>(i), 0.0f)) * scale, 1);
    mInput.Release(1);
    // Eleven holds and one release take twelve frames to play out.
    Frames(12);
    EXPECT_FALSE(mGame->IsGamePause());                        // released off the button: no click
    // The character's place, compared with that before the slide, shows that the press belonged to
    // the button all the way.
    EXPECT_FLOAT_EQ(mGame->MainCharacter->GetTransform().Position().x, xBefore);
    ASSERT_TRUE(Press("Ingame/Pause"));
    EXPECT_TRUE(mGame->IsGamePause());
    Frames(20);
    Back();                                                    // the HUD's back key resumes
    EXPECT_FALSE(mGame->IsGamePause());
    Back();                                                    // and pauses again
    EXPECT_TRUE(mGame->IsGamePause());
    Frames(20);
    ASSERT_TRUE(Press("GiveUp/GiveUp"));
    ASSERT_TRUE(RunUntilShown("YouWin"));                      // giving up skips the continue offer
    // Giving up must lift the pause as well, or the game would stay frozen behind the result.
    EXPECT_FALSE(mGame->IsGamePause());
    Frames(20);
    Back();                                                    // the result's back key goes home
    ASSERT_TRUE(RunUntilShown("MainMenu"));
    EXPECT_EQ(mTracking.Count("back:Result"), 1u);
}

TEST_F(ScreenFlowTest, ALoadFailureShowsTheErrorPanelAndReloadLoadsAgain)
{
    ToMenu();
    // This song has no audio to load, so each attempt fails the same way.
    ASSERT_TRUE(Press("MainMenu/Song_noaudio/Play"));
    ASSERT_TRUE(RunUntilState(STATE::INGAME_LOAD_FAIL));
    Frames(20);
    EXPECT_TRUE(mScreens.Loading->LoadingError->IsActiveSelf());
    EXPECT_EQ(mTracking.Count("1st:loading_fail"), 1u);
    ASSERT_TRUE(Press("Loading/Reload"));
    // The old error goes as soon as the reload is pressed, while the loading view stays up.
    EXPECT_FALSE(mScreens.Loading->LoadingError->IsActiveSelf());
    EXPECT_TRUE(Shown("Loading"));
    // Reload sends the session back to its first loading state, so this waits for a second failure
    // instead of seeing the first again.
    ASSERT_TRUE(RunUntilState(STATE::INGAME_LOAD_FAIL));
    Frames(20);
    EXPECT_EQ(mTracking.Count("click:Reload"), 1u);
    // The error panel offers a second way out, and it must also clear the failed run.
    ASSERT_TRUE(Press("Loading/HomeLoading"));
    ASSERT_TRUE(RunUntilShown("MainMenu"));
    EXPECT_EQ(mGame->GetState(), STATE::NULL_);
}

TEST_F(ScreenFlowTest, TheContinueVideoWaitsUnderLoadingAndResumesTheRunOrOffersAWayOut)
{
    mAds.videoAvailable = true;
    ToMenu();
    ASSERT_TRUE(Press("MainMenu/Song_song/Play"));
    TouchToPlay();
    mGame->Lose();
    ASSERT_TRUE(RunUntilShown("YouLose"));
    Frames(20);

    // Offline: the wait turns into its error, and its close button leaves the player on the offer.
    mAds.online = false;
    ASSERT_TRUE(Press("YouLose/Continue"));
    Frames(20);
    // The waiting popup and the loading view share the name Loading. The Panel part of the path
    // belongs to the popup.
    GameObject* message = FindNode("Loading/Panel/LoadingMessage");
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->IsActiveInHierarchy());
    EXPECT_EQ(FindNode("Loading/Panel/LoadingWait"), nullptr);         // only shown nodes are found
    ASSERT_TRUE(Press("Loading/Panel/Close"));
    Frames(20);
    EXPECT_FALSE(mScreens.Popups->IsVisible("Loading"));
    EXPECT_TRUE(Shown("YouLose"));
    // The run is still lost and not ended, so the offer can be taken again below.
    EXPECT_EQ(mGame->GetState(), STATE::INGAME_LOSE);

    // Online: the popup waits for the video, and the watched video brings the run back.
    mAds.online = true;
    ASSERT_TRUE(Press("YouLose/Continue"));
    Frames(20);
    EXPECT_TRUE(mScreens.Popups->IsVisible("Loading"));
    EXPECT_NE(FindNode("Loading/Panel/LoadingWait"), nullptr);
    // Exactly one request: the offline attempt must not have asked for a video.
    ASSERT_EQ(mAds.videos.size(), 1u);
    // Reports the video as watched, and the popup has to close without another frame.
    mAds.Watch();
    EXPECT_FALSE(mScreens.Popups->IsVisible("Loading"));
    ASSERT_TRUE(RunUntilShown("Ingame"));
    EXPECT_FALSE(Shown("YouLose"));
    // Continuing restores full lives, not a single one.
    EXPECT_EQ(mGame->GetLife(), Config::Remote.Life.Max);
}

// The hidden sequence opens the testers' panel over the menu; its back key closes it and leaves the exit prompt be.
TEST_F(ScreenFlowTest, TheCheatSequenceOpensTheTestersPanelAndBackClosesIt)
{
    ToMenu();
    // The sequence is taken from the menu's own constant, so the test follows a change to it. Zero
    // stands for the left button and other values for the right.
    for (int press : MainMenu::CHEAT_CODE) ASSERT_TRUE(Press(press == 0 ? "MainMenu/CheatLeft" : "MainMenu/CheatRight"));
    Frames(20);
    ASSERT_TRUE(Shown("Cheat"));
    Back();
    Frames(20);
    EXPECT_FALSE(Shown("Cheat"));
    EXPECT_FALSE(mGame->IsShowExitPopup());
    EXPECT_TRUE(Shown("MainMenu"));
}
