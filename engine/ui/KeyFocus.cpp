#include "engine/ui/KeyFocus.h"

#include <algorithm>
#include <cmath>
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerTarget.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiDrawList.h"

namespace {

struct State {
    KeyFocusTarget* focus = nullptr;
    bool keyMode = false;          // the keys lead: a focus is kept on screen, and found again when it goes
    bool confirmTaken = false;
};
State sState;
std::vector<KeyFocusTarget*> sScratch;     // kept between frames: walking the menus allocates nothing

Canvas* CanvasOf(const GameObject& object)
{
    for (const Transform* at = &object.GetTransform(); at; at = at->GetParent())
        if (Canvas* canvas = at->GetGameObject().GetComponent<Canvas>()) return canvas;
    return nullptr;
}

ScrollView* ScrollOf(const GameObject& object)
{
    for (const Transform* at = object.GetTransform().GetParent(); at; at = at->GetParent())
        if (ScrollView* scroll = at->GetGameObject().GetComponent<ScrollView>()) return scroll;
    return nullptr;
}

// The nearest live component at or above `object` that is `Wanted`.
template <typename Wanted> Wanted* Above(GameObject* object)
{
    for (Transform* at = object ? &object->GetTransform() : nullptr; at; at = at->GetParent())
        for (const auto& component : at->GetGameObject().GetAllComponents())
            if (auto* wanted = dynamic_cast<Wanted*>(component.get()); wanted && component->IsActiveAndEnabled())
                return wanted;
    return nullptr;
}

// The centre of a node in screen pixels, or nothing before it was laid out on a canvas.
bool CenterOf(Component& node, glm::vec2& pixels)
{
    RectTransform* rect = node.GetComponent<RectTransform>();
    Canvas* canvas = CanvasOf(node.GetGameObject());
    if (!rect || !canvas || !rect->IsInvertible()) return false;
    pixels = rect->GetCanvasBounds().Center() * canvas->GetScaleFactor();
    return true;
}

// A finger could press it: the top-most thing under its centre is its own, or it sits in a scroll list that is
// itself top-most under the list's centre (the list then scrolls to it).
bool IsReachable(KeyFocusTarget& target)
{
    Component& node = target.FocusComponent();
    if (!node.IsActiveAndEnabled() || node.IsDestroyed() || !target.CanTakeFocus()) return false;
    glm::vec2 center;
    if (!CenterOf(node, center)) return false;
    if (Above<KeyFocusTarget>(EventSystem::Raycast(center)) == &target) return true;
    ScrollView* scroll = ScrollOf(node.GetGameObject());
    if (!scroll || !scroll->Viewport) return false;
    glm::vec2 viewCenter;
    return CenterOf(*scroll->Viewport, viewCenter) && Above<ScrollView>(EventSystem::Raycast(viewCenter)) == scroll;
}

bool Contains(const std::vector<KeyFocusTarget*>& list, const KeyFocusTarget* target)
{
    return std::find(list.begin(), list.end(), target) != list.end();
}

// Where the focus starts: the screen's first-focus control, else the top-most, then left-most.
KeyFocusTarget* DefaultOf(const std::vector<KeyFocusTarget*>& list)
{
    KeyFocusTarget* best = nullptr;
    glm::vec2 bestAt{0.0f};
    for (KeyFocusTarget* target : list) {
        if (target->KeyFocusFirst) return target;
        glm::vec2 at;
        if (!CenterOf(target->FocusComponent(), at)) continue;
        if (!best || at.y > bestAt.y + 1.0f || (std::fabs(at.y - bestAt.y) <= 1.0f && at.x < bestAt.x)) {
            best = target;
            bestAt = at;
        }
    }
    return best;
}

// The nearest control in the direction (within about 60 degrees of it), weighing sideways distance more than
// distance ahead, so a column or a row is walked before a jump across.
KeyFocusTarget* NextOf(KeyFocusTarget& from, glm::vec2 direction, const std::vector<KeyFocusTarget*>& list)
{
    glm::vec2 origin;
    if (!CenterOf(from.FocusComponent(), origin)) return nullptr;
    KeyFocusTarget* best = nullptr;
    float bestScore = 0.0f;
    for (KeyFocusTarget* target : list) {
        glm::vec2 at;
        if (target == &from || !CenterOf(target->FocusComponent(), at)) continue;
        const glm::vec2 offset = at - origin;
        const float ahead = glm::dot(offset, direction);
        if (ahead <= 1.0f) continue;
        const float aside = std::fabs(offset.x * direction.y - offset.y * direction.x);
        if (aside > 2.0f * ahead) continue;      // more across than ahead: that is another key's way
        const float score = ahead + 2.0f * aside;
        if (!best || score < bestScore) {
            best = target;
            bestScore = score;
        }
    }
    return best;
}

// Scrolls the list holding the focus so that all of it shows, with a margin.
void ScrollIntoView(KeyFocusTarget& target)
{
    Component& node = target.FocusComponent();
    ScrollView* scroll = ScrollOf(node.GetGameObject());
    RectTransform* rect = node.GetComponent<RectTransform>();
    if (!scroll || !scroll->Viewport || !rect) return;
    const UiRect item = rect->GetCanvasBounds();
    const UiRect view = scroll->Viewport->GetCanvasBounds();
    float offset = scroll->GetScrollOffset();
    if (item.min.y < view.min.y) offset += view.min.y - item.min.y + KeyFocus::SCROLL_MARGIN;
    else if (item.max.y > view.max.y) offset -= item.max.y - view.max.y + KeyFocus::SCROLL_MARGIN;
    else return;
    scroll->SetScrollOffset(std::clamp(offset, 0.0f, scroll->GetMaxScroll()));
}

void Focus(KeyFocusTarget* target)
{
    sState.focus = target;
    if (target) ScrollIntoView(*target);
}

} // namespace

KeyFocusTarget::~KeyFocusTarget() { KeyFocus::Forget(this); }

void KeyFocus::GetReachable(std::vector<KeyFocusTarget*>& out)
{
    out.clear();
    for (Canvas* canvas : Canvas::All())
        for (const Canvas::Hit& hit : canvas->GetHits())
            for (const auto& component : hit.object->GetAllComponents())
                if (auto* target = dynamic_cast<KeyFocusTarget*>(component.get()))
                    if (!Contains(out, target) && IsReachable(*target)) out.push_back(target);
}

void KeyFocus::Process()
{
    State& s = sState;
    s.confirmTaken = false;
    const InputFrame& input = Input::Current();
    if (input.pointerDown) {             // the pointer leads again
        s.keyMode = false;
        s.focus = nullptr;
        return;
    }
    constexpr uint32_t MENU_KEYS = KeyBit(KEY::LEFT) | KeyBit(KEY::RIGHT) | KeyBit(KEY::UP) | KeyBit(KEY::DOWN) |
                                   KeyBit(KEY::CONFIRM);
    const uint32_t down = input.keysDown & MENU_KEYS;
    if (!s.keyMode && down == 0) return;
    const bool first = !s.keyMode;
    s.keyMode = true;
    if (first || !s.focus || !IsReachable(*s.focus)) {
        // The first key only shows where the focus is; when the focused control goes (its screen changed),
        // the new screen's start takes it at once, so the keys never lose their place.
        GetReachable(sScratch);
        Focus(DefaultOf(sScratch));
        return;
    }
    if (down == 0) return;
    if (down & KeyBit(KEY::CONFIRM)) {
        s.confirmTaken = true;
        s.focus->OnFocusConfirm();       // last: a press may show, hide or destroy anything
        return;
    }
    const struct { KEY key; glm::vec2 direction; } MOVES[] = {
        {KEY::LEFT, {-1.0f, 0.0f}}, {KEY::RIGHT, {1.0f, 0.0f}}, {KEY::UP, {0.0f, 1.0f}}, {KEY::DOWN, {0.0f, -1.0f}}};
    for (const auto& move : MOVES) {
        if (!(down & KeyBit(move.key))) continue;
        if (s.focus->OnFocusKey(move.key)) return;
        GetReachable(sScratch);
        if (KeyFocusTarget* next = NextOf(*s.focus, move.direction, sScratch)) Focus(next);
        return;
    }
}

KeyFocusTarget* KeyFocus::GetFocused() { return sState.keyMode ? sState.focus : nullptr; }

bool KeyFocus::IsConfirmTaken() { return sState.confirmTaken; }

void KeyFocus::SetFocus(KeyFocusTarget* target)
{
    sState.keyMode = target != nullptr;
    Focus(target);
}

void KeyFocus::Forget(KeyFocusTarget* target)
{
    if (sState.focus == target) sState.focus = nullptr;
}

void KeyFocus::Reset() { sState = State{}; }

void KeyFocus::AppendRing(UiDrawList& out)
{
    KeyFocusTarget* target = GetFocused();
    if (!target) return;
    Component& node = target->FocusComponent();
    RectTransform* rect = node.GetComponent<RectTransform>();
    Canvas* canvas = CanvasOf(node.GetGameObject());
    if (!rect || !canvas || !node.IsActiveAndEnabled() || !rect->IsInvertible()) return;
    const float scale = canvas->GetScaleFactor();
    const UiRect bounds = rect->GetCanvasBounds();
    const glm::vec2 half = bounds.Size() * 0.5f * scale + glm::vec2(RING_PAD * scale);
    float radius = std::min(half.x, half.y);
    if (const Image* image = node.GetComponent<Image>(); image && image->Shape == Image::SHAPE::ROUNDED_RECT)
        radius = std::min(radius, (image->CornerRadius + RING_PAD) * scale);
    else if (image && image->Shape == Image::SHAPE::RECT)
        radius = RING_PAD * scale;
    // A slow breath, on real time, so the focus reads as alive without drawing the eye away.
    const float breath = 0.75f + 0.25f * std::sin(static_cast<float>(Time::UnscaledTime()) * 5.0f);
    const glm::vec2 center = bounds.Center() * scale;
    // A thin dark edge under the light ring keeps it readable on the pale panels and on the sky alike.
    UiDrawCommand& edge = out.Add(UiDrawCommand::TYPE::SHAPE);
    edge.center = center;
    edge.halfSize = half + glm::vec2(3.0f * scale);
    edge.radius = radius + 3.0f * scale;
    edge.color = Color(1.0f, 1.0f, 1.0f, 0.0f);
    edge.colorBottom = edge.color;
    edge.outlineWidth = (RING_WIDTH + 6.0f) * scale;
    edge.outlineColor = Color(0.17f, 0.10f, 0.37f, 0.55f * breath);
    UiDrawCommand& ring = out.Add(UiDrawCommand::TYPE::SHAPE);
    ring.center = center;
    ring.halfSize = half;
    ring.radius = radius;
    ring.color = Color(1.0f, 1.0f, 1.0f, 0.0f);
    ring.colorBottom = ring.color;
    ring.outlineWidth = RING_WIDTH * scale;
    ring.outlineColor = Color(1.0f, 0.86f, 0.30f, breath);
}
