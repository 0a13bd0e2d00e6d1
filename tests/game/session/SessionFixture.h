// SessionFixture — the real main-scene world with its session controller, a catalogue and a profile, and a
// packaged assets folder holding song files made with the content code: an MP3 and an encrypted MIDI chart per
// song. The session's seams are recording stand-ins; loads go through the real asset loader.
#pragma once
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>
#include <gtest/gtest.h>
#include "common/TempDir.h"
#include "common/WorldFixture.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/SettingsStore.h"
#include "engine/web/Web.h"
#include "game/content/CryptoHelper.h"
#include "game/content/MidiBuilder.h"
#include "game/core/GameEvents.h"
#include "game/data/ProfileMgr.h"
#include "game/data/ShopMgr.h"
#include "game/data/SongMgr.h"
#include "game/session/GameMgr.h"
#include "game/session/SessionSeams.h"

class SessionFixture : public WorldFixture {
protected:
    using STATE = GameMgr::STATE;

    // Catalogue positions of the songs SetUp writes.
    static constexpr int SONG = 0;            // audio and a chart
    static constexpr int NO_AUDIO = 1;        // a chart, no audio
    static constexpr int NO_CHART = 2;        // audio, no chart
    static constexpr int EMPTY_CHART = 3;     // audio and a chart without a note of its difficulty

    static constexpr int TICKS_PER_SECOND = 960;   // 480 ticks a quarter at 120 beats a minute

    void SetUp() override
    {
        WorldFixture::SetUp();
        Log::SetMinimumStderrSeverity(LogSeverity::WARNING);   // every run logs its loads
        mDriver.AddServiceHook(Web::Poll);
        Paths::SetAssetsFolder(mAssets.Path());
        Paths::SetPersistentDataFolder(mData.Path());
        std::filesystem::create_directories(mAssets.File("Audios"));
        // Every ball already won, so a win leads to the result; a test that wants the progress gift locks one.
        ASSERT_TRUE(Files::WriteText(mAssets.File("BallShop.json"), R"({"Balls":[{"ID":"normal","Style":0,"Locked":false},{"ID":"red","Style":1,"Locked":false}]})"));
        WriteAudio("song");
        WriteAudio("nochart");
        WriteAudio("empty");
        WriteChart("song", DefaultTimes());
        WriteChart("noaudio", DefaultTimes());
        WriteChart("empty", {}, {72, 73});        // Easy keys only: nothing for SuperEasy

        GameObject* data = mScene->CreateGameObject("Data");
        mSongs = data->AddComponent<SongMgr>();
        mShop = data->AddComponent<ShopMgr>();
        mProfile = data->AddComponent<ProfileMgr>();
        ASSERT_TRUE(mSongs->LoadSong(R"({"List":[
            {"ID":"song","Name":"Song","Path":"song"},
            {"ID":"noaudio","Name":"No audio","Path":"noaudio"},
            {"ID":"nochart","Name":"No chart","Path":"nochart"},
            {"ID":"empty","Name":"Empty","Path":"empty"}]})"));
        ASSERT_TRUE(mStore.Open(mData.File("settings.db")));
        mProfile->SongMgr = mSongs;
        mProfile->ShopMgr = mShop;
        mProfile->SetSettingsStore(&mStore);
        mProfile->Init();
        mShop->BallSprites = {"ball_normal", "ball_red"};

        mGame = GameMgr::Instance();
        ASSERT_NE(mGame, nullptr);
        mGame->SongMgr = mSongs;
        mGame->ShopMgr = mShop;
        mGame->ProfileMgr = mProfile;
        mGame->SetViews(&mViews);
        UseTestAds(*mGame, mAds);
        // The ads clock is the test's; every interstitial occasion is allowed unless a test sets the pacing.
        mGame->NowSeconds = [this] { return mNow; };
        mGame->StartAdsPacing();                   // the session started before it had a profile and this clock
        Config::Remote.Ads.DelayBeforeFirstFS = 0.0f;
        mGame->SetChallenges(&mChallenges);
        mGame->SetTracking(&mTracking);
        // The event listener of the screens, as far as these tests need it.
        mViews.onEvent = [this](GameEventKey key) {
            if (key == GameEvents::SELECT_SONG) mGame->Init();
        };
    }

    void TearDown() override
    {
        if (mGame) {
            mGame->SetViews(nullptr);
            mGame->SetAdOrchestrator(nullptr);
            mGame->SetChallenges(nullptr);
            mGame->SetTracking(nullptr);
        }
        WorldFixture::TearDown();
        Log::SetMinimumStderrSeverity(LogSeverity::INFO);
        Paths::SetAssetsFolder("");
        Paths::SetPersistentDataFolder("");
    }

    // [SECTION] Song files

    // Forty notes, 0.75 s apart from 1 s on, every fifth pair closer: lanes change on most notes.
    static std::vector<float> DefaultTimes()
    {
        std::vector<float> times;
        float t = 1.0f;
        for (int i = 0; i < 40; ++i) {
            times.push_back(t);
            t += (i % 5 == 4) ? 0.375f : 0.75f;
        }
        return times;
    }

    void WriteAudio(const std::string& path)
    {
        const std::string source = std::string(TUMBLEROO_SOURCE_DIR) + "/tests/engine/audio/data/click_44k_stereo.mp3";
        std::filesystem::copy_file(source, mAssets.File("Audios/" + path + ".mp3"),
                                   std::filesystem::copy_options::overwrite_existing);
    }

    // A content file as the game ships them: a MIDI chart (keys cycling through `keys`), encrypted.
    void WriteChart(const std::string& path, const std::vector<float>& times, const std::vector<uint8_t>& keys = {60, 62, 64})
    {
        Bytes events;
        uint32_t now = 0;
        for (size_t i = 0; i < times.size(); ++i) {
            const uint32_t on = static_cast<uint32_t>(times[i] * TICKS_PER_SECOND + 0.5f);
            const uint8_t key = keys[i % keys.size()];
            const Bytes pair = Join({NoteOn(on - now, key), NoteOff(60, key)});
            events.insert(events.end(), pair.begin(), pair.end());
            now = on + 60;
        }
        if (times.empty()) {
            for (uint8_t key : keys) {
                const Bytes pair = Join({NoteOn(480, key), NoteOff(60, key)});
                events.insert(events.end(), pair.begin(), pair.end());
            }
        }
        const Bytes end = EndOfTrack();
        events.insert(events.end(), end.begin(), end.end());
        const Bytes midi = MidiFile({Join({Tempo(0, 500000), EndOfTrack()}), events});
        const std::vector<uint8_t> bytes = CryptoHelper::EnCryptContentFile(midi);
        ASSERT_TRUE(Files::WriteBytes(mAssets.File("Audios/" + path + ".bin"), bytes));
    }

    // [SECTION] Driving the session

    void Select(int songIndex)
    {
        mGame->SetSongIndex(songIndex);
        mGame->Init();
    }

    // Frames until the session is in `state`; loads run on worker threads, so the bound is real time too.
    bool RunUntilState(STATE state, int frameLimit = 20000, double seconds = 20.0)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        for (int i = 0; i < frameLimit && mGame->GetState() != state; ++i) {
            if (std::chrono::steady_clock::now() > end) break;
            mDriver.RunFrame(FRAME);
            if (mGame->GetState() == STATE::INGAME_LOAD_DATA) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return mGame->GetState() == state;
    }

    // Frames until every web request has been answered and its routine has run.
    void SettleLoads(double seconds = 20.0)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (Web::GetPendingCount() > 0 && std::chrono::steady_clock::now() < end) {
            mDriver.RunFrame(FRAME);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        Frames(3);
    }

    // Selects the song and plays until the runner runs (the scripted pointer holds by default).
    void StartPlaying(int songIndex = SONG)
    {
        mInput.SetDriver([](const InputFrame&) { return ScriptedInput::Step{true, {540.0f, 600.0f}, false}; });
        Select(songIndex);
        ASSERT_TRUE(RunUntilState(STATE::INGAME_PLAYING));
    }

    SongInfo& Song(int index) { return *mSongs->GetSong(index); }

    double mNow = 1000.0;                     // seconds on the session's ads clock
    TempDir mAssets;
    TempDir mData;
    SettingsStore mStore;
    SongMgr* mSongs = nullptr;
    ShopMgr* mShop = nullptr;
    ProfileMgr* mProfile = nullptr;
    GameMgr* mGame = nullptr;
    RecordingViews mViews;
    TestAds mAds;
    TestChallenges mChallenges;
    RecordingTracking mTracking;
};
