/*
 * Covers the wait for a rewarded video and the error that may follow it. Register hands the popup
 * database a builder that lays out the wheel, a wait line, a message and a close button, with the
 * last two switched off, so the popup starts in its waiting state. ShowError swaps that for the
 * error state, whose close button goes through HideError back to the database. Update turns the
 * wheel for as long as it is active.
 */
#include "game/screens/PopupLoading.h"

#include <cmath>
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Popup.h"
#include "engine/ui/PopupDatabase.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/screens/ScreenKit.h"
#include "game/screens/Spinner.h"

namespace SK = ScreenKit;

void PopupLoading::Register(PopupDatabase& popups)
{
    // The component keeps a pointer to the database, so the database has to outlive the popups
    // built here.
    popups.Register(NAME, [&popups](Popup& popup, RectTransform& content) {
        PopupLoading* loading = popup.GetGameObject().AddComponent<PopupLoading>();
        loading->Popups = &popups;
        RectTransform* panel = SK::PopupPanel(content.GetTransform(), {820.0f, 620.0f}, "Please wait");
        Spinner* wheel = Spinner::Build(panel->GetTransform(), {0.5f, 0.5f}, 170.0f, {0.0f, 10.0f}, SK::SKY_TOP);
        wheel->Turning = false;                  // the popup turns it, DEGREES_PER_FRAME a frame
        loading->LoadingIcon = &wheel->GetGameObject();
        // The title label is looked up under the panel's ribbon, since PopupPanel returns just the
        // panel. If none is found, TextTitle stays null and ShowError leaves the title as it is.
        if (Transform* ribbon = panel->GetTransform().Find("Ribbon"))
            for (Transform* child : ribbon->GetChildren())
                if (Text* title = child->GetGameObject().GetComponent<Text>()) loading->TextTitle = title;
        RectTransform* wait = SK::Node(panel->GetTransform(), "LoadingWait", {0.5f, 0.0f}, {700.0f, 90.0f}, {0.0f, 110.0f});
        SK::Label(wait->GetTransform(), "Getting your video ready...", 44.0f, SK::INK_SOFT);
        loading->LoadingWait = &wait->GetGameObject();
        RectTransform* message = SK::Node(panel->GetTransform(), "LoadingMessage", {0.5f, 0.5f}, {700.0f, 200.0f}, {0.0f, 10.0f});
        Text* text = SK::Label(message->GetTransform(), "No video right now. Check your connection and try again later.", 46.0f,
                               SK::INK);
        text->Wrap = true;
        loading->LoadingMessage = &message->GetGameObject();
        loading->LoadingMessage->SetActive(false);
        loading->ButtonClose = SK::CloseButton(panel->GetTransform(), {1.0f, 1.0f}, {-30.0f, -30.0f});
        loading->ButtonClose->GetGameObject().SetActive(false);
        loading->ButtonClose->AddClickListener([loading] { loading->HideError(); });
    }, false);                                    // the back key does not drop a video being fetched
}

void PopupLoading::ShowError()
{
    if (LoadingIcon) LoadingIcon->SetActive(false);
    if (LoadingWait) LoadingWait->SetActive(false);
    if (TextTitle) TextTitle->SetText("Oops!");
    if (LoadingMessage) LoadingMessage->SetActive(true);
    if (ButtonClose) ButtonClose->GetGameObject().SetActive(true);
}

void PopupLoading::HideError()
{
    if (Popups) Popups->Hide(NAME);
}

void PopupLoading::Update()
{
    if (!LoadingIcon || !LoadingIcon->IsActiveInHierarchy()) return;
    // The turn is counted in frames, not time: 360 / 5 = 72 frames a round. fmod keeps the angle
    // bounded, as -355 - 5 = -360 wraps to zero.
    if (RectTransform* rect = LoadingIcon->GetComponent<RectTransform>())
        rect->SetRotation(std::fmod(rect->GetRotation() - DEGREES_PER_FRAME, 360.0f));
}
