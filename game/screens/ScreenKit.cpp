/*
 * Builds interface pieces as nodes under a parent the caller names and returns a raw pointer to
 * the component or node the caller is likely to adjust next. The larger pieces are made from the
 * smaller: Node places a rectangle, Panel paints it, and Pill, CloseButton, SliderBar, Switch and
 * PopupPanel stack these with labels and further discs. In the pressable pieces one image on the
 * outer node takes the press, and the images laid over it have RaycastTarget off so that they do
 * not catch it first. No state is kept between calls; BallIcon stands apart and only looks up an
 * icon number.
 */
#include "game/screens/ScreenKit.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/View.h"
#include "game/data/BallLooks.h"
#include "game/data/ShopMgr.h"
#include "game/screens/Icons.h"

namespace ScreenKit {

Color Hex(uint32_t rgb, float alpha)
{
    return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, alpha};
}

RectTransform* Node(Transform& parent, const char* name, glm::vec2 anchor, glm::vec2 size, glm::vec2 position)
{
    RectTransform* rect = Canvas::CreateNode(name, parent);
    rect->Place(anchor, size, position);
    return rect;
}

GameObject& SkyView(const std::string& name, Transform& canvasRoot)
{
    RectTransform* view = Canvas::CreateNode(name, canvasRoot);
    view->Stretch();
    GameObject& object = view->GetGameObject();
    object.AddComponent<View>();
    Image* sky = object.AddComponent<Image>();
    sky->SetColor(SKY_TOP);
    sky->HasGradient = true;
    sky->GradientBottom = SKY_BOTTOM;
    return object;
}

Image* Panel(RectTransform& rect, const Color& top, const Color& bottom, float radius, bool shadow)
{
    Image* image = rect.GetGameObject().AddComponent<Image>();
    image->Shape = Image::SHAPE::ROUNDED_RECT;
    image->CornerRadius = radius;
    image->SetColor(top);
    // Equal colours switch the gradient off and the panel is painted in `top` alone.
    // GradientBottom is still filled in, so a caller may turn the gradient on later.
    image->HasGradient = !(top == bottom);
    image->GradientBottom = bottom;
    if (shadow) image->DropShadow = {SHADOW, {0.0f, -12.0f}, 22.0f, 0.0f};
    return image;
}

Text* Label(Transform& parent, const std::string& value, float size, const Color& color, Text::ALIGN align, float inset)
{
    RectTransform* rect = Canvas::CreateNode("Label", parent);
    rect->Stretch(inset);
    Text* text = rect->GetGameObject().AddComponent<Text>();
    text->SetText(value);
    text->FontSize = size;
    text->SetColor(color);
    text->Align = align;
    return text;
}

Image* Icon(Transform& parent, int icon, glm::vec2 anchor, glm::vec2 size, glm::vec2 position, const Color& color)
{
    RectTransform* rect = Node(parent, "Icon", anchor, size, position);
    Image* image = rect->GetGameObject().AddComponent<Image>();
    image->Shape = Image::SHAPE::SPRITE;
    image->Sprite = icon;
    image->SetColor(color);
    // Icons are laid over buttons and discs; as a target the icon would take the press meant for
    // the image beneath it.
    image->RaycastTarget = false;
    return image;
}

Image* Diamond(Transform& parent, glm::vec2 anchor, float size, glm::vec2 position)
{
    RectTransform* rect = Node(parent, "Diamond", anchor, {size, size}, position);
    rect->SetRotation(45.0f);
    // `size` is the side of the square before the turn, so the drawn diamond is wider by the
    // square root of two: a side of 44 spans about 62 from tip to tip. The corner radius grows
    // with the side, 44 * 0.18 being about 8.
    Image* image = Panel(*rect, Hex(0x9BF3FF), CYAN, size * 0.18f, false);
    image->OutlineWidth = 5.0f;
    image->OutlineColor = Hex(0xFFFFFF, 0.9f);
    image->RaycastTarget = false;
    return image;
}

Button* Pill(Transform& parent, const char* name, glm::vec2 anchor, glm::vec2 size, glm::vec2 position,
             const Color& top, const Color& bottom, const std::string& label, float textSize)
{
    RectTransform* rect = Node(parent, name, anchor, size, position);
    // Half the height as radius makes the ends full half circles: a height of 112 gives 56. This
    // image keeps its RaycastTarget, since it is the surface the Button below is pressed by.
    Image* image = Panel(*rect, top, bottom, size.y * 0.5f, true);
    image->OutlineWidth = 6.0f;
    image->OutlineColor = Hex(0xFFFFFF, 0.55f);
    Button* button = rect->GetGameObject().AddComponent<Button>();
    // With an empty label no text node is made at all, which leaves the pill free for the caller's
    // own icon or text.
    if (!label.empty()) {
        Text* text = Label(rect->GetTransform(), label, textSize, Color::White());
        text->ShadowColor = Hex(0x000000, 0.25f);
        text->ShadowOffset = {0.0f, -4.0f};
    }
    return button;
}

Button* RoundButton(Transform& parent, const char* name, glm::vec2 anchor, float diameter, glm::vec2 position,
                    const Color& top, const Color& bottom)
{
    RectTransform* rect = Node(parent, name, anchor, {diameter, diameter}, position);
    Image* image = rect->GetGameObject().AddComponent<Image>();
    image->Shape = Image::SHAPE::CIRCLE;
    image->SetColor(top);
    image->HasGradient = !(top == bottom);
    image->GradientBottom = bottom;
    image->OutlineWidth = 6.0f;
    image->OutlineColor = Color::White();
    image->DropShadow = {SHADOW, {0, -8}, 14, 0};
    return rect->GetGameObject().AddComponent<Button>();
}

Button* CloseButton(Transform& parent, glm::vec2 anchor, glm::vec2 position)
{
    Button* button = RoundButton(parent, "Close", anchor, 110.0f, position, CORAL_TOP, CORAL_BOTTOM);
    // The cross is two 56 x 14 bars on the same centre, turned 45 degrees either way, with radius
    // 7, half their thickness, to round the ends. They let presses through to the disc, which
    // carries the button.
    for (float angle : {45.0f, -45.0f}) {
        RectTransform* bar = Node(button->GetTransform(), "X", {0.5f, 0.5f}, {56, 14});
        bar->SetRotation(angle);
        Panel(*bar, Color::White(), Color::White(), 7, false)->RaycastTarget = false;
    }
    return button;
}

Slider* SliderBar(Transform& parent, const char* name, glm::vec2 anchor, glm::vec2 size, glm::vec2 position)
{
    constexpr float TRACK = 30.0f, KNOB = 76.0f;
    RectTransform* rect = Node(parent, name, anchor, size, position);
    Image* hit = rect->GetGameObject().AddComponent<Image>();       // the finger's target, not drawn
    hit->Shape = Image::SHAPE::ROUNDED_RECT;                          // a pill: the keys' focus ring follows it
    hit->CornerRadius = size.y * 0.5f;
    hit->SetColor(Hex(0xFFFFFF, 0.0f));
    // The visible track is 30 units high whatever height the caller asks for; only the unseen
    // target around it follows `size.y`.
    RectTransform* track = Node(rect->GetTransform(), "Track", {0.5f, 0.5f}, {size.x, TRACK});
    Image* trackImage = Panel(*track, Hex(0x2B1A5E, 0.12f), Hex(0x2B1A5E, 0.18f), TRACK * 0.5f, false);
    trackImage->RaycastTarget = false;
    RectTransform* fill = Canvas::CreateNode("Fill", track->GetTransform());
    fill->Stretch();
    Image* fillImage = Panel(*fill, GOLD_TOP, GOLD_BOTTOM, TRACK * 0.5f, false);
    fillImage->Fill = Image::FILL::HORIZONTAL;
    fillImage->RaycastTarget = false;
    // The knob hangs on the outer node and not on the track, and at 76 units it stands well above
    // the 30 unit track. A `size.y` below 76 would let it reach past the area that takes presses.
    RectTransform* knob = Node(rect->GetTransform(), "Knob", {0.0f, 0.5f}, {KNOB, KNOB});
    Image* knobImage = knob->GetGameObject().AddComponent<Image>();
    knobImage->Shape = Image::SHAPE::CIRCLE;
    knobImage->SetColor(Color::White());
    knobImage->OutlineWidth = 6.0f;
    knobImage->OutlineColor = GOLD_BOTTOM;
    knobImage->DropShadow = {SHADOW, {0, -6}, 12, 0};
    knobImage->RaycastTarget = false;
    Slider* slider = rect->GetGameObject().AddComponent<Slider>();
    // The slider has to be given both parts: without these links nothing here ties the gold fill
    // or the knob to its value.
    slider->Fill = fillImage;
    slider->Handle = knob;
    return slider;
}

Toggle* Switch(Transform& parent, const char* name, glm::vec2 anchor, glm::vec2 position)
{
    // The node that takes the press is larger than the pill drawn in it: 190 x 120 around 168 x 92
    // leaves 11 units at each side and 14 above and below for an inexact finger.
    const glm::vec2 size{190.0f, 120.0f}, pill{168.0f, 92.0f};
    constexpr float KNOB = 74.0f;
    RectTransform* rect = Node(parent, name, anchor, size, position);
    Image* hit = rect->GetGameObject().AddComponent<Image>();
    hit->Shape = Image::SHAPE::ROUNDED_RECT;
    hit->CornerRadius = size.y * 0.5f;
    hit->SetColor(Hex(0xFFFFFF, 0.0f));
    GameObject* states[2] = {};
    // Both faces are built in full on the same spot, and the index doubles as the state: states[0]
    // is off, states[1] is on. The order matters to the Toggle below, which gets them as OffObject
    // and OnObject.
    for (int on = 0; on < 2; ++on) {
        RectTransform* face = Node(rect->GetTransform(), on ? "On" : "Off", {0.5f, 0.5f}, pill);
        Image* back = on ? Panel(*face, GREEN_TOP, GREEN_BOTTOM, pill.y * 0.5f, false)
                         : Panel(*face, Hex(0xDCD3F2), Hex(0xC9BEE8), pill.y * 0.5f, false);
        back->RaycastTarget = false;
        // The knob's centre sits half a pill height, 46 units, in from the left or right end. With
        // a radius of 37 that leaves a gap of 9 units at the end, the same as (92 - 74) / 2 above
        // and below it.
        RectTransform* knob = Node(face->GetTransform(), "Knob", {on ? 1.0f : 0.0f, 0.5f}, {KNOB, KNOB},
                                   {on ? -pill.y * 0.5f : pill.y * 0.5f, 0.0f});
        // The offset above is measured to the knob's centre, so the pivot must be the centre too,
        // whatever the anchor at the pill's end would give.
        knob->Pivot = {0.5f, 0.5f};
        Image* dot = knob->GetGameObject().AddComponent<Image>();
        dot->Shape = Image::SHAPE::CIRCLE;
        dot->SetColor(Color::White());
        dot->DropShadow = {SHADOW, {0, -5}, 10, 0};
        dot->RaycastTarget = false;
        states[on] = &face->GetGameObject();
    }
    Toggle* toggle = rect->GetGameObject().AddComponent<Toggle>();
    toggle->OffObject = states[0];
    toggle->OnObject = states[1];
    return toggle;
}

RectTransform* SignDisc(Transform& parent, int icon, float diameter, float iconSize, glm::vec2 position,
                        const Color& top, const Color& bottom)
{
    RectTransform* sign = Node(parent, "Sign", {0.5f, 1.0f}, {diameter, diameter}, position);
    Image* disc = sign->GetGameObject().AddComponent<Image>();
    disc->Shape = Image::SHAPE::CIRCLE;
    disc->SetColor(top);
    // Unlike Panel and RoundButton, the gradient stays on even when both colours are equal, which
    // then simply paints one colour.
    disc->HasGradient = true;
    disc->GradientBottom = bottom;
    disc->DropShadow = {SHADOW, {0, -8}, 16, 0};
    disc->RaycastTarget = false;
    Icon(sign->GetTransform(), icon, {0.5f, 0.5f}, {iconSize, iconSize}, {0, 0}, Color::White());
    return sign;
}

RectTransform* PopupPanel(Transform& parent, glm::vec2 size, const std::string& title)
{
    RectTransform* panel = Node(parent, "Panel", {0.5f, 0.5f}, size, {0, 40});
    // Panel's standard shadow is replaced at once by a larger, darker one, so the popup stands off
    // the screen behind it.
    Panel(*panel, Color::White(), Hex(0xF3EEFF), 64, true)->DropShadow = {Hex(0x12052E, 0.45f), {0, -24}, 48, 0};
    RectTransform* ribbon = Node(panel->GetTransform(), "Ribbon", {0.5f, 1.0f}, {600, 150}, {0, 0});
    Image* frame = ribbon->GetGameObject().AddComponent<Image>();
    frame->Shape = Image::SHAPE::NINE_SLICE;
    frame->Sprite = ICON_FRAME;
    // The outer 56 units of the frame picture keep their shape on each side while the middle
    // stretches to the ribbon's 600 x 150.
    frame->SliceBorder = glm::vec4(56.0f);
    frame->SetColor(Color::White());
    frame->RaycastTarget = false;
    RectTransform* ribbonFill = Canvas::CreateNode("Fill", ribbon->GetTransform());
    // The inset of 12 lets the frame show around the gold: the fill measures 576 x 126.
    ribbonFill->Stretch(12);
    Panel(*ribbonFill, GOLD_TOP, GOLD_BOTTOM, 40, false)->RaycastTarget = false;
    // The title is a child of the ribbon, added after the fill, so it lies over the gold and is
    // centred on the whole ribbon.
    Text* heading = Label(ribbon->GetTransform(), title, 76, Color::White());
    heading->OutlineWidth = 5;
    heading->OutlineColor = Hex(0xC46A00);
    return panel;
}

int BallIcon(const ShopMgr* shop, std::string_view ballSprite)
{
    int style = 0;
    if (shop && shop->GetBalls()) {
        const BallShopInfoList& balls = *shop->GetBalls();
        // The two lists are matched by position, so the loop stops at the shorter one: with 12
        // pictures and 10 balls only the first 10 are compared. A null ball is passed over, and if
        // a picture occurs twice the later entry decides, as the loop does not stop at a match.
        for (size_t i = 0; i < shop->BallSprites.size() && i < balls.size(); ++i)
            if (shop->BallSprites[i] == ballSprite && balls[i]) style = balls[i]->Style;
    }
    // A style outside 0..STYLE_COUNT - 1 would point at some unrelated icon after or before the
    // balls, so it falls back to 0. The sum below needs the ball icons to be numbered in one run
    // from ICON_BALL, in the order of the styles.
    if (style < 0 || style >= BallLooks::STYLE_COUNT) style = 0;
    return ICON_BALL + style;
}

} // namespace ScreenKit
