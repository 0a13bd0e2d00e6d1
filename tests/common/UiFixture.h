// UiFixture — a clean engine with one 1080 x 1920 canvas, the UI event system and the tweens installed, and a
// scripted pointer given in canvas units.
#pragma once
#include <string>
#include "common/EngineFixture.h"
#include "engine/Screen.h"
#include "engine/ui/GameEventBus.h"

class UiFixture : public EngineFixture {
protected:
    static constexpr float FRAME = 1.0f / 60.0f;

    void SetUp() override
    {
        EngineFixture::SetUp();
        Screen::SetSize(1080, 1920);
        Tweens::Clear();
        EventSystem::Reset();
        Tweens::Install(mDriver);
        EventSystem::Install(mDriver);
        mDriver.SetInputSource(&mInput);
        mScene = &SceneManager::LoadScene("Main");
        mCanvas = Canvas::Create(*mScene, "Canvas");
    }
    void TearDown() override
    {
        Tweens::Clear();
        GameEventBus::Clear();
        EventSystem::Reset();
        EngineFixture::TearDown();
        Screen::SetSize(1080, 1920);
    }

    Transform& Root() { return mCanvas->GetTransform(); }
    RectTransform* Node(const std::string& name, Transform& parent, glm::vec2 anchor, glm::vec2 size,
                        glm::vec2 position = {0.0f, 0.0f})
    {
        RectTransform* rect = Canvas::CreateNode(name, parent);
        rect->Place(anchor, size, position);
        return rect;
    }
    // A button with a plain image, centred at `center` (canvas units from the bottom left).
    Button* MakeButton(const std::string& name, Transform& parent, glm::vec2 center, glm::vec2 size = {200.0f, 120.0f})
    {
        RectTransform* rect = Node(name, parent, {0.0f, 0.0f}, size, center);
        rect->GetGameObject().AddComponent<Image>();
        return rect->GetGameObject().AddComponent<Button>();
    }

    glm::vec2 Px(glm::vec2 canvas) const { return canvas * mCanvas->GetScaleFactor(); }
    void Hold(glm::vec2 canvas, int frames = 1)
    {
        mInput.Hold(Px(canvas), frames);
        mDriver.RunFrames(frames, FRAME);
    }
    void Release(int frames = 1)
    {
        mInput.Release(frames);
        mDriver.RunFrames(frames, FRAME);
    }
    void Tap(glm::vec2 canvas)
    {
        Hold(canvas);
        Release();
    }
    // From `a` to `b` in `frames` held frames (the press begins at `a`).
    void Drag(glm::vec2 a, glm::vec2 b, int frames)
    {
        for (int i = 0; i <= frames; ++i) Hold(a + (b - a) * (static_cast<float>(i) / static_cast<float>(frames)));
    }
    void Frames(int count) { mDriver.RunFrames(count, FRAME); }

    ScriptedInput mInput;
    Scene* mScene = nullptr;
    Canvas* mCanvas = nullptr;
};
