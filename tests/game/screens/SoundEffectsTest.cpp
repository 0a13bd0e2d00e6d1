// The sound effects on the real main screens and session: each starts at its event, in the effects group, at
// the player's effects volume; and none of the shipped sounds is louder than the music.
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <thread>
#include "game/config/Init.h"                  // the support header reaches into the start-up view
#include "engine/audio/AudioMixer.h"
#include "engine/audio/Mp3Decoder.h"
#include "game/screens/ScreensTestSupport.h"
#include "game/screens/SelectSong.h"
#include "game/screens/SoundEffects.h"
#include "game/screens/YouLose.h"
#include "game/screens/YouWin.h"

namespace {

const std::string RESOURCES = std::string(TUMBLEROO_SOURCE_DIR) + "/resources/";

class SoundEffectsTest : public MainScreensFixture {
protected:
    void SetUp() override
    {
        // The shipped sounds in the fixture's assets before the screens (and their sound effects) are built.
        std::filesystem::copy(RESOURCES + SoundEffects::FOLDER, mAssets.File(SoundEffects::FOLDER),
                              std::filesystem::copy_options::recursive);
        MainScreensFixture::SetUp();
        AudioMixer::Main().SetGroupVolume(AudioMixer::GROUP::EFFECTS, EFFECTS_VOLUME);
        AudioMixer::Main().ClearStarted();
    }
    void TearDown() override
    {
        AudioMixer::Main().SetGroupVolume(AudioMixer::GROUP::EFFECTS, 1.0f);
        AudioMixer::Main().ClearStarted();
        MainScreensFixture::TearDown();
    }
    // The effects started since the last call, by name; each must be in the effects group at its volume.
    std::vector<std::string> Started()
    {
        std::vector<std::string> names;
        for (const AudioMixer::Started& s : AudioMixer::Main().GetStarted()) {
            if (s.group != AudioMixer::GROUP::EFFECTS) continue;       // the song and the previews
            EXPECT_NEAR(s.volume, EFFECTS_VOLUME, 1e-4f) << s.clip;
            names.push_back(s.clip);
        }
        AudioMixer::Main().ClearStarted();
        return names;
    }
    void WaitForPreview()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (SelectSong::IsSongLoading() && std::chrono::steady_clock::now() < deadline) {
            mDriver.RunFrame(FRAME);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    using Names = std::vector<std::string>;
    static constexpr float EFFECTS_VOLUME = 0.5f;
};

// The loudest 50 ms of a clip, as RMS of full scale.
double LoudestRms(const AudioClip& clip)
{
    const std::vector<int16_t>& pcm = clip.GetInterleaved();
    const size_t window = static_cast<size_t>(clip.GetFrequency() / 20 * clip.GetChannels());
    double loudest = 0.0;
    for (size_t start = 0; start + window <= pcm.size(); start += window / 4) {
        double sum = 0.0;
        for (size_t i = start; i < start + window; ++i) sum += std::pow(pcm[i] / 32768.0, 2);
        loudest = std::max(loudest, std::sqrt(sum / static_cast<double>(window)));
    }
    return loudest;
}

} // namespace

TEST_F(SoundEffectsTest, EachEffectStartsAtItsEventAtTheEffectsVolume)
{
    mAds.videoAvailable = true;
    mProfile->SetFirstLaunch(false);
    ASSERT_TRUE(RunUntilShown("MainMenu"));
    Frames(20);
    WaitForPreview();
    Started();
    ASSERT_TRUE(Press("MainMenu/Song_song/Play"));
    EXPECT_EQ(Started(), Names{"button"});
    ASSERT_TRUE(RunUntilState(STATE::INGAME_TOUCH_TO_PLAY));
    ASSERT_TRUE(RunUntilShown("Ingame"));
    mInput.PressKey(KEY::CONFIRM);                  // Enter is the touch that starts the run
    Frames(2);
    ASSERT_EQ(mGame->GetState(), STATE::INGAME_PLAYING);

    GameObject* diamond = mScene->CreateGameObject("Diamond");
    Obstacle::onScore.Raise(*diamond->AddComponent<Obstacle>());
    EXPECT_EQ(Started(), Names{"diamond"});
    for (const char* expected : {"hit", "hit", "life_lost"}) {
        SCOPED_TRACE(expected);
        Character::onCollisionWithObstacle.Raise();
        Frames(1);
        EXPECT_EQ(Started(), Names{expected});
    }
    Character::onCollisionWithObstacle.Raise();     // no life left to lose: nothing sounds
    EXPECT_EQ(Started(), Names{});

    ASSERT_TRUE(RunUntilShown("YouLose"));
    for (int i = 0; i < 75; ++i) mDriver.RunFrame(FRAME);   // the continue countdown passes a whole second
    EXPECT_EQ(Started(), Names{"countdown"});

    // The result: the score ticks while it counts up, and each star earned chimes as it shows.
    View::HideObject(mScreens.YouLose->GetGameObject());
    mScreens.YouWin->SetInfo("Song", 500, 2, 0, nullptr);
    EXPECT_TRUE(SoundEffects::IsLooping());
    View::ShowObject(mScreens.YouWin->GetGameObject());
    for (int i = 0; i < 60 * 3; ++i) mDriver.RunFrame(FRAME);
    EXPECT_FALSE(SoundEffects::IsLooping());         // silent with the count's end
    EXPECT_EQ(Started(), (Names{"score_count", "star", "star"}));
}

TEST(SoundEffects, NoneIsLouderThanTheMusic)
{
    const AudioClipPtr song = Mp3Decoder::DecodeFile(RESOURCES + "Audios/sunny_side_up.mp3");
    ASSERT_TRUE(song);
    const std::vector<int16_t>& pcm = song->GetInterleaved();
    double sum = 0.0;
    for (int16_t v : pcm) sum += std::pow(v / 32768.0, 2);
    const double musicRms = std::sqrt(sum / static_cast<double>(pcm.size()));
    for (int i = 0; i < SoundEffects::SOUND_COUNT; ++i) {
        const char* name = SoundEffects::NameOf(static_cast<SoundEffects::SOUND>(i));
        SCOPED_TRACE(name);
        const AudioClipPtr clip = Mp3Decoder::DecodeFile(RESOURCES + SoundEffects::FOLDER + "/" + name + ".mp3");
        ASSERT_TRUE(clip);
        EXPECT_GT(clip->GetLength(), 0.05f);
        EXPECT_LT(clip->GetLength(), 1.0f);          // short sounds
        // Its loudest moment at full effects volume stays under the song's average level.
        EXPECT_LT(LoudestRms(*clip), musicRms);
    }
}
