/*
 * Builds the how-to-play popup and handles its single button. The builder draws a small picture of
 * the lanes from plain panels and icons, puts the text and the button below it, and connects the
 * button to OnOk, which hides the popup and tells the session that the tutorial is over.
 */
#include "game/screens/PopupTutorial.h"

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

void PopupTutorial::Register(PopupDatabase& popups)
{
    // Copied into the builder and from there into the component, so the database must outlive
    // both.
    PopupDatabase* database = &popups;
    popups.Register(std::string(NAME), [database](Popup& popup, RectTransform& content) {
        RectTransform* panel = PopupPanel(content.GetTransform(), {860, 900}, "HOW TO PLAY");
        // Three lanes and the ball between two arrows: drag to change lanes.
        RectTransform* scene = Node(panel->GetTransform(), "Lanes", {0.5f, 1.0f}, {520, 260}, {0, -250});
        Panel(*scene, Hex(0xEDE6FF), Hex(0xDCD0FF), 40, false)->RaycastTarget = false;
        // Lines at -87 and 87 split the width of 520 into three nearly equal lanes of 173, 174 and
        // 173.
        for (float x : {-87.0f, 87.0f})
            Panel(*Node(scene->GetTransform(), "Line", {0.5f, 0.5f}, {8, 220}, {x, 0}), Hex(0xFFFFFF), Hex(0xFFFFFF), 4, false)
                ->RaycastTarget = false;
        Icon(scene->GetTransform(), ICON_BALL, {0.5f, 0.5f}, {120, 120}, {0, -10}, Color::White());
        // An offset of 175 puts each arrow near the middle of an outer lane, which lies at 173.5.
        // The same icon serves both sides: the left one is turned by 180 degrees to point
        // outwards.
        for (float side : {-1.0f, 1.0f}) {
            Image* arrow = Icon(scene->GetTransform(), ICON_PLAY, {0.5f, 0.5f}, {64, 64}, {side * 175.0f, -10}, SKY_TOP);
            arrow->GetComponent<RectTransform>()->SetRotation(side > 0 ? 0.0f : 180.0f);
        }
        RectTransform* body = Node(panel->GetTransform(), "Body", {0.5f, 0.5f}, {720, 220}, {0, -90});
        Text* text = Label(body->GetTransform(), "Drag left and right to dodge the obstacles and catch the diamonds on the beat.", 44, INK);
        text->Wrap = true;
        text->LineSpacing = 1.25f;

        auto* component = popup.GetGameObject().AddComponent<PopupTutorial>();
        component->Popups = database;
        component->ButtonOk = Pill(panel->GetTransform(), "Ok", {0.5f, 0.0f}, {420, 150}, {0, 140}, GREEN_TOP,
                                   GREEN_BOTTOM, "GOT IT!", 56);
        component->ButtonOk->AddClickListener([component] { component->OnOk(); });
    }, false);
}

// Hiding the popup does not end the tutorial by itself; the call to GameMgr does, so both are
// needed.
void PopupTutorial::OnOk()
{
    if (Popups) Popups->Hide(NAME);
    GameMgr::Instance()->HideTutorial();
}
