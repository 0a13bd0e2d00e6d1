/*
 * Checks the JSON UI scripts in two layers: turning text into steps, and playing those steps
 * against a live canvas. The parsing tests need no scene and call the parser or loader directly.
 * The playing tests share a fixture that advances a script frame by frame, then judge it by its
 * end state, its failure text, the click counters and the recorded input frames. Play has to come
 * before RunToEnd, because Play is what creates the script.
 */
#include "game/screens/UiScript.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>
#include "common/UiFixture.h"
#include "engine/ui/PopupDatabase.h"
#include "engine/ui/View.h"
#include "game/core/GameEvents.h"

namespace {

// A parse failure is reported with the parser's message but does not stop the test. The caller
// then gets an empty list, so a test that indexes into the result has to check its size first.
std::vector<UiScript::Step> Steps(const std::string& json)
{
    std::string error;
    std::optional<std::vector<UiScript::Step>> steps = UiScript::Parse(json, error);
    EXPECT_TRUE(steps) << error;
    return steps ? std::move(*steps) : std::vector<UiScript::Step>{};
}

// Two views with a "Play" button each (only "MainMenu" shown), song cells with the same child names, and a popup
// layer. The script is the frame's input source and advances after each frame's logic, as in the app.
class UiScriptTest : public UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        mMenu = MakeView("MainMenu");
        mPlay = MakeButton("Play", mMenu->GetTransform(), {540, 300});
        mPlay->AddClickListener([this] { ++mPlayClicks; });
        // Cell 1 sits at y = 800 + 300 * 1 = 1100 and cell 2 at 1400, far enough apart for cells
        // 200 high. Each button stores its own id, which tells a test which of the equally named
        // buttons was hit.
        for (int id : {1, 2}) {
            RectTransform* cell = Node("Song_" + std::to_string(id), mMenu->GetTransform(), {0, 0}, {900, 200},
                                       {540, 800.0f + 300.0f * id});
            MakeButton("Play", cell->GetTransform(), {700, 100})->AddClickListener([this, id] { mCellClicked = id; });
        }
        mOther = MakeView("YouWin");
        MakeButton("Play", mOther->GetTransform(), {540, 300})->AddClickListener([this] { ++mOtherClicks; });
        // Hidden from the start, so a click step aimed at this view finds nothing until a test
        // shows it.
        mOther->SetActive(false);
        RectTransform* layer = Canvas::CreateNode("Popups", Root());
        layer->Stretch();
        mPopups = layer->GetGameObject().AddComponent<PopupDatabase>();
        mPopups->Register("GiveUp", [this](Popup&, RectTransform& content) {
            MakeButton("Resume", content.GetTransform(), {540, 960})->AddClickListener([this] { ++mResumeClicks; });
        });
        // The input is recorded before the script advances, so each entry is what that frame's
        // logic saw, and the script then prepares the next frame. The null check covers frames
        // that run before the first Play.
        mDriver.AddLogicEndHook([this] {
            mFrames.push_back(Input::Current());
            if (mScript) mScript->Advance(FRAME);
        });
    }
    void TearDown() override
    {
        mScript.reset();
        UiFixture::TearDown();
    }

    GameObject* MakeView(const std::string& name)
    {
        RectTransform* rect = Canvas::CreateNode(name, Root());
        rect->Stretch();
        rect->GetGameObject().AddComponent<View>();
        return &rect->GetGameObject();
    }
    void Play(const std::string& json)
    {
        // Assigning the new script destroys the previous one, which the driver may still point at
        // until the next line, so no frame may run between the two.
        mScript = std::make_unique<UiScript>(Steps(json));
        mDriver.SetInputSource(mScript.get());
    }
    // Frames until the script ends (or `limit` frames); answers how many ran.
    int RunToEnd(int limit = 600)
    {
        // The limit keeps a script that never ends from hanging the test. At 60 frames a second
        // the default of 600 is ten seconds, and the caller learns from the script's state whether
        // it really ended.
        int frames = 0;
        while (!mScript->IsFinished() && frames < limit) {
            Frames(1);
            ++frames;
        }
        return frames;
    }

    std::unique_ptr<UiScript> mScript;
    GameObject* mMenu = nullptr;
    GameObject* mOther = nullptr;
    Button* mPlay = nullptr;
    PopupDatabase* mPopups = nullptr;
    // Grows over the whole test and is not cleared by Play, so a test that examines one script's
    // frames has to remember where they start.
    std::vector<InputFrame> mFrames;
    // mCellClicked holds the id of the last song cell clicked, not a count; 0 means none.
    int mPlayClicks = 0, mOtherClicks = 0, mResumeClicks = 0, mCellClicked = 0;
};

} // namespace

TEST(UiScript, MalformedScriptsAreRefusedNamingTheStep)
{
    struct Case { const char* name; const char* json; const char* says; };
    // Each row gives a fragment that the error must contain, not the whole message. In "step 2 3:"
    // the 2 is the step's position counted from 1 and the 3 is the offending step quoted as JSON.
    const Case CASES[] = {
        {"not JSON", "[{\"wait\": 1}", "is not JSON"},
        {"not a list", "{\"wait\": 1}", "list of steps"},
        {"not an object", "[{\"wait\": 1}, 3]", "step 2 3: a step is an object"},
        {"unknown action", "[{\"tap\": \"MainMenu/Play\"}]", "no action is called \"tap\""},
        {"two actions", "[{\"wait\": 1, \"back\": true}]", "names two actions"},
        {"no action", "[{\"timeout\": 3}]", "names no action"},
        {"unknown event", "[{\"waitEvent\": \"you_wim\"}]", "names no game event"},
        {"event in other case", "[{\"waitEvent\": \"You_Win\"}]", "names no game event"},
        {"click without node", "[{\"click\": \"MainMenu\"}]", "takes \"View/Node\""},
        {"click with empty name", "[{\"click\": \"MainMenu//Play\"}]", "takes \"View/Node\""},
        {"negative wait", "[{\"wait\": -1}]", "at least 0"},
        {"timeout on a wait", "[{\"wait\": 1, \"timeout\": 2}]", "goes with waitEvent and click"},
        {"text timeout", "[{\"click\": \"A/B\", \"timeout\": \"2\"}]", "\"timeout\" takes seconds"},
        {"back false", "[{\"back\": false}]", "takes true"},
        {"drag without time", "[{\"drag\": {\"from\": [0, 0], \"to\": [1, 1]}}]", "\"drag\" takes"},
        {"drag in no time", "[{\"drag\": {\"from\": [0, 0], \"to\": [1, 1], \"seconds\": 0}}]", "\"drag\" takes"},
        {"drag with a 3D point", "[{\"drag\": {\"from\": [0, 0, 0], \"to\": [1, 1], \"seconds\": 1}}]", "\"drag\" takes"},
        {"empty screenshot", "[{\"screenshot\": \"\"}]", "takes a file path"},
        {"unknown bot", "[{\"bot\": \"clever\"}]", "\"bot\" takes"},
        {"unknown key", "[{\"key\": \"Tab\"}]", "\"key\" takes"},
        {"key in other case", "[{\"key\": \"right\"}]", "\"key\" takes"},
        {"taps without a count", "[{\"tapBeats\": {\"node\": \"Calibration/Tap\"}}]", "\"tapBeats\" takes"},
        {"no taps", "[{\"tapBeats\": {\"node\": \"Calibration/Tap\", \"count\": 0}}]", "\"tapBeats\" takes"},
        {"taps on a view", "[{\"tapBeats\": {\"node\": \"Calibration\", \"count\": 3}}]", "\"tapBeats\" takes"},
        {"lateness in words", "[{\"tapBeats\": {\"node\": \"A/B\", \"count\": 3, \"lateMs\": \"40\"}}]", "\"tapBeats\" takes"},
        {"setting without a range", "[{\"expectSetting\": {\"key\": \"audio_offset_ms\", \"min\": 1}}]", "\"expectSetting\" takes"},
        {"send of no event", "[{\"send\": \"show_lucky\"}]", "\"send\" names no game event"},
        {"popup without a name", "[{\"popup\": \"\"}]", "\"popup\" takes a popup's name"},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        std::string error;
        // Expectations rather than assertions, so one wrong row does not hide the results of the
        // rows after it.
        EXPECT_FALSE(UiScript::Parse(c.json, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(UiScript, StepsKeepTheirValuesAndDefaults)
{
    const std::vector<UiScript::Step> steps = Steps(R"([
        {"waitEvent": "you_win"}, {"waitEvent": "start_game", "timeout": 5}, {"click": "MainMenu/Song_3/Play"},
        {"drag": {"from": [10, 20], "to": [30, 40.5], "seconds": 0.5}}, {"bot": "off"}])");
    // Fatal on purpose: the lines below index the list, which is empty when parsing failed.
    ASSERT_EQ(steps.size(), 5u);
    EXPECT_EQ(*steps[0].event, GameEvents::YOU_WIN);
    // For events and clicks the seconds field holds the timeout. Without one in the JSON each
    // action gets its own default, while the explicit 5 of the next step is kept.
    EXPECT_EQ(steps[0].seconds, UiScript::DEFAULT_EVENT_TIMEOUT);
    EXPECT_EQ(steps[1].seconds, 5.0f);
    EXPECT_EQ(steps[2].path, (std::vector<std::string>{"MainMenu", "Song_3", "Play"}));
    EXPECT_EQ(steps[2].seconds, UiScript::DEFAULT_CLICK_TIMEOUT);
    EXPECT_EQ(steps[3].to, glm::vec2(30.0f, 40.5f));
    // The kept text is written anew from the parsed step, not copied from the source: the space
    // after the colon is gone.
    EXPECT_EQ(steps[2].json, R"({"click":"MainMenu/Song_3/Play"})");
}

TEST_F(UiScriptTest, SendAndPopupStepsReachTheGameEventsAndThePopupDatabase)
{
    std::vector<std::string> heard;
    // The listener writes into a local by reference, so it has to be removed before this test
    // returns.
    const int listener = GameEventBus::AddListener([&](const GameEvent& event) { heard.emplace_back(event.key.Name()); });
    // The click on Resume is the proof that the popup step worked: the button can be pressed only
    // in a popup that is really shown.
    Play(R"([{"send": "show_lucky_event"}, {"popup": "GiveUp"}, {"click": "GiveUp/Resume"}])");
    RunToEnd();
    GameEventBus::RemoveListener(listener);
    EXPECT_EQ(mScript->GetState(), UiScript::STATE::DONE) << mScript->GetFailure();
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "show_lucky_event"), 1);
    EXPECT_EQ(mResumeClicks, 1);

    // An unregistered popup name passes the parser, which refuses an empty one, and fails only
    // when the step runs.
    Play(R"([{"popup": "Rate"}])");
    RunToEnd();
    EXPECT_EQ(mScript->GetState(), UiScript::STATE::FAILED);
    EXPECT_NE(mScript->GetFailure().find("there is no popup \"Rate\""), std::string::npos) << mScript->GetFailure();
}

TEST_F(UiScriptTest, AClickPressesAndReleasesOverFramesOnTheNamedNodeOfTheShownView)
{
    Play(R"([{"click": "MainMenu/Play"}, {"click": "MainMenu/Song_2/Play"}])");
    RunToEnd();
    EXPECT_EQ(mScript->GetState(), UiScript::STATE::DONE) << mScript->GetFailure();
    EXPECT_EQ(mPlayClicks, 1);
    EXPECT_EQ(mOtherClicks, 0);                 // the hidden view's button of the same name
    EXPECT_EQ(mCellClicked, 2);
    int downs = 0, ups = 0, held = 0;
    for (const InputFrame& f : mFrames) {
        // The flags are bools and add up as 0 or 1, so the sums are numbers of frames.
        downs += f.pointerDown;
        ups += f.pointerUp;
        held += f.pointerHeld;
    }
    EXPECT_EQ(downs, 2);
    EXPECT_EQ(ups, 2);
    EXPECT_GE(held, 4);                         // at least two held frames a click, as a finger would
}

TEST_F(UiScriptTest, AClickFailsAfterItsTimeoutWhenTheNodeCannotBePressed)
{
    struct Case { const char* name; const char* json; bool popup, disabled; const char* says; };
    const Case CASES[] = {
        {"hidden view", R"([{"click": "YouWin/Play", "timeout": 0.5}])", false, false,
         "no view or popup \"YouWin\" is shown"},
        {"no such node", R"([{"click": "MainMenu/Retry", "timeout": 0.5}])", false, false,
         "no active \"Retry\" under \"MainMenu\""},
        {"covered", R"([{"click": "MainMenu/Play", "timeout": 0.5}])", true, false,
         "\"Play\" is covered by \"Popup GiveUp\""},
        {"disabled", R"([{"click": "MainMenu/Play", "timeout": 0.5}])", false, true, "\"Play\" is not interactable"},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        // The rows share one fixture, so each first undoes the popup and the disabled button that
        // an earlier row may have left.
        mPopups->HideAll();
        if (c.popup) mPopups->Show("GiveUp");
        mPlay->Interactable = !c.disabled;
        // These frames run before Play: the popup change has time to take effect, and none of them
        // counts towards the step's timeout or the number RunToEnd returns.
        Frames(20);
        Play(c.json);
        const int frames = RunToEnd();
        EXPECT_EQ(mScript->GetState(), UiScript::STATE::FAILED);
        EXPECT_GE(frames, 30);                  // it waited its half second first
        // Searching backwards from position 0 can match only at the very start, so this requires
        // the message to begin with the step's number and JSON.
        EXPECT_EQ(mScript->GetFailure().rfind(std::string("step 1 of 1 {\"click\":"), 0), 0u) << mScript->GetFailure();
        EXPECT_NE(mScript->GetFailure().find(c.says), std::string::npos) << mScript->GetFailure();
    }
    EXPECT_EQ(mPlayClicks, 0);
}

TEST_F(UiScriptTest, AClickWaitsForAViewThatShowsWithinItsTimeoutAndReachesPopups)
{
    Play(R"([{"click": "YouWin/Play"}, {"click": "GiveUp/Resume"}])");
    // Half a second with the view still hidden: the click has to keep waiting on step 0 instead of
    // failing at once.
    Frames(30);
    EXPECT_EQ(mScript->GetStepIndex(), 0u);
    View::ShowObject(*mOther);
    // The limit matters here. The second click cannot succeed until the popup is shown below, so
    // running without a cap would end in its timeout instead of a pass.
    RunToEnd(60);
    EXPECT_EQ(mOtherClicks, 1);
    mPopups->Show("GiveUp");
    RunToEnd();
    EXPECT_EQ(mScript->GetState(), UiScript::STATE::DONE) << mScript->GetFailure();
    EXPECT_EQ(mResumeClicks, 1);
}

TEST_F(UiScriptTest, AWaitedEventCountsFromTheLastWaitAndIsHeardOnce)
{
    // The click sends the event while it is pressed, before its wait begins: the wait still hears it. The second
    // wait for the same event must not hear that one again.
    mPlay->AddClickListener([] { GameEventBus::Send(GameEvents::START_GAME); });
    Play(R"([{"click": "MainMenu/Play"}, {"waitEvent": "start_game", "timeout": 1},
             {"waitEvent": "start_game", "timeout": 0.5}])");
    const int frames = RunToEnd();
    // Index 2 is the second wait. Reaching it proves that the first wait heard the event sent
    // during the click, and failing there proves that the same event was not used twice.
    EXPECT_EQ(mScript->GetState(), UiScript::STATE::FAILED);
    EXPECT_EQ(mScript->GetStepIndex(), 2u);
    EXPECT_GE(frames, 30);
    EXPECT_NE(mScript->GetFailure().find("step 3 of 3"), std::string::npos);
    EXPECT_NE(mScript->GetFailure().find("no \"start_game\" within 0.5 s"), std::string::npos) << mScript->GetFailure();
}

TEST_F(UiScriptTest, BackIsOneFrameOfTheBackKey)
{
    // The waits on both sides add frames in which a back key that came early or stayed set would
    // be counted too.
    Play(R"([{"wait": 0.1}, {"back": true}, {"wait": 0.1}])");
    RunToEnd();
    int backs = 0;
    for (const InputFrame& f : mFrames) backs += f.backDown;
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(mScript->GetState(), UiScript::STATE::DONE);
}

TEST_F(UiScriptTest, AKeyIsOneFrameDownThenOneUpSoTwoInARowAreTwoPresses)
{
    Play(R"([{"key": "Right"}, {"key": "Right"}, {"key": "Enter"}, {"wait": 0.1}])");
    RunToEnd();
    int rights = 0, enters = 0;
    for (const InputFrame& f : mFrames) {
        // keysDown is a bit mask, so the comparison with 0 turns the key's bit into 0 or 1 before
        // it is added. The script's "Enter" arrives as KEY::CONFIRM.
        rights += (f.keysDown & KeyBit(KEY::RIGHT)) != 0;
        enters += (f.keysDown & KeyBit(KEY::CONFIRM)) != 0;
        EXPECT_FALSE(f.pointerHeld);               // keys leave the pointer alone
    }
    EXPECT_EQ(rights, 2);
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(mScript->GetState(), UiScript::STATE::DONE);
}

TEST_F(UiScriptTest, ADragGoesFromPressToReleaseInCanvasUnitsOverItsTime)
{
    Screen::SetSize(540, 960);                  // half the reference: a canvas unit is half a pixel
    Frames(1);
    Play(R"([{"drag": {"from": [500, 1400], "to": [500, 600], "seconds": 0.5}}])");
    // Frames from before the script are already recorded, so the drag is cut out from this index
    // on.
    const size_t before = mFrames.size();
    RunToEnd();
    ASSERT_EQ(mScript->GetState(), UiScript::STATE::DONE);
    std::vector<InputFrame> drag(mFrames.begin() + static_cast<long>(before), mFrames.end());
    auto down = std::find_if(drag.begin(), drag.end(), [](const InputFrame& f) { return f.pointerDown; });
    auto up = std::find_if(drag.begin(), drag.end(), [](const InputFrame& f) { return f.pointerUp; });
    ASSERT_NE(down, drag.end());
    ASSERT_NE(up, drag.end());
    // Canvas units are halved into pixels: (500, 1400) becomes (250, 700). The end point (500,
    // 600) becomes (250, 300) and has to be reached on the last held frame, before the release.
    EXPECT_EQ(down->position, glm::vec2(250.0f, 700.0f));
    EXPECT_EQ(std::prev(up)->position, glm::vec2(250.0f, 300.0f));
    // Half a second is 30 frames, so the tolerance of 2.5 frames accepts 28 to 32 between press
    // and release.
    EXPECT_NEAR(static_cast<float>(up - down) * FRAME, 0.5f, 2.5f * FRAME);
    for (auto f = down; f != up; ++f) EXPECT_TRUE(f->pointerHeld);
}

TEST_F(UiScriptTest, TheBotPlaysWhileWaitingAndItsPressIsLetGoBeforeAClick)
{
    // The bot holds the pointer somewhere else; a click must not inherit that press (which began off the button).
    ScriptedInput bot;
    // This bot keeps the pointer pressed at (10, 10) whatever it is shown, so only the script can
    // bring about the release that the click needs.
    bot.SetDriver([](const InputFrame&) { return ScriptedInput::Step{true, {10.0f, 10.0f}, false}; });
    Play(R"([{"bot": "perfect"}, {"wait": 0.2}, {"click": "MainMenu/Play"}, {"bot": "off"}, {"wait": 0.1}])");
    // Bots are handed to one script, not to the class, and before any frame runs, because the
    // first step already asks for "perfect".
    mScript->SetBot("perfect", &bot);
    RunToEnd();
    EXPECT_EQ(mScript->GetState(), UiScript::STATE::DONE) << mScript->GetFailure();
    EXPECT_EQ(mPlayClicks, 1);
    // Frame 5 falls inside the 0.2 s wait, which is 12 frames long, so it shows the bot's input
    // passing through while the script waits.
    EXPECT_TRUE(mFrames[5].pointerHeld);
    EXPECT_EQ(mFrames[5].position, glm::vec2(10.0f, 10.0f));
    EXPECT_FALSE(mFrames.back().pointerHeld);   // off: the pointer is let go

    Play(R"([{"bot": "random"}])");             // a kind this game did not hand over
    RunToEnd();
    EXPECT_EQ(mScript->GetState(), UiScript::STATE::FAILED);
    EXPECT_NE(mScript->GetFailure().find("no random bot"), std::string::npos);
}

TEST_F(UiScriptTest, AScreenshotWaitsForTheAppAndMakesItsFolder)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "tumbleroo_uiscript_test";
    // Clears what an earlier run may have left, so the folder check below proves that the script
    // made the folder.
    std::filesystem::remove_all(dir);
    const std::string shot = (dir / "shots" / "menu.png").string();
    Play(R"([{"screenshot": ")" + shot + R"("}, {"screenshot": "x.png"}])");
    // The step stays pending however many frames pass. The test plays the app's part by calling
    // OnScreenshotWritten, and the script acts on that answer in the next frame.
    Frames(3);
    ASSERT_NE(mScript->GetPendingScreenshot(), nullptr);
    EXPECT_EQ(*mScript->GetPendingScreenshot(), shot);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "shots"));
    EXPECT_EQ(mScript->GetStepIndex(), 0u);
    mScript->OnScreenshotWritten(true);
    Frames(1);
    ASSERT_NE(mScript->GetPendingScreenshot(), nullptr);
    EXPECT_EQ(*mScript->GetPendingScreenshot(), "x.png");
    // A reported write failure ends the script with an error naming the file.
    mScript->OnScreenshotWritten(false);
    Frames(1);
    EXPECT_EQ(mScript->GetState(), UiScript::STATE::FAILED);
    EXPECT_NE(mScript->GetFailure().find("could not be written to x.png"), std::string::npos);
    std::filesystem::remove_all(dir);
}

TEST(UiScript, EveryUiPathScriptLoads)
{
    // The path scripts run only where the app has the screens; a broken one must not wait for that to show.
    int scripts = 0;
    for (const auto& entry : std::filesystem::directory_iterator(TUMBLEROO_SOURCE_DIR "/tests/ui")) {
        if (entry.path().extension() != ".json") continue;
        SCOPED_TRACE(entry.path().filename().string());
        std::string error;
        const std::optional<std::vector<UiScript::Step>> steps = UiScript::Load(entry.path().string(), error);
        EXPECT_TRUE(steps && !steps->empty()) << error;
        ++scripts;
    }
    // Without this check a folder holding no scripts would let the loop run zero times and the
    // test pass.
    EXPECT_GT(scripts, 0);
}
