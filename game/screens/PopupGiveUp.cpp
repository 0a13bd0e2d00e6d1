/*
 * Builds the pause popup and carries out its two answers. Register hands the database a builder
 * that lays out the panel and wires each button to a method of the component it adds to the popup.
 * Both answers hide the popup and resume the session, and giving up then also ends the run.
 */
#include "game/screens/PopupGiveUp.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Popup.h"
#include "engine/ui/PopupDatabase.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/screens/Icons.h"
#include "game/screens/ScreenKit.h"
#include "game/session/GameMgr.h"

using namespace ScreenKit;

void PopupGiveUp::Register(PopupDatabase& popups)
{
    // The builder keeps this pointer beyond the call to Register, so the database must outlive the
    // popups it builds.
    PopupDatabase* database = &popups;
    popups.Register(std::string(NAME), [database](Popup& popup, RectTransform& content) {
        RectTransform* panel = PopupPanel(content.GetTransform(), {860, 780}, "PAUSED");
        // A pause sign on a violet disc.
        SignDisc(panel->GetTransform(), ICON_PAUSE, 160, 78, {0, -200}, Hex(0x8C6BFF), SKY_TOP);
        RectTransform* body = Node(panel->GetTransform(), "Body", {0.5f, 0.5f}, {700, 200}, {0, -20});
        Text* text = Label(body->GetTransform(), "Give up this run? The diamonds you caught stay yours.", 46, INK);
        text->Wrap = true;
        text->LineSpacing = 1.25f;

        auto* component = popup.GetGameObject().AddComponent<PopupGiveUp>();
        component->Popups = database;
        // Two pills 350 wide, centred at -195 and 195, leave a gap of 40 between them: the inner
        // edges lie at -20 and 20.
        component->ButtonGiveUp = Pill(panel->GetTransform(), "GiveUp", {0.5f, 0.0f}, {350, 140}, {-195, 135},
                                       PINK_TOP, PINK_BOTTOM, "GIVE UP", 48);
        component->ButtonBack = Pill(panel->GetTransform(), "Resume", {0.5f, 0.0f}, {350, 140}, {195, 135},
                                     GREEN_TOP, GREEN_BOTTOM, "RESUME", 48);
        component->ButtonBack->KeyFocusFirst = true;     // Enter by mistake plays on
        component->ButtonGiveUp->AddClickListener([component] { component->OnGiveUp(); });
        component->ButtonBack->AddClickListener([component] { component->OnBack(); });
    }, false);
}

// Resume comes before GiveUp, so the run is ended from the resumed state and not from the paused
// one.
void PopupGiveUp::OnGiveUp()
{
    if (Popups) Popups->Hide(NAME);
    GameMgr* game = GameMgr::Instance();
    game->Resume();
    game->GiveUp();
    game->GetTracking().TrackingButtonClick("Yes at GiveUp");
}

void PopupGiveUp::OnBack()
{
    if (Popups) Popups->Hide(NAME);
    GameMgr* game = GameMgr::Instance();
    game->Resume();
    game->GetTracking().TrackingButtonClick("No at GiveUp");
}
