// ScreensTestSupport — MainScreensFixture: the real main-scene screens over the session fixture's world: the
// canvas, the graph from resources/ScreenGraph.json, the views and popups, ScreenViews as the session's views, and
// the UI event system, with presses on named buttons made through the engine's input. (ScreensFixture, apart, is
// the HUD and result screens alone on a bare canvas.)
#pragma once
#include <string>
#include <vector>
#include "common/UiFixture.h"
#include "engine/Files.h"
#include "engine/ui/View.h"
#include "game/screens/MainScreens.h"
#include "game/screens/SelectSong.h"
#include "game/screens/ScreenViews.h"
#include "game/session/SessionFixture.h"

inline std::string PackagedGraph()
{
    return Files::ReadText(std::string(TUMBLEROO_SOURCE_DIR) + "/resources/ScreenGraph.json").value_or("");
}

class MainScreensFixture : public SessionFixture {
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        // Init reads the packaged list: the same songs the fixture's catalogue holds.
        ASSERT_TRUE(Files::WriteText(mAssets.File("Songs.json"), R"({"List":[
            {"ID":"song","Name":"Song","Path":"song"},
            {"ID":"noaudio","Name":"No audio","Path":"noaudio"},
            {"ID":"nochart","Name":"No chart","Path":"nochart"},
            {"ID":"empty","Name":"Empty","Path":"empty"}]})"));
        Tweens::Clear();
        EventSystem::Reset();
        EventSystem::Install(mDriver);
        mViews.onEvent = nullptr;
        std::string why;
        std::optional<MainScreens> screens = MainScreens::Build(*mScene, PackagedGraph(), mSongs, mProfile, mShop, &why);
        ASSERT_TRUE(screens) << why;
        mScreens = *screens;
        mScreenViews = std::make_unique<ScreenViews>(mScreens);
        mGame->SetViews(mScreenViews.get());
        mScreens.Init->Delay = 0.5f;
        mScreens.Init->FetchTimeOut = 0.0f;        // no cloud SDK in tests: the built-in values at once
    }
    void TearDown() override
    {
        if (mGame) mGame->SetViews(nullptr);
        SelectSong::ResetSongLoading();         // one test's preview still loading must not hold the next's cells
        EventSystem::Reset();
        GameEventBus::Clear();
        SessionFixture::TearDown();
    }

    bool Shown(const char* view) const
    {
        GameObject* object = mScreens.Graph->FindView(view);
        return object && View::IsObjectShown(*object);
    }
    std::vector<std::string> ShownViews() const
    {
        std::vector<std::string> shown;
        for (const std::string& name : MainScreens::ViewNames())
            if (Shown(name.c_str())) shown.push_back(name);
        return shown;
    }
    // "View/Node" or "View/Cell/Node": the active node of that path under the canvas.
    GameObject* FindNode(const std::string& path) const
    {
        Transform* at = &mScreens.MainCanvas->GetTransform();
        size_t start = 0;
        while (at && start <= path.size()) {
            const size_t slash = path.find('/', start);
            const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            // A popup's instance is "Popup <name>" under the popup database's node.
            Transform* found = start == 0 ? FindDeep(*at, "Popup " + part) : nullptr;
            if (!found) found = FindDeep(*at, part);
            at = found;
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        return at ? &at->GetGameObject() : nullptr;
    }
    static Transform* FindDeep(Transform& from, const std::string& name)
    {
        for (Transform* child : from.GetChildren()) {
            if (!child->GetGameObject().IsActiveInHierarchy()) continue;
            if (child->GetGameObject().GetName() == name) return child;
            if (Transform* found = FindDeep(*child, name)) return found;
        }
        return nullptr;
    }
    // A press and release on the node's centre, through the engine's input and the UI event system.
    bool Press(const std::string& path)
    {
        GameObject* node = FindNode(path);
        if (!node) return false;
        Canvas::LayoutAll();
        const glm::vec2 centre = node->GetComponent<RectTransform>()->GetCanvasBounds().Center();
        const glm::vec2 pixels = centre * mScreens.MainCanvas->GetScaleFactor();
        mInput.SetDriver(nullptr);
        mInput.Release(1);                      // a pointer still held (a bot's) would make no fresh press
        mInput.Hold(pixels, 1);
        mDriver.RunFrames(2, FRAME);
        mInput.Release(1);
        mDriver.RunFrames(1, FRAME);
        return true;
    }
    bool RunUntilShown(const char* view, int frames = 600)
    {
        for (int i = 0; i < frames && !Shown(view); ++i) mDriver.RunFrame(FRAME);
        return Shown(view);
    }

    MainScreens mScreens;
    std::unique_ptr<ScreenViews> mScreenViews;
};
