// ScreensFixture — a headless canvas with the real HUD, result screens and popups built by their builders, a
// session controller whose seams record what the screens report, and the game events the screens send.
#pragma once
#include <string>
#include <string_view>
#include <vector>
#include "common/UiFixture.h"
#include "engine/Engine.h"
#include "game/config/Config.h"
#include "game/screens/Ingame.h"
#include "game/screens/PopupGiveUp.h"
#include "game/screens/PopupTutorial.h"
#include "game/screens/YouLose.h"
#include "game/screens/YouWin.h"
#include "game/session/GameMgr.h"
#include "game/session/SessionSeams.h"

class ScreensFixture : public UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        Config::Remote = RemoteConfigData{};
        mGame = mScene->CreateGameObject("GameMgr")->AddComponent<GameMgr>();
        UseTestAds(*mGame, mAds);
        mGame->SetTracking(&mTracking);
        mGame->SetChallenges(&mChallenges);
        mListener = GameEventBus::AddListener([this](const GameEvent& event) { mEvents.emplace_back(event.key.Name()); });
    }
    void TearDown() override
    {
        Config::Remote = RemoteConfigData{};
        Time::SetTimeScale(1.0f);
        UiFixture::TearDown();
    }

    // The views and the popup layer above them, as the main scene puts them.
    void BuildScreens()
    {
        mHud = Ingame::Build(Root());
        mLose = YouLose::Build(Root());
        mWin = YouWin::Build(Root());
        RectTransform* layer = Canvas::CreateNode("Popups", Root());
        layer->Stretch();
        mPopups = layer->GetGameObject().AddComponent<PopupDatabase>();
        PopupGiveUp::Register(*mPopups);
        PopupTutorial::Register(*mPopups);
    }
    void Show(Component& view) { View::ShowObject(view.GetGameObject()); Frames(1); }
    void Hide(Component& view) { View::HideObject(view.GetGameObject()); Frames(20); }

    // The active node of that name under `root` (depth first), or null.
    static GameObject* FindIn(GameObject& root, std::string_view name)
    {
        for (Transform* child : root.GetTransform().GetChildren()) {
            GameObject& object = child->GetGameObject();
            if (object.GetName() == name) return &object;
            if (GameObject* found = FindIn(object, name)) return found;
        }
        return nullptr;
    }
    static bool IsShown(GameObject* object) { return object && object->IsActiveInHierarchy(); }
    // Presses the button of that name under `root`, as a click would.
    static bool Press(GameObject& root, std::string_view name)
    {
        GameObject* object = FindIn(root, name);
        Button* button = object ? object->GetComponent<Button>() : nullptr;
        if (!button || !object->IsActiveInHierarchy()) return false;
        button->Click();
        return true;
    }
    GameObject& PopupRoot(std::string_view name)
    {
        for (Popup* popup : mPopups->GetShown())
            if (popup->GetName() == name) return popup->GetGameObject();
        ADD_FAILURE() << "no popup " << name;
        return mPopups->GetGameObject();
    }
    // One frame with the device back key pressed.
    void BackKey()
    {
        mInput.Push({false, glm::vec2(0.0f), true});
        Frames(1);
    }
    size_t CountEvents(std::string_view name) const
    {
        size_t count = 0;
        for (const std::string& event : mEvents) count += event == name ? 1 : 0;
        return count;
    }

    GameMgr* mGame = nullptr;
    TestAds mAds;
    RecordingTracking mTracking;
    TestChallenges mChallenges;
    std::vector<std::string> mEvents;
    int mListener = 0;
    Ingame* mHud = nullptr;
    YouLose* mLose = nullptr;
    YouWin* mWin = nullptr;
    PopupDatabase* mPopups = nullptr;
};
