// DataFixture — the catalogue, the ball shop and a loaded profile for the screens' tests: a one-song catalogue,
// a ball list written to a fresh assets folder, and the profile on an in-memory settings store, all on `scene`.
#pragma once
#include <string>
#include <gtest/gtest.h>
#include "common/TempDir.h"
#include "engine/Files.h"
#include "engine/Paths.h"
#include "engine/Scene.h"
#include "engine/SettingsStore.h"
#include "game/data/ProfileMgr.h"
#include "game/data/ShopMgr.h"
#include "game/data/SongMgr.h"

struct DataFixture {
    // `balls` is the "Balls" array of the ball list; each ball's picture is "ball_<ID>".
    void Make(Scene& scene, const std::string& balls)
    {
        Paths::SetAssetsFolder(assets.Path());
        ASSERT_TRUE(Files::WriteText(assets.File("BallShop.json"), "{\"Balls\":" + balls + "}"));
        ASSERT_TRUE(store.Open(":memory:"));
        GameObject* data = scene.CreateGameObject("Data");
        songs = data->AddComponent<SongMgr>();
        shop = data->AddComponent<ShopMgr>();
        profile = data->AddComponent<ProfileMgr>();
        ASSERT_TRUE(songs->LoadSong(R"({"List":[{"ID":"song","Name":"Song","Path":"song"}]})"));
        profile->SongMgr = songs;
        profile->ShopMgr = shop;
        profile->SetSettingsStore(&store);
        profile->Init();
        for (const BallShopInfoPtr& ball : *shop->GetBalls()) shop->BallSprites.push_back("ball_" + ball->ID);
    }
    ~DataFixture() { Paths::SetAssetsFolder(""); }

    TempDir assets;
    SettingsStore store;
    SongMgr* songs = nullptr;
    ShopMgr* shop = nullptr;
    ProfileMgr* profile = nullptr;
};
