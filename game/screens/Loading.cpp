/*
 * Builds the loading view in code and switches it between two states, progress and failure. Build
 * creates the nodes, stores the ones that change later in the public fields and leaves the view
 * inactive. SetProgressInfo then feeds the bar and the line under it, while ShowLoadingError swaps
 * that line for the error panel. The panel's buttons only send events, so the retry itself is up
 * to whoever listens. Each later enable puts the view back to an empty bar with no text and no
 * error.
 */
#include "game/screens/Loading.h"

#include <cmath>
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/View.h"
#include "game/core/GameEvents.h"
#include "game/screens/GameEventMgr.h"
#include "game/screens/ScreenKit.h"
#include "game/screens/ScreenReport.h"
#include "game/screens/Spinner.h"
#include "game/session/GameMgr.h"

namespace SK = ScreenKit;

Loading* Loading::Build(Transform& canvasRoot)
{
    RectTransform* root = Canvas::CreateNode("Loading", canvasRoot);
    root->Stretch();
    GameObject& view = root->GetGameObject();
    view.AddComponent<View>();
    Loading* loading = view.AddComponent<Loading>();
    SK::Panel(*root, SK::SKY_TOP, SK::SKY_BOTTOM, 0.0f, false);

    RectTransform* title = SK::Node(root->GetTransform(), "Title", {0.5f, 0.62f}, {900.0f, 140.0f});
    Text* titleText = SK::Label(title->GetTransform(), "Get ready!", 104.0f, Color::White());
    titleText->ShadowColor = SK::SHADOW;
    Spinner::Build(root->GetTransform(), {0.5f, 0.5f}, 150.0f, {0.0f, 20.0f});

    RectTransform* track = SK::Node(root->GetTransform(), "LoadingBar", {0.5f, 0.4f}, {760.0f, 44.0f});
    SK::Panel(*track, SK::DIM, SK::DIM, 22.0f, false)->RaycastTarget = false;
    // The 760 by 44 given here is replaced at once: anchors at the track's corners with a zero
    // size delta make the fill cover the track whatever its size.
    RectTransform* fill = SK::Node(track->GetTransform(), "Fill", {0.0f, 0.5f}, {760.0f, 44.0f});
    fill->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    fill->SizeDelta = {0.0f, 0.0f};
    Image* fillImage = SK::Panel(*fill, SK::GOLD_TOP, SK::GOLD_BOTTOM, 22.0f, false);
    fillImage->RaycastTarget = false;
    loading->LoadingBar = track->GetGameObject().AddComponent<ProgressBar>();
    loading->LoadingBar->Fill = fillImage;

    RectTransform* info = SK::Node(root->GetTransform(), "LoadingInfo", {0.5f, 0.4f}, {900.0f, 80.0f}, {0.0f, -80.0f});
    loading->LoadingInfo = SK::Label(info->GetTransform(), "", 48.0f, Color::White());
    // The node is switched off, not the label inside it, which is why the methods below reach for
    // the label's parent.
    info->GetGameObject().SetActive(false);

    // The error panel: a card over the sky with the two ways on.
    RectTransform* error = SK::Node(root->GetTransform(), "LoadingError", {0.5f, 0.5f}, {880.0f, 620.0f});
    SK::Panel(*error, Color::White(), SK::Hex(0xF1ECFF), 48.0f, true);
    RectTransform* heading = SK::Node(error->GetTransform(), "Heading", {0.5f, 1.0f}, {800.0f, 110.0f}, {0.0f, -90.0f});
    SK::Label(heading->GetTransform(), "Oops!", 84.0f, SK::INK);
    RectTransform* message = SK::Node(error->GetTransform(), "Message", {0.5f, 1.0f}, {760.0f, 140.0f}, {0.0f, -220.0f});
    Text* messageText = SK::Label(message->GetTransform(), "The song could not be loaded. Try again?", 46.0f, SK::INK_SOFT);
    messageText->Wrap = true;
    Button* reload = SK::Pill(error->GetTransform(), "Reload", {0.5f, 0.0f}, {360.0f, 140.0f}, {-195.0f, 110.0f}, SK::GREEN_TOP,
                              SK::GREEN_BOTTOM, "Retry");
    reload->AddClickListener([] { GameEventMgr::SendEvent(GameEvents::RELOAD); });
    Button* home = SK::Pill(error->GetTransform(), "HomeLoading", {0.5f, 0.0f}, {360.0f, 140.0f}, {195.0f, 110.0f}, SK::PINK_TOP,
                            SK::PINK_BOTTOM, "Home");
    home->AddClickListener([] { GameEventMgr::SendEvent(GameEvents::HOME_LOADING); });
    loading->LoadingError = &error->GetGameObject();
    loading->LoadingError->SetActive(false);

    view.SetActive(false);
    return loading;
}

// Rounds down, so 100% appears only when the load is really complete: 0.999 gives 99.9 and reads
// 99%.
std::string Loading::FormatInfo(std::string_view info, float progress)
{
    // In float, as the bar is: 0.29 reads 29%, not 28%.
    const float percent = std::floor(progress * 100.0f);
    std::string line(info);
    line += " ... ";
    line += std::to_string(static_cast<int>(percent));
    line += '%';
    return line;
}

// Shows the line again if it was hidden, but leaves the error panel alone; a retry has to close
// that with HideLoadingError or by enabling the view again.
void Loading::SetProgressInfo(std::string_view info, float progress)
{
    if (LoadingInfo) {
        LoadingInfo->GetGameObject().GetTransform().GetParent()->GetGameObject().SetActive(true);
        LoadingInfo->SetText(FormatInfo(info, progress));
    }
    if (LoadingBar) LoadingBar->SetValue(progress);
}

void Loading::ShowLoadingError()
{
    if (LoadingInfo) LoadingInfo->GetGameObject().GetTransform().GetParent()->GetGameObject().SetActive(false);
    if (LoadingError) LoadingError->SetActive(true);
    // The tracking call is the one step here that needs a GameMgr, so the panel still opens
    // without one.
    if (GameMgr::HasInstance()) GameMgr::Instance()->GetTracking().Track1st("loading_fail");
}

void Loading::HideLoadingError()
{
    if (LoadingError) LoadingError->SetActive(false);
}

void Loading::OnEnable()
{
    // The first enable only sets the flag, so the screen report and the resets start with the
    // second one. Without this, the first enable would count as a showing of the screen.
    if (!mIsStarted) {
        mIsStarted = true;
        return;
    }
    ScreenReport::AddScreen("Loading");
    HideLoadingError();
    if (LoadingInfo) LoadingInfo->GetGameObject().GetTransform().GetParent()->GetGameObject().SetActive(false);
    if (LoadingBar) LoadingBar->SetValue(0.0f);
}
