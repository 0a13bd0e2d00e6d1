// The settings view on the real main screens: every control stores its key and applies it at once, what is
// stored comes back from a reopened store, and the ways out lead back to the menu.
#include <string>
#include "game/config/Init.h"                  // the support header reaches into the start-up view
#include "engine/SettingsStore.h"
#include "engine/audio/AudioMixer.h"
#include "engine/ui/KeyFocus.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/data/PlayerSettings.h"
#include "game/screens/ScreensTestSupport.h"
#include "game/screens/SettingsView.h"

namespace {

class SettingsViewTest : public MainScreensFixture {
protected:
    void SetUp() override
    {
        MainScreensFixture::SetUp();
        mProfile->SetFirstLaunch(false);
        ASSERT_TRUE(RunUntilShown("MainMenu"));
        ASSERT_TRUE(Press("MainMenu/Settings"));
        ASSERT_TRUE(RunUntilShown("Settings"));
        Frames(20);
    }
    void TearDown() override
    {
        SettingsStore::CloseDefault();
        AudioMixer::Main().SetGroupVolume(AudioMixer::GROUP::MUSIC, 1.0f);
        AudioMixer::Main().SetGroupVolume(AudioMixer::GROUP::EFFECTS, 1.0f);
        MainScreensFixture::TearDown();
    }
    SettingsView& View() { return *mScreens.Settings; }
    // The confirm or an arrow key for one frame, then one frame without it.
    void Key(KEY key)
    {
        mInput.SetDriver(nullptr);
        mInput.PressKey(key);
        Frames(2);
    }
    void FocusThenKey(KeyFocusTarget* target, KEY key, int times)
    {
        KeyFocus::SetFocus(target);
        for (int i = 0; i < times; ++i) Key(key);
    }
    void Back()
    {
        mInput.SetDriver(nullptr);
        mInput.Push({false, {0.0f, 0.0f}, true});
        Frames(2);
    }
    static std::string TextOf(Text* text) { return text ? text->GetText() : std::string(); }
};

} // namespace

TEST_F(SettingsViewTest, EachControlIsStoredAppliedAtOnceAndKeptInTheStore)
{
    int heard = 0;
    PlayerSettings::Values last;
    const int token = PlayerSettings::onChanged.Subscribe([&](const PlayerSettings::Values& v) { ++heard; last = v; });
    // The music slider by the pointer, a quarter along its track.
    Canvas::LayoutAll();
    RectTransform* track = View().SliderMusic->GetComponent<RectTransform>();
    const UiRect bounds = track->GetCanvasBounds();
    const glm::vec2 quarter{bounds.min.x + bounds.Size().x * 0.25f, bounds.Center().y};
    mInput.SetDriver(nullptr);
    mInput.Hold(quarter * mScreens.MainCanvas->GetScaleFactor(), 1);
    mInput.Release(1);
    Frames(2);
    // The others by the keys on their focus, and the switches by the confirm key.
    FocusThenKey(View().SliderEffects, KEY::LEFT, 2);
    FocusThenKey(View().SliderOffset, KEY::RIGHT, 3);
    FocusThenKey(View().ToggleFullscreen, KEY::CONFIRM, 1);
    FocusThenKey(View().ToggleVsync, KEY::CONFIRM, 1);
    PlayerSettings::onChanged.Unsubscribe(token);

    EXPECT_EQ(heard, 8);              // one a step: the tap, two, three, and the switches
    EXPECT_TRUE(last.fullscreen);
    EXPECT_FALSE(last.vsync);
    EXPECT_NEAR(AudioMixer::Main().GetGroupVolume(AudioMixer::GROUP::MUSIC), 0.25f, 1e-4f);
    EXPECT_NEAR(AudioMixer::Main().GetGroupVolume(AudioMixer::GROUP::EFFECTS), 0.7f, 1e-4f);
    EXPECT_EQ(TextOf(View().TextMusic), "25%");
    EXPECT_EQ(TextOf(View().TextEffects), "70%");
    EXPECT_EQ(TextOf(View().TextOffset), "+15 ms");

    SettingsStore::CloseDefault();         // the next read opens the file again
    const SettingsStore& store = SettingsStore::Default();
    EXPECT_NEAR(store.GetFloat("music_volume"), 0.25f, 1e-4f);
    EXPECT_NEAR(store.GetFloat("effects_volume"), 0.7f, 1e-4f);
    EXPECT_EQ(store.GetInt("audio_offset_ms"), 15);
    EXPECT_EQ(store.GetInt("fullscreen"), 1);
    EXPECT_EQ(store.GetInt("vsync", 1), 0);
}

TEST_F(SettingsViewTest, ShowingReadsTheStoreAndValuesOutOfRangeAreClamped)
{
    ASSERT_TRUE(Press("Settings/Done"));
    ASSERT_TRUE(RunUntilShown("MainMenu"));
    SettingsStore& store = SettingsStore::Default();
    store.SetFloat("music_volume", 3.0f);             // a damaged or hand-edited store
    store.SetFloat("effects_volume", 0.4f);
    store.SetInt("audio_offset_ms", -900);
    ASSERT_TRUE(Press("MainMenu/Settings"));
    ASSERT_TRUE(RunUntilShown("Settings"));
    EXPECT_FLOAT_EQ(View().SliderMusic->GetValue(), 1.0f);
    EXPECT_NEAR(View().SliderEffects->GetValue(), 0.4f, 1e-4f);
    EXPECT_EQ(TextOf(View().TextOffset), "-300 ms");
}

TEST_F(SettingsViewTest, CloseDoneAndTheBackKeyReturnToTheMenuAndCalibrateAsksForItsView)
{
    struct Case { const char* name; const char* press; bool backKey; };
    const Case CASES[] = {{"close button", "Settings/Close", false}, {"done", "Settings/Done", false},
                          {"back key", nullptr, true}};
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        if (!Shown("Settings")) {
            ASSERT_TRUE(Press("MainMenu/Settings"));
            ASSERT_TRUE(RunUntilShown("Settings"));
            Frames(20);
        }
        if (c.press) {
            ASSERT_TRUE(Press(c.press));
        }
        if (c.backKey) Back();
        Frames(20);
        EXPECT_EQ(ShownViews(), (std::vector<std::string>{"MainMenu"}));
        EXPECT_FALSE(mGame->IsShowExitPopup());        // the menu's own back did not act as well
    }
    ASSERT_TRUE(Press("MainMenu/Settings"));
    ASSERT_TRUE(RunUntilShown("Settings"));
    Frames(20);
    std::vector<std::string> events;
    const int token = GameEventBus::AddListener([&](const GameEvent& e) { events.emplace_back(e.key.Name()); });
    ASSERT_TRUE(Press("Settings/Calibrate"));
    GameEventBus::RemoveListener(token);
    EXPECT_EQ(events, (std::vector<std::string>{"open_calibration"}));
}
