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
    PopupDatabase* database = &popups;
    popups.Register(std::string(NAME), [database](Popup& popup, RectTransform& content) {
        RectTransform* panel = PopupPanel(content.GetTransform(), {860, 780}, "PAUSED");
        // A pause sign on a violet disc.
        RectTransform* sign = Node(panel->GetTransform(), "Sign", {0.5f, 1.0f}, {160, 160}, {0, -200});
        Image* disc = sign->GetGameObject().AddComponent<Image>();
        disc->Shape = Image::SHAPE::CIRCLE;
        disc->SetColor(Hex(0x8C6BFF));
        disc->HasGradient = true;
        disc->GradientBottom = SKY_TOP;
        disc->DropShadow = {SHADOW, {0, -8}, 16, 0};
        disc->RaycastTarget = false;
        Icon(sign->GetTransform(), ICON_PAUSE, {0.5f, 0.5f}, {78, 78}, {0, 0}, Color::White());
        RectTransform* body = Node(panel->GetTransform(), "Body", {0.5f, 0.5f}, {700, 200}, {0, -20});
        Text* text = Label(body->GetTransform(), "Give up this run? The diamonds you caught stay yours.", 46, INK);
        text->Wrap = true;
        text->LineSpacing = 1.25f;

        auto* component = popup.GetGameObject().AddComponent<PopupGiveUp>();
        component->Popups = database;
        component->ButtonGiveUp = Pill(panel->GetTransform(), "GiveUp", {0.5f, 0.0f}, {350, 140}, {-195, 135},
                                       PINK_TOP, PINK_BOTTOM, "GIVE UP", 48);
        component->ButtonBack = Pill(panel->GetTransform(), "Resume", {0.5f, 0.0f}, {350, 140}, {195, 135},
                                     GREEN_TOP, GREEN_BOTTOM, "RESUME", 48);
        component->ButtonBack->KeyFocusFirst = true;     // Enter by mistake plays on
        component->ButtonGiveUp->AddClickListener([component] { component->OnGiveUp(); });
        component->ButtonBack->AddClickListener([component] { component->OnBack(); });
    }, false);
}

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
