// SplashScreen — the first scene's component: starts loading the main scene with its activation held back and
// lets it in no sooner than MIN_TIME seconds after start and no sooner than it has loaded.
#pragma once
#include <functional>
#include <memory>
#include "engine/Component.h"
#include "engine/Routine.h"
#include "game/core/Timer.h"

class AsyncOperation;
class Scene;

class SplashScreen : public Component {
public:
    static constexpr float MIN_TIME = 2.0f;
    static constexpr const char* MAIN_SCENE = "Main";

    // Scene field: builds the main scene when it is activated.
    std::function<void(Scene&)> BuildMainScene;

    void Start() override;
    void Update() override;

    Routine LoadScene();             // ends once the load waits for its activation
    void ActivateScene();
    bool IsSceneLoaded() const { return mIsSceneLoaded; }
    bool IsActivationAllowed() const;

private:
    Timer mTimer;
    bool mIsSceneLoaded = false;
    std::shared_ptr<AsyncOperation> mAsync;
};
