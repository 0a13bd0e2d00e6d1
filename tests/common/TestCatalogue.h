// TestCatalogue — small song and ball catalogues for the catalogue, profile and start-up tests, and a packaged
// assets folder that holds them for the length of a test.
#pragma once
#include <string>
#include <gtest/gtest.h>
#include "common/TempDir.h"
#include "engine/Files.h"
#include "engine/Paths.h"

namespace TestCatalogue {

// Three songs: an unlocked one, a video-unlock one tagged new, a diamond one.
inline const char* SONGS = R"({"List":[
  {"ID":"a","Name":"Alpha","Path":"alpha","Locked":false,"Tag":"hidden","Category":"all"},
  {"ID":"b","Name":"Bravo","Path":"bravo","Locked":true,"Diamond":0,"Tag":"new","Category":"all"},
  {"ID":"c","Name":"Charlie","Path":"charlie","Locked":true,"Diamond":50,"Category":"all"}
]})";

inline const char* BALLS = R"({"Balls":[
  {"ID":"normal","Style":0,"Locked":false},
  {"ID":"red","Style":1,"Locked":true},
  {"ID":"blue","Style":1,"Locked":true}
]})";

// Points the packaged assets folder at a fresh folder holding Songs.json and BallShop.json (either may be left
// out with nullptr) and puts the old folder back afterwards.
class AssetsFolder {
public:
    explicit AssetsFolder(const char* songs = SONGS, const char* balls = BALLS) : mOld(Paths::AssetsFolder())
    {
        if (songs) Write("Songs.json", songs);
        if (balls) Write("BallShop.json", balls);
        Paths::SetAssetsFolder(mDir.Path());
    }
    ~AssetsFolder() { Paths::SetAssetsFolder(mOld); }
    AssetsFolder(const AssetsFolder&) = delete;
    AssetsFolder& operator=(const AssetsFolder&) = delete;

    void Write(const std::string& name, const std::string& text) { ASSERT_TRUE(Files::WriteText(mDir.File(name), text)); }
    std::string Path() const { return mDir.Path(); }

private:
    TempDir mDir;
    std::string mOld;
};

} // namespace TestCatalogue
