/*
 * Builds a box's node tree in code and switches it between three looks laid over each other, at
 * most one of which shows. The template step makes the looks hidden, hands their nodes to the
 * component and ends on the closed one. Opening fills in the number or the picture first and then
 * swaps the looks. No separate state is kept: the active flag of the closed look is the state, so
 * enabling the object again closes the box.
 */
#include "game/screens/LuckyEventBox.h"

#include <charconv>
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/screens/ScreenKit.h"

using namespace ScreenKit;

namespace {

// A look of the box: a node filling it, hidden until shown.
RectTransform* Look(Transform& box, const char* name)
{
    RectTransform* look = Node(box, name, {0.5f, 0.5f}, {LuckyEventBox::SIZE, LuckyEventBox::SIZE});
    look->GetGameObject().SetActive(false);
    return look;
}

// The closed gift: a body and a lid, a gold ribbon across both and a bow on top.
void BuildClose(Transform& look)
{
    // The body reaches from y -118 to 42 and the lid from 23 to 97, so they overlap by 19 units
    // and no gap shows between them.
    RectTransform* body = Node(look, "Body", {0.5f, 0.5f}, {210, 160}, {0, -38});
    // Decoration takes no raycasts, so a press goes through to the face on the box's root, where
    // the button sits.
    Panel(*body, PINK_TOP, PINK_BOTTOM, 24, true)->RaycastTarget = false;
    RectTransform* lid = Node(look, "Lid", {0.5f, 0.5f}, {244, 74}, {0, 60});
    Panel(*lid, Hex(0xFF9CC0), PINK_TOP, 20, true)->RaycastTarget = false;
    for (RectTransform* part : {body, lid}) {
        // The ribbon copies its part's height, 160 on the body and 74 on the lid, so resizing a
        // part keeps it covered from edge to edge.
        RectTransform* ribbon = Node(part->GetTransform(), "Ribbon", {0.5f, 0.5f}, {46, part->SizeDelta.y});
        Panel(*ribbon, GOLD_TOP, GOLD_BOTTOM, 8, false)->RaycastTarget = false;
    }
    for (float side : {-1.0f, 1.0f}) {
        RectTransform* loop = Node(look, "Bow", {0.5f, 0.5f}, {70, 44}, {side * 34, 112});
        loop->SetRotation(side * 24.0f);
        Panel(*loop, GOLD_TOP, GOLD_BOTTOM, 22, false)->RaycastTarget = false;
    }
    RectTransform* knot = Node(look, "Knot", {0.5f, 0.5f}, {40, 40}, {0, 104});
    Panel(*knot, GOLD_TOP, GOLD_BOTTOM, 20, false)->RaycastTarget = false;
}

// The open box's card: a light rounded square.
void Card(RectTransform& look, const Color& top, const Color& bottom)
{
    RectTransform* card = Node(look.GetTransform(), "Card", {0.5f, 0.5f}, {230, 230});
    Image* image = Panel(*card, top, bottom, 40, true);
    image->OutlineWidth = 6.0f;
    image->OutlineColor = Hex(0xFFFFFF, 0.7f);
    image->RaycastTarget = false;
}

} // namespace

void LuckyEventBox::Template(GameObject& object)
{
    RectTransform* rect = object.AddComponent<RectTransform>();
    rect->Place({0.5f, 0.5f}, {SIZE, SIZE});
    // An invisible face that takes the press; the looks draw over it.
    Image* face = object.AddComponent<Image>();
    face->SetColor(Hex(0xFFFFFF, 0.0f));
    Transform& t = object.GetTransform();

    RectTransform* close = Look(t, "Close");
    BuildClose(close->GetTransform());

    RectTransform* diamond = Look(t, "OpenDiamond");
    Card(*diamond, Color::White(), Hex(0xE4F8FF));
    Diamond(diamond->GetTransform(), {0.5f, 0.5f}, 84, {0, 34});
    RectTransform* value = Node(diamond->GetTransform(), "Value", {0.5f, 0.5f}, {220, 90}, {0, -62});
    Text* text = Label(value->GetTransform(), "+0", 66, INK);

    RectTransform* ball = Look(t, "OpenBall");
    Card(*ball, GOLD_TOP, GOLD_BOTTOM);
    Image* item = Icon(ball->GetTransform(), 0, {0.5f, 0.5f}, {150, 150}, {0, 18}, Color::White());
    item->GetGameObject().SetName("Ball");
    RectTransform* caption = Node(ball->GetTransform(), "Caption", {0.5f, 0.5f}, {220, 60}, {0, -82});
    Text* won = Label(caption->GetTransform(), "NEW BALL!", 36, Color::White());
    won->OutlineWidth = 4.0f;
    won->OutlineColor = Hex(0xC46A00);

    LuckyEventBox* box = object.AddComponent<LuckyEventBox>();
    box->BoxClose = &close->GetGameObject();
    box->BoxOpenDiamond = &diamond->GetGameObject();
    box->BoxOpenBall = &ball->GetGameObject();
    box->ItemBall = item;
    box->TextDiamond = text;
    box->ButtonOpen = object.AddComponent<Button>();
    // The look fields are filled only now. A ShowClose run before this point finds null looks and
    // changes nothing, so this call has to stay last.
    box->ShowClose();
}

void LuckyEventBox::OnEnable() { ShowClose(); }

void LuckyEventBox::ShowClose() { ShowLook(BoxClose); }

void LuckyEventBox::OpenDiamond(int value)
{
    if (TextDiamond) {
        char buffer[16] = "+";
        // to_chars writes no terminating zero, so the text's length comes from the end pointer: 3
        // gives "+3", length 2. An int needs at most 11 characters and 15 are free.
        const auto end = std::to_chars(buffer + 1, buffer + sizeof(buffer), value).ptr;
        TextDiamond->SetText(std::string_view(buffer, static_cast<size_t>(end - buffer)));
    }
    ShowLook(BoxOpenDiamond);
}

void LuckyEventBox::OpenBall(int sprite)
{
    if (ItemBall) ItemBall->Sprite = sprite;
    ShowLook(BoxOpenBall);
}

// The object's own flag is read, not the hierarchy's, so a closed box on a hidden board still
// counts as closed. Without a closed look the answer is false.
bool LuckyEventBox::IsClose() const { return BoxClose && BoxClose->IsActiveSelf(); }

void LuckyEventBox::ShowLook(GameObject* look)
{
    for (GameObject* each : {BoxClose, BoxOpenDiamond, BoxOpenBall})
        if (each) each->SetActive(each == look);
}
