/*
 * Shows the player a ball just won and leads on to the next song. The builder given to the
 * database lays out the popup with a plain ball icon, SetBall puts the picture of the real ball in
 * its place, and the OK button runs OnOk, which starts the next song and then hides the popup.
 */
#include "game/screens/PopupNewBall.h"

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

void PopupNewBall::Register(PopupDatabase& popups)
{
    PopupDatabase* database = &popups;
    popups.Register(std::string(NAME), [database](Popup& popup, RectTransform& content) {
        RectTransform* panel = PopupPanel(content.GetTransform(), {860, 960}, "NEW BALL!");
        Transform& p = panel->GetTransform();
        RectTransform* glow = Node(p, "Glow", {0.5f, 1.0f}, {400, 400}, {0, -330});
        Image* disc = glow->GetGameObject().AddComponent<Image>();
        disc->Shape = Image::SHAPE::CIRCLE;
        disc->SetColor(Hex(0xFFE38A, 0.9f));
        disc->HasGradient = true;
        disc->GradientBottom = Hex(0xFFB347, 0.6f);
        // The glow is decoration, so it must not catch presses.
        disc->RaycastTarget = false;

        auto* component = popup.GetGameObject().AddComponent<PopupNewBall>();
        component->Popups = database;
        // Added after the glow at the same spot, so the ball is drawn over it. ICON_BALL shows
        // until SetBall replaces it.
        component->ImageBall = Icon(p, ICON_BALL, {0.5f, 1.0f}, {300, 300}, {0, -330}, Color::White());
        RectTransform* body = Node(p, "Body", {0.5f, 1.0f}, {700, 130}, {0, -620});
        Text* text = Label(body->GetTransform(), "It is yours, and it rolls in your next song!", 46, INK);
        text->Wrap = true;
        text->LineSpacing = 1.25f;
        component->ButtonOk = Pill(p, "Ok", {0.5f, 0.0f}, {440, 150}, {0, 130}, GREEN_TOP, GREEN_BOTTOM, "PLAY", 60);
        component->ButtonOk->KeyFocusFirst = true;
        component->ButtonOk->AddClickListener([component] { component->OnOk(); });
    }, false);
}

void PopupNewBall::SetBall(const BallSprite& sprite)
{
    if (!ImageBall) return;
    // The popup's own ShopMgr wins when it is set; GameMgr is asked only when it is null.
    ImageBall->Sprite = BallIcon(ShopMgr ? ShopMgr : GameMgr::Instance()->ShopMgr, sprite);
}

void PopupNewBall::OnOk()
{
    GameMgr::Instance()->PlayNextSong(LOCATION);
    if (Popups) Popups->Hide(NAME);
}
