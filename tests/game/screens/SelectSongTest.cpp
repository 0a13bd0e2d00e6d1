/*
 * Drives the song cells of the main menu by presses and frames, and checks what a cell shows,
 * which preview is playing and when an impression is reported. The fixture gives the menu an audio
 * source, names the free song as the last one and shows the menu, so a test begins with that
 * song's preview running. A null audio device moves on by one frame's time in each frame, which
 * keeps the sound in step with the screens. A press starts a load, WaitForPreview waits for it,
 * and the tests then read the cells and the source that the previews share.
 */
#include "game/screens/SelectSong.h"

#include <string>
#include <vector>
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameEvents.h"
#include "game/screens/Icons.h"
#include "game/screens/MenuFixture.h"

class SelectSongTest : public MenuFixture {
protected:
    // The source and the last song's id must be in place before ShowMenu, because showing the menu
    // starts that song's preview on the menu's source.
    void SetUp() override
    {
        MenuFixture::SetUp();
        GameObject* owner = mScene->CreateGameObject("GameMgr");
        mAudio = owner->AddComponent<AudioSource>();
        mMenu->Audio = mAudio;
        mProfile->SetLastSongId("free");
        mDriver.AddServiceHook([this] { mDevice.Advance(FRAME); });   // the preview is heard, frame by frame
        ShowMenu();                                   // starts and finishes the last song's preview
    }
    void TearDown() override
    {
        // The main mixer is not owned by the fixture, so its voices are stopped before the scene
        // that holds the source is torn down.
        AudioMixer::Main().StopAll();
        MenuFixture::TearDown();
    }
    int IconOf(int cell) { return Cell(cell).m_Icon->Sprite; }

    NullAudioDevice mDevice{48000, 2};
    AudioSource* mAudio = nullptr;
};

TEST_F(SelectSongTest, LockedLookShowsThePriceOrTheVideo)
{
    struct Case { int cell; bool locked; bool diamond; bool video; const char* label; bool stars; bool play; };
    const Case CASES[] = {
        {PRICED, true, true, false, "UNLOCK WITH DIAMOND", false, false},
        {VIDEO, true, false, true, "WATCH A VIDEO", false, false},
        {FREE, false, false, false, "", true, true},
    };
    // A label is compared just for the locked rows, so the empty label of the free song is a
    // filler. The diamond and video objects are read through the hierarchy, where a hidden parent
    // counts as hidden, while the stars and the play button are read by their own flag.
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.cell);
        SelectSong& cell = Cell(c.cell);
        EXPECT_EQ(cell.IsLocked(), c.locked);
        EXPECT_EQ(cell.m_ObjectDiamond->IsActiveInHierarchy(), c.diamond);
        EXPECT_EQ(cell.m_ObjectUnlock->IsActiveInHierarchy(), c.video);
        EXPECT_EQ(cell.m_ObjectStarContainer->IsActiveSelf(), c.stars);
        EXPECT_EQ(cell.m_Play->GetGameObject().IsActiveSelf(), c.play);
        EXPECT_EQ(cell.m_ObjectWatchAds->GetGameObject().IsActiveInHierarchy(), c.locked);
        if (c.locked) {
            EXPECT_EQ(cell.m_ObjectWatchAds->GetText(), c.label);
        }
    }
    EXPECT_EQ(Cell(PRICED).m_ObjectDiamondCount->GetText(), "150");
    // Stars: exactly the first `Star` of three; a locked cell takes no highlight.
    for (int s = 0; s < 3; ++s) EXPECT_EQ(Cell(FREE).m_ObjectStars[s]->IsActiveSelf(), s < 2) << s;
    Cell(VIDEO).SetHighlight(true);
    EXPECT_FALSE(Cell(VIDEO).IsHighlighted());
}

TEST_F(SelectSongTest, OnePreviewPlaysAtATimeAndALoadBlocksLockedPlays)
{
    EXPECT_TRUE(Cell(FREE).IsListen());
    EXPECT_EQ(IconOf(FREE), ICON_PAUSE);
    EXPECT_TRUE(mAudio->IsPlaying());
    EXPECT_TRUE(mAudio->GetLoop());

    // Another song's preview: the first stops at once, the second loads with the spinner turning.
    PressIn(Cell(NEW), "Listen");
    EXPECT_FALSE(Cell(FREE).IsListen());
    EXPECT_EQ(IconOf(FREE), ICON_PLAY);
    EXPECT_FALSE(Cell(FREE).IsHighlighted());
    EXPECT_TRUE(SelectSong::IsSongLoading());
    EXPECT_EQ(IconOf(NEW), ICON_SPINNER);
    Frames(2);
    // The angle is 0 when no load is running, so two frames must turn the icon by more than 5
    // degrees in the negative direction.
    EXPECT_LT(Cell(NEW).m_Icon->GetComponent<RectTransform>()->GetRotation(), -5.0f);

    // While it loads, no locked song starts from its cell and no other preview begins.
    mViews.popups.clear();
    mAds.unlockVideos.clear();
    PressIn(Cell(VIDEO), "Unlock");
    PressIn(Cell(PRICED), "Unlock");
    PressIn(Cell(FREE), "Listen");
    EXPECT_TRUE(mAds.unlockVideos.empty());
    EXPECT_TRUE(mViews.popups.empty());
    EXPECT_FALSE(Cell(FREE).IsListen());

    WaitForPreview();
    Frames(1);
    EXPECT_TRUE(Cell(NEW).IsListen());
    EXPECT_EQ(IconOf(NEW), ICON_PAUSE);
    // The pause icon shares the image that was the spinner, so the angle has to return to exactly
    // 0 or the icon would stay tilted.
    EXPECT_EQ(Cell(NEW).m_Icon->GetComponent<RectTransform>()->GetRotation(), 0.0f);
    // Its own disc again: stop.
    PressIn(Cell(NEW), "Listen");
    EXPECT_FALSE(Cell(NEW).IsListen());
    EXPECT_FALSE(mAudio->IsPlaying());
}

// A load that finds no audio still has to end the loading state. The unlock press at the end shows
// that it did, since a running load would block it.
TEST_F(SelectSongTest, APreviewWithoutAudioGivesTheListBack)
{
    PressIn(Cell(VIDEO), "Listen");                   // no file for this song
    WaitForPreview();
    EXPECT_FALSE(Cell(VIDEO).IsListen());
    EXPECT_EQ(IconOf(VIDEO), ICON_PLAY);
    mAds.unlockVideos.clear();
    PressIn(Cell(VIDEO), "Unlock");
    EXPECT_EQ(mAds.unlockVideos, std::vector<std::string>{"video@Main Menu"});
}

TEST_F(SelectSongTest, HidingTheMenuStopsThePreview)
{
    ASSERT_TRUE(Cell(FREE).IsListen());
    mMenu->GetGameObject().SetActive(false);
    EXPECT_FALSE(Cell(FREE).IsListen());
    EXPECT_FALSE(mAudio->IsPlaying());
}

TEST_F(SelectSongTest, AMenuFadingOutAfterTheRunTookTheSourceLeavesTheRunPlaying)
{
    // Without a preview running beforehand, the later check that the cell stopped listening would
    // pass without proving a thing.
    ASSERT_TRUE(Cell(FREE).IsListen());
    // The run's song starts on the shared source before the menu's hide has ended.
    mAudio->SetClip(std::make_shared<const AudioClip>("run", 1, 44100, std::vector<float>(44100, 0.0f)));
    // The clip is one second of silence and no frame runs after this, so it cannot reach its end
    // before the last check. The cell may drop its own listening state, but must not stop a source
    // that has moved on to another clip.
    mAudio->Play();
    mMenu->GetGameObject().SetActive(false);
    EXPECT_FALSE(Cell(FREE).IsListen());
    EXPECT_TRUE(mAudio->IsPlaying());
}

TEST_F(SelectSongTest, ImpressionIsReportedOnceAfterTwoSecondsInView)
{
    std::vector<std::string> seen;
    const int token = SelectSong::onImpression.Subscribe([&](const SongInfo& song) { seen.push_back(song.ID); });
    // With an impression time of two seconds this runs 2 * 60 + 5 = 125 frames, the five extra
    // leaving room for rounding.
    Frames(static_cast<int>(SelectSong::IMPRESSION_TIME * 60.0f) + 5);
    // The top cells are in view; the imported song never reports; the cells below the list's band wait.
    EXPECT_NE(std::find(seen.begin(), seen.end(), "free"), seen.end());
    EXPECT_EQ(std::find(seen.begin(), seen.end(), "mine"), seen.end());
    const size_t first = seen.size();
    // These 200 frames are longer than a second impression period, so a timer that started over
    // would report the free song twice.
    Frames(200);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "free"), 1);
    EXPECT_EQ(seen.size(), first);
    // The handler writes to a local vector and the event is static, so it must be removed before
    // the vector goes away.
    SelectSong::onImpression.Unsubscribe(token);
}

TEST_F(SelectSongTest, DiskTurnsAndItsLightPulsesOnlyWhileMusicSounds)
{
    ASSERT_TRUE(Cell(FREE).IsListen());
    float maxScale = 0.0f;
    // The light's scale rises and falls, so the largest value over 120 frames is kept instead of
    // trusting a single frame.
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        maxScale = std::max(maxScale, mMenu->DiskLight->GetTransform().LocalScale().x);
    }
    EXPECT_LT(mMenu->Disk->GetRotation(), 0.0f);       // a degree back on each frame the clicks sound
    EXPECT_GT(maxScale, 0.9f);
    // Exactly 1 is the scale at rest, as the last check shows, so any other peak means the pulse
    // has set it.
    EXPECT_NE(maxScale, 1.0f);
    mMenu->StopListen();
    const float stopped = mMenu->Disk->GetRotation();
    Frames(10);
    EXPECT_EQ(mMenu->Disk->GetRotation(), stopped);
    EXPECT_EQ(mMenu->DiskLight->GetTransform().LocalScale(), glm::vec3(1.0f));
}
