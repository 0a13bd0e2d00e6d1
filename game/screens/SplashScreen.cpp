/*
 * Shows the startup picture while a routine loads the main scene in the background. Two conditions
 * meet in Update, the timer and the flag the routine sets, and whichever comes last releases the
 * activation.
 */
#include "game/screens/SplashScreen.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "game/screens/StartupView.h"

SplashScreen* SplashScreen::Build(Scene& scene, std::function<void(Scene&)> buildMainScene)
{
    Canvas* canvas = Canvas::Create(scene, "SplashCanvas");
    RectTransform* root = Canvas::CreateNode("Splash", canvas->GetTransform());
    root->Stretch();
    StartupView::BuildPicture(*root);

    SplashScreen* splash = root->GetGameObject().AddComponent<SplashScreen>();
    // Must be set before Start runs, since LoadScene hands it to the loader.
    splash->BuildMainScene = std::move(buildMainScene);
    return splash;
}

void SplashScreen::Start()
{
    mTimer.SetDuration(MIN_TIME);
    StartRoutine(LoadScene());
}

Routine SplashScreen::LoadScene()
{
    mAsync = SceneManager::LoadSceneAsync(MAIN_SCENE, BuildMainScene);
    // Waits for the loaded mark, not for the end of the operation, which cannot come before
    // activation is allowed.
    co_await WaitUntil([this] { return mAsync->GetProgress() >= AsyncOperation::LOADED_PROGRESS; });
    mIsSceneLoaded = true;
}

void SplashScreen::Update()
{
    mTimer.Update(Time::DeltaTime());
    if (mTimer.IsDone() && mIsSceneLoaded) ActivateScene();
}

void SplashScreen::ActivateScene()
{
    // Update may come here on several frames; setting the flag again changes nothing.
    if (mAsync) mAsync->AllowSceneActivation = true;
}

bool SplashScreen::IsActivationAllowed() const { return mAsync && mAsync->AllowSceneActivation; }
