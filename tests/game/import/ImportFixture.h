// ImportFixture — the real main-scene screens at the main menu, with a music folder of the test's own offered
// as the file browser's only storage root, the storage permission played by the stand-in, and helpers that
// open the browser and put songs in the music folder.
#pragma once
#include <filesystem>
#include <string>
#include <vector>
#include "common/TempDir.h"
#include "engine/ui/RectTransform.h"
#include "game/config/Init.h"
#include "game/content/BeatDetector.h"
#include "game/import/FileBrowserControl.h"
#include "game/import/FileBrowserItem.h"
#include "game/import/FileListing.h"
#include "game/import/ImportPrompts.h"
#include "game/import/SongImport.h"
#include "game/screens/MainMenu.h"
#include "game/screens/ScreensTestSupport.h"
#include "platform/storage/RuntimePermissions.h"

class ImportFixture : public MainScreensFixture {
protected:
    using BSTATE = FileBrowserControl::STATE;

    void SetUp() override
    {
        MainScreensFixture::SetUp();
        RuntimePermissions::Reset();
        RuntimePermissions::Set(RuntimePermissions::STATUS::GRANTED);
        mProfile->SetFirstLaunch(false);
        ASSERT_TRUE(RunUntilShown("MainMenu"));
        Config::Remote.General.UseAutoSearch = false;        // start-up has applied the tuning: this sticks
        mBrowser = mScreens.FileBrowser;
        mBrowser->Roots = {mMusic.Path()};
        mEventToken = GameEventBus::AddListener([this](const GameEvent& event) { mEvents.emplace_back(event.key.Name()); });
    }
    void TearDown() override
    {
        RuntimePermissions::Reset();
        MainScreensFixture::TearDown();
    }

    // A file of `bytes` bytes in the music folder (sparse: it takes no room), its full path.
    std::string Song(const std::string& relative, uintmax_t bytes = FileListing::MIN_FILE_BYTES + 1)
    {
        const std::filesystem::path path = std::filesystem::path(mMusic.Path()) / relative;
        std::filesystem::create_directories(path.parent_path());
        { std::FILE* file = std::fopen(path.c_str(), "wb"); if (file) std::fclose(file); }
        std::filesystem::resize_file(path, bytes);
        return path.string();
    }
    // A real song (12 s of plucks) in the music folder, behind an ID3 tag of padding that takes it past the
    // size the browser offers, as a tag with cover art would.
    std::string RealSong(const std::string& relative)
    {
        const std::filesystem::path path = std::filesystem::path(mMusic.Path()) / relative;
        std::filesystem::create_directories(path.parent_path());
        const std::optional<std::vector<uint8_t>> audio =
            Files::ReadBytes(std::string(TUMBLEROO_SOURCE_DIR) + "/tests/game/import/data/plucks_12s.mp3");
        constexpr uint32_t PADDING = 500000;
        std::vector<uint8_t> bytes = {'I', 'D', '3', 3, 0, 0, (PADDING >> 21) & 0x7f, (PADDING >> 14) & 0x7f,
                                      (PADDING >> 7) & 0x7f, PADDING & 0x7f};    // the size in 7-bit bytes
        bytes.resize(bytes.size() + PADDING, 0);
        if (audio) bytes.insert(bytes.end(), audio->begin(), audio->end());
        Files::WriteBytes(path.string(), bytes);
        return path.string();
    }

    // The import entry pressed, the browser shown and a frame for it to check the permission.
    void OpenBrowser()
    {
        ASSERT_TRUE(Press("MainMenu/ImportSong"));        // its release sends the event; the graph shows the view
        Frames(2);
    }
    bool RunUntilSearched(int frames = 2000)
    {
        for (int i = 0; i < frames && mBrowser->IsSearching(); ++i) Frames(1);
        Frames(2);
        return !mBrowser->IsSearching();
    }
    std::vector<std::string> RowTitles() const
    {
        std::vector<std::string> titles;
        for (FileBrowserItem* row : mBrowser->GetRows()) titles.push_back(row->GetTitle());
        return titles;
    }
    bool Active(GameObject* object) const { return object && object->IsActiveInHierarchy(); }
    size_t CountEvents(std::string_view name) const { return std::count(mEvents.begin(), mEvents.end(), name); }

    TempDir mMusic;
    FileBrowserControl* mBrowser = nullptr;
    std::vector<std::string> mEvents;
    int mEventToken = 0;
};
