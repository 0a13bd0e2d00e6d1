// MenuFixture — the real main menu built headless on a UI canvas, with a small catalogue, a profile in memory
// and the session controller on recording seams; the menu's list is built as the start-up builds it.
#pragma once
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "common/TempDir.h"
#include "common/UiFixture.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/web/Web.h"
#include "engine/SettingsStore.h"
#include "game/data/ProfileMgr.h"
#include "game/data/ShopMgr.h"
#include "game/data/SongMgr.h"
#include "game/screens/MainMenu.h"
#include "game/screens/SelectSong.h"
#include "game/session/GameMgr.h"
#include "game/session/SessionSeams.h"

class MenuFixture : public UiFixture {
protected:
    // The session's views as far as the menu is concerned: recorded, and the unlock forwarded to the menu.
    struct MenuViews : RecordingViews {
        MainMenu* menu = nullptr;
        void MainMenuUnLockSong(int index, std::string_view location) override
        {
            if (menu) menu->UnLockSong(index, location);
        }
    };
    // A video always there; the song-unlock videos the session asks for are kept by song and location.
    struct MenuAds : TestAds {
        MenuAds() { videoAvailable = true; }
        std::vector<std::string> unlockVideos;     // "<song id>@<location>"
        void ShowRewardVideo(RewardType type, Callback onWatched, Callback onFailed) override
        {
            const GameMgr& game = *GameMgr::Instance();
            if (type == RewardType::UnlockSong && game.GetCurrentRewardSongInfo())
                unlockVideos.push_back(game.GetCurrentRewardSongInfo()->ID + "@" + game.GetSongLocation());
            TestAds::ShowRewardVideo(type, std::move(onWatched), std::move(onFailed));
        }
    };
    struct MenuTracking : RecordingTracking {
        void Track1st(std::string_view step) override { events.push_back("1st:" + std::string(step)); }
    };

    // Positions in the list: the imported song comes first, as the profile keeps it.
    static constexpr int MINE = 0, FREE = 1, PRICED = 2, VIDEO = 3, NEW = 4;

    void SetUp() override
    {
        UiFixture::SetUp();
        Log::SetMinimumStderrSeverity(LogSeverity::WARNING);
        SelectSong::ResetSongLoading();
        // Previews load through the real asset loader: two songs have audio, the others none.
        mDriver.AddServiceHook(Web::Poll);
        Paths::SetAssetsFolder(mAssets.Path());
        std::filesystem::create_directories(mAssets.File("Audios"));
        const std::string clip = std::string(TUMBLEROO_SOURCE_DIR) + "/tests/engine/audio/data/click_44k_stereo.mp3";
        for (const char* song : {"free", "new"})
            std::filesystem::copy_file(clip, mAssets.File(std::string("Audios/") + song + ".mp3"));
        ASSERT_TRUE(Files::WriteText(mAssets.File("BallShop.json"), R"({"Balls":[{"ID":"normal","Style":0,"Locked":false}]})"));
        ASSERT_TRUE(mStore.Open(":memory:"));
        GameObject* data = mScene->CreateGameObject("Data");
        mSongs = data->AddComponent<SongMgr>();
        mShop = data->AddComponent<ShopMgr>();
        mProfile = data->AddComponent<ProfileMgr>();
        ASSERT_TRUE(mSongs->LoadSong(R"({"List":[
            {"ID":"free","Name":"Meadow Jig","Path":"free","Star":2},
            {"ID":"priced","Name":"Pixel Rush","Path":"priced","Locked":true,"Diamond":150},
            {"ID":"video","Name":"Night Drive","Path":"video","Locked":true},
            {"ID":"new","Name":"Sunny Steps","Path":"new","Tag":"New"}]})"));
        mProfile->SongMgr = mSongs;
        mProfile->ShopMgr = mShop;
        mProfile->SetSettingsStore(&mStore);
        mProfile->Init();
        auto mine = std::make_shared<SongInfo>();
        mine->ID = "mine";
        mine->Name = "My Tune";
        mine->Path = "file:///music/my_tune";
        mine->Category = "all,my songs";
        mProfile->AddSong(mine);

        mGame = GameMgr::Instance();
        mGame->SongMgr = mSongs;
        mGame->ProfileMgr = mProfile;
        mGame->ShopMgr = mShop;
        mGame->SetViews(&mViews);
        UseTestAds(*mGame, mAds);
        mGame->SetTracking(&mTracking);

        mMenu = MainMenu::Build(Root());
        mMenu->NowSeconds = [this] { return mNow; };
        mViews.menu = mMenu;
        mMenu->CreateSongList(mSongs->GetSongs());
    }

    void TearDown() override
    {
        mGame->SetViews(nullptr);
        mGame->SetAdOrchestrator(nullptr);
        mGame->SetTracking(nullptr);
        UiFixture::TearDown();
        Log::SetMinimumStderrSeverity(LogSeverity::INFO);
        SelectSong::ResetSongLoading();
        Paths::SetAssetsFolder("");
    }

    // Frames until no preview is loading (the loader answers from its worker), at most about five seconds.
    void WaitForPreview()
    {
        for (int i = 0; i < 500 && SelectSong::IsSongLoading(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            Frames(1);
        }
        ASSERT_FALSE(SelectSong::IsSongLoading());
    }

    // Shows the menu as the screen graph does, and lets it start.
    void ShowMenu(bool firstLaunch = false)
    {
        mProfile->SetFirstLaunch(firstLaunch);
        mMenu->GetGameObject().SetActive(true);
        Frames(1);
        WaitForPreview();
    }

    // A node of the menu by name, searched depth first.
    static GameObject* FindIn(Transform& root, std::string_view name)
    {
        for (Transform* child : root.GetChildren()) {
            if (child->GetGameObject().GetName() == name) return &child->GetGameObject();
            if (GameObject* found = FindIn(*child, name)) return found;
        }
        return nullptr;
    }
    GameObject* Find(std::string_view name) { return FindIn(mMenu->GetTransform(), name); }
    void Press(std::string_view name)
    {
        GameObject* object = Find(name);
        ASSERT_NE(object, nullptr) << name;
        object->GetComponent<Button>()->Click();
    }
    void PressIn(SelectSong& cell, std::string_view name)
    {
        GameObject* object = FindIn(cell.GetTransform(), name);
        ASSERT_NE(object, nullptr) << name;
        object->GetComponent<Button>()->Click();
    }
    SelectSong& Cell(int index) { return *mMenu->GetCell(index); }

    TempDir mAssets;
    SettingsStore mStore;
    SongMgr* mSongs = nullptr;
    ShopMgr* mShop = nullptr;
    ProfileMgr* mProfile = nullptr;
    GameMgr* mGame = nullptr;
    MenuViews mViews;
    MenuAds mAds;
    MenuTracking mTracking;
    MainMenu* mMenu = nullptr;
    int64_t mNow = 1'800'000'000;
};
