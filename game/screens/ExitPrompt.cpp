/*
 * Builds a full-screen dimmed sheet with two buttons and fades it in and out by polling a flag.
 * Every LateUpdate compares the session's flag with mShown, and only a difference reaches Show(),
 * which starts the matching fade. The buttons do not touch the sheet themselves: Stay clears the
 * flag through GameMgr, and the next poll starts the fade-out.
 */
#include "game/screens/ExitPrompt.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/screens/Icons.h"
#include "game/screens/ScreenKit.h"
#include "game/session/GameMgr.h"

using namespace ScreenKit;

namespace {
constexpr float FADE_TIME = 0.2f;
}

ExitPrompt* ExitPrompt::Build(Transform& menuRoot)
{
    RectTransform* root = Canvas::CreateNode("ExitPrompt", menuRoot);
    root->Stretch();
    // The component sits on the root, which stays active while only the child sheet is switched
    // off; on the sheet itself it would stop receiving LateUpdate and could not open again.
    auto* prompt = root->GetGameObject().AddComponent<ExitPrompt>();

    RectTransform* sheet = Canvas::CreateNode("Sheet", root->GetTransform());
    sheet->Stretch();
    prompt->Sheet = &sheet->GetGameObject();
    prompt->SheetGroup = sheet->GetGameObject().AddComponent<CanvasGroup>();
    Image* dim = sheet->GetGameObject().AddComponent<Image>();
    dim->SetColor(Hex(0x1E0B4A, 0.55f));          // covers the menu: presses stop here

    RectTransform* panel = PopupPanel(sheet->GetTransform(), {860, 620}, "LEAVING?");
    RectTransform* body = Node(panel->GetTransform(), "Body", {0.5f, 0.5f}, {700, 200}, {0, 50});
    Text* text = Label(body->GetTransform(), "Quit the game? Your songs, stars and diamonds are saved.", 46, INK);
    text->Wrap = true;
    text->LineSpacing = 1.25f;
    prompt->ButtonQuit = Pill(panel->GetTransform(), "Quit", {0.5f, 0.0f}, {350, 140}, {-195, 135}, CORAL_TOP,
                              CORAL_BOTTOM, "QUIT", 48);
    prompt->ButtonStay = Pill(panel->GetTransform(), "Stay", {0.5f, 0.0f}, {350, 140}, {195, 135}, GREEN_TOP,
                              GREEN_BOTTOM, "STAY", 48);
    prompt->ButtonStay->KeyFocusFirst = true;        // Enter by mistake keeps the game open
    prompt->ButtonQuit->AddClickListener([] { Application::Quit(); });
    prompt->ButtonStay->AddClickListener([] { GameMgr::Instance()->HideExitPopup(); });
    prompt->Sheet->SetActive(false);
    return prompt;
}

void ExitPrompt::LateUpdate()
{
    const bool wanted = GameMgr::Instance()->IsShowExitPopup();
    if (wanted != mShown) Show(wanted);
}

void ExitPrompt::Show(bool show)
{
    // Recorded before the null check, so a prompt without its sheet does not come back here every
    // frame.
    mShown = show;
    if (!Sheet || !SheetGroup) return;
    // An unfinished fade must end here: a leftover fade-out would switch a reopened sheet off when
    // it completes.
    Tweens::Kill(Sheet);
    if (show) {
        Sheet->SetActive(true);
        SheetGroup->Alpha = 0.0f;
        SheetGroup->BlocksRaycasts = true;
        UiTweens::Fade(*SheetGroup, 1.0f, FADE_TIME).SetEase(Ease::OUT_QUAD).SetUnscaled();
        return;
    }
    // Presses reach the menu at once, while the sheet is still fading for 0.2 seconds.
    SheetGroup->BlocksRaycasts = false;
    GameObject* sheet = Sheet;
    UiTweens::Fade(*SheetGroup, 0.0f, FADE_TIME).SetEase(Ease::IN_QUAD).SetUnscaled().OnComplete([sheet] {
        sheet->SetActive(false);
    });
}
