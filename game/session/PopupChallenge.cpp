/*
 * Builds the challenge popup from code and answers its two buttons. Registration stores a builder
 * under the popup's name; the builder reads the offer from ChallengeMgr, lays out the panel and
 * attaches a component that keeps the database pointer. Both buttons end by hiding the popup
 * through that pointer, but just one touches the challenge.
 */
#include "game/session/PopupChallenge.h"

#include <string>
#include "engine/ui/Button.h"
#include "engine/ui/Popup.h"
#include "engine/ui/PopupDatabase.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/screens/Icons.h"
#include "game/screens/ScreenKit.h"
#include "game/session/ChallengeMgr.h"

using namespace ScreenKit;

void PopupChallenge::Register(PopupDatabase& popups)
{
    // The builder can run after this call returns, so it holds a copied pointer, and the database
    // must outlive it.
    PopupDatabase* database = &popups;
    popups.Register(std::string(NAME), [database](Popup& popup, RectTransform& content) {
        // The manager must exist by now. Its texts are read once, and nothing here refreshes the
        // labels if the offer changes.
        ChallengeMgr& challenge = *ChallengeMgr::Instance();
        RectTransform* panel = PopupPanel(content.GetTransform(), {880, 940}, "CHALLENGE");
        SignDisc(panel->GetTransform(), ICON_TROPHY, 190, 104, {0, -230}, GOLD_TOP, GOLD_BOTTOM);

        auto* component = popup.GetGameObject().AddComponent<PopupChallenge>();
        component->Popups = database;
        RectTransform* title = Node(panel->GetTransform(), "Title", {0.5f, 1.0f}, {760, 150}, {0, -420});
        component->TextTitle = Label(title->GetTransform(), std::string(challenge.GetTitle()), 62, PINK_BOTTOM);
        component->TextTitle->Wrap = true;
        component->TextTitle->LineSpacing = 1.1f;
        RectTransform* body = Node(panel->GetTransform(), "Description", {0.5f, 1.0f}, {720, 230}, {0, -590});
        component->TextDescription = Label(body->GetTransform(), std::string(challenge.GetDescription()), 44, INK);
        component->TextDescription->Wrap = true;
        component->TextDescription->LineSpacing = 1.25f;

        component->ButtonAccept = Pill(panel->GetTransform(), "Accept", {0.5f, 0.0f}, {460, 150}, {0, 130},
                                       GREEN_TOP, GREEN_BOTTOM, "ACCEPT", 54);
        component->ButtonAccept->KeyFocusFirst = true;
        component->ButtonClose = CloseButton(panel->GetTransform(), {1.0f, 1.0f}, {-30, -30});
        component->ButtonAccept->AddClickListener([component] { component->OnAccept(); });
        component->ButtonClose->AddClickListener([component] { component->OnClose(); });
    });
}

void PopupChallenge::OnAccept()
{
    // Acceptance does not depend on Popups: with a null pointer the challenge is still accepted
    // and just the hiding is skipped.
    ChallengeMgr::Instance()->Accept();
    if (Popups) Popups->Hide(NAME);
}

void PopupChallenge::OnClose()
{
    if (Popups) Popups->Hide(NAME);
}
