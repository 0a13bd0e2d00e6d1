/*
 * Checks how player settings are stored, applied, announced and repaired when read back. Values go
 * through Set to the store, the mixer and the onChanged subscribers, while the window's size and
 * place are saved and loaded separately. Store, data folder, mixer and subscriber list are global,
 * so the fixture points the store at a temporary folder and puts the folder and volumes back
 * afterwards.
 */
#include "game/data/PlayerSettings.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include "common/TempDir.h"
#include "engine/Paths.h"
#include "engine/SettingsStore.h"
#include "engine/audio/AudioMixer.h"

namespace {

// The default settings store in a folder of the test's own, closed and opened again where a test says.
class PlayerSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Closed first, so that the next use opens a store in the new folder instead of keeping
        // one that is already open.
        SettingsStore::CloseDefault();
        Paths::SetPersistentDataFolder(mData.Path());
    }
    void TearDown() override
    {
        // TearDown runs before mData is destroyed, so the store is closed while its folder still
        // exists.
        SettingsStore::CloseDefault();
        Paths::SetPersistentDataFolder("");
        AudioMixer::Main().SetGroupVolume(AudioMixer::GROUP::MUSIC, 1.0f);
        AudioMixer::Main().SetGroupVolume(AudioMixer::GROUP::EFFECTS, 1.0f);
    }
    static SettingsStore& Store() { return SettingsStore::Default(); }
    TempDir mData;
};

} // namespace

TEST_F(PlayerSettingsTest, WhatIsSetIsAppliedAndComesBackFromTheReopenedStore)
{
    PlayerSettings::Values v;
    EXPECT_EQ(PlayerSettings::Load(), v);            // a first start: the defaults
    v.musicVolume = 0.3f;
    v.effectsVolume = 0.55f;
    v.audioOffsetMs = -40;
    v.fullscreen = true;
    v.vsync = false;
    int heard = 0;
    // The handler refers to locals of this test, while onChanged outlives it; hence the
    // Unsubscribe right after the one Set.
    const int token = PlayerSettings::onChanged.Subscribe([&](const PlayerSettings::Values& got) {
        ++heard;
        EXPECT_EQ(got, v);
    });
    PlayerSettings::Set(v);
    PlayerSettings::onChanged.Unsubscribe(token);
    EXPECT_EQ(heard, 1);
    EXPECT_FLOAT_EQ(AudioMixer::Main().GetGroupVolume(AudioMixer::GROUP::MUSIC), 0.3f);
    EXPECT_FLOAT_EQ(AudioMixer::Main().GetGroupVolume(AudioMixer::GROUP::EFFECTS), 0.55f);
    // The two flags say that a size and a place are known. They are needed because a negative x is
    // a valid place and cannot stand for "none".
    PlayerSettings::SaveWindow({true, true, 600, 1000, -1200, 40});   // a monitor left of the main one

    // Makes the next Load open the store again, so the values have to come from the file.
    SettingsStore::CloseDefault();
    EXPECT_EQ(PlayerSettings::Load(), v);
    EXPECT_EQ(PlayerSettings::LoadWindow(), (PlayerSettings::Window{true, true, 600, 1000, -1200, 40}));
}

TEST_F(PlayerSettingsTest, DamagedOrMissingValuesReadAsTheNearestAllowedOrTheDefault)
{
    struct Case { const char* name; float music, effects; int offset; PlayerSettings::Values expected; };
    // Volumes are held to 0 to 1 and the offset to -300 to 300. The last two expected fields are
    // the defaults, as neither key is written here.
    const Case CASES[] = {
        {"above the range", 4.0f, 2.0f, 5000, {1.0f, 1.0f, 300, false, true}},
        {"below the range", -1.0f, -0.5f, -5000, {0.0f, 0.0f, -300, false, true}},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        Store().SetFloat(PlayerSettings::MUSIC_VOLUME, c.music);
        Store().SetFloat(PlayerSettings::EFFECTS_VOLUME, c.effects);
        Store().SetInt(PlayerSettings::AUDIO_OFFSET_MS, c.offset);
        EXPECT_EQ(PlayerSettings::Load(), c.expected);
    }
    PlayerSettings::Values outOfRange;
    outOfRange.musicVolume = std::numeric_limits<float>::quiet_NaN();
    outOfRange.effectsVolume = std::numeric_limits<float>::infinity();
    // NaN is unequal even to itself, so this comparison could not pass if one were left in.
    EXPECT_EQ(PlayerSettings::Clamped(outOfRange), PlayerSettings::Values{});   // no number: the defaults

    // A zero size or a false flag means that the key is not written. Size and place are judged
    // apart: an x without its y drops the place but keeps the size.
    struct WindowCase { const char* name; int w, h; bool x, y; PlayerSettings::Window expected; };
    const WindowCase WINDOWS[] = {
        {"nothing stored", 0, 0, false, false, {}},
        {"a size too small to use", 100, 200, false, false, {}},
        {"a place without its y", 540, 960, true, false, {true, false, 540, 960, 0, 0}},
        {"size and place", 540, 960, true, true, {true, true, 540, 960, 7, 9}},
    };
    for (const WindowCase& c : WINDOWS) {
        SCOPED_TRACE(c.name);
        // Without this, keys of the previous case would still be there for one that writes none.
        Store().DeleteAll();
        if (c.w) Store().SetInt(PlayerSettings::WINDOW_W, c.w);
        if (c.h) Store().SetInt(PlayerSettings::WINDOW_H, c.h);
        if (c.x) Store().SetInt(PlayerSettings::WINDOW_X, 7);
        if (c.y) Store().SetInt(PlayerSettings::WINDOW_Y, 9);
        EXPECT_EQ(PlayerSettings::LoadWindow(), c.expected);
    }
    Store().DeleteAll();
    PlayerSettings::SaveWindow({true, false, 120, 120, 0, 0});        // smaller than the window allows
    // The store was just emptied, so a missing key shows that SaveWindow wrote no width, although
    // the size flag was set.
    EXPECT_FALSE(Store().HasKey(PlayerSettings::WINDOW_W));
}
