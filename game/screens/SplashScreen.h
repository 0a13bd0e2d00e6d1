// SplashScreen — the first scene's component: starts loading the main scene with its activation held back and
// lets it in no sooner than MIN_TIME seconds after start and no sooner than it has loaded.
//
// Names: "Splash" (the view on the canvas "SplashCanvas"), "Title", "Tagline", "LoadingIcon".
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

    // The splash in `scene`: its canvas (the game's name over the sky, a waiting wheel) and this component,
    // which lets in the main scene that `buildMainScene` makes. Headless, like every screen's builder.
    static SplashScreen* Build(Scene& scene, std::function<void(Scene&)> buildMainScene);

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
