/*
 * Runs two recursive walks over a tree of UI nodes: LayoutNode resolves rectangles from parent to
 * child and records hits, and EmitNode turns those rectangles into draw commands. BuildDrawList
 * runs the first before the second, because drawing reads the bounds that layout leaves in the
 * nodes. Enabled canvases sit in one shared list, which LayoutAll and BuildAll sort again before
 * use, so a SortOrder changed at run time takes effect there. Rectangles are in canvas units,
 * clips in screen pixels.
 */
#include "engine/ui/Canvas.h"
#include "engine/ui/KeyFocus.h"

#include <algorithm>
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiDrawList.h"

namespace {

std::vector<Canvas*>& Registry()
{
    static std::vector<Canvas*> canvases;
    return canvases;
}

bool Visible(const GameObject& object) { return object.IsActiveSelf() && !object.IsDestroyed(); }

// In place, by sort order and then by registration (an insertion sort: a handful of canvases, no buffer).
void SortRegistry()
{
    std::vector<Canvas*>& all = Registry();
    // The strict comparison leaves equal orders where they are: 5, 0, 0 becomes 0, 0, 5 with the
    // two zeros still in registration order.
    for (size_t i = 1; i < all.size(); ++i)
        for (size_t j = i; j > 0 && all[j - 1]->SortOrder > all[j]->SortOrder; --j) std::swap(all[j - 1], all[j]);
}

} // namespace

// [SECTION] Making

Canvas* Canvas::Create(Scene& scene, std::string name, int sortOrder)
{
    GameObject* object = scene.CreateGameObject(std::move(name));
    object->AddComponent<RectTransform>();
    Canvas* canvas = object->AddComponent<Canvas>();
    canvas->SortOrder = sortOrder;
    return canvas;
}

RectTransform* Canvas::CreateNode(std::string name, Transform& parent)
{
    GameObject* object = parent.GetGameObject().GetScene().CreateGameObject(std::move(name), &parent);
    return object->AddComponent<RectTransform>();
}

// [SECTION] Scaling

float Canvas::GetScaleFactor() const
{
    // The floor of 1 keeps a zero reference size from dividing by zero. On a 1080 x 2400 screen
    // with the 1080 x 1920 reference, sx is 1 and sy 1.25, so FIT gives 1 and a 1080 x 2400
    // canvas, FILL gives 1.25 and 864 x 1920.
    const float sx = static_cast<float>(Screen::Width()) / std::max(ReferenceSize.x, 1.0f);
    const float sy = static_cast<float>(Screen::Height()) / std::max(ReferenceSize.y, 1.0f);
    switch (ScaleMode) {
    case SCALE_MODE::FIT: return std::min(sx, sy);
    case SCALE_MODE::FILL: return std::max(sx, sy);
    case SCALE_MODE::MATCH_WIDTH: return sx;
    case SCALE_MODE::MATCH_HEIGHT: return sy;
    }
    return sx;
}

glm::vec2 Canvas::GetCanvasSize() const
{
    return glm::vec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())) / GetScaleFactor();
}

// [SECTION] Layout

void Canvas::Layout()
{
    // Cleared before the root check, so a canvas without a root rectangle keeps no hits from an
    // earlier pass.
    mHits.clear();
    RectTransform* root = GetComponent<RectTransform>();
    if (!root) return;
    // Written again at each layout, so other values set on these four root fields do not last.
    root->AnchorMin = {0.0f, 0.0f};
    root->AnchorMax = {1.0f, 1.0f};
    root->SizeDelta = {0.0f, 0.0f};
    root->Pivot = {0.0f, 0.0f};
    const glm::vec2 size = GetCanvasSize();
    const UiRect screen{{0.0f, 0.0f}, size * GetScaleFactor()};
    LayoutNode(*root, {{0.0f, 0.0f}, size}, glm::mat3(1.0f), screen, true);
}

void Canvas::LayoutNode(RectTransform& node, const UiRect& parentRect, const glm::mat3& parentWorld, UiRect clip,
                        bool blocks)
{
    node.Resolve(parentRect, parentWorld);
    GameObject& object = node.GetGameObject();
    // Runs after the node has its rectangle and before the loop below resolves the children, so
    // what the group writes to them counts in this same pass.
    if (LayoutGroup* group = object.GetComponent<LayoutGroup>(); group && group->IsEnabled()) group->Arrange(node);

    // Passed down by value and only ever turned off: a nested group that blocks raycasts cannot
    // bring hits back under one that does not.
    if (const CanvasGroup* g = object.GetComponent<CanvasGroup>(); g && g->IsEnabled() && !g->BlocksRaycasts)
        blocks = false;
    const float scale = GetScaleFactor();
    if (blocks) {
        for (const auto& component : object.GetAllComponents()) {
            const auto* graphic = dynamic_cast<const Graphic*>(component.get());
            if (graphic && graphic->RaycastTarget && graphic->IsEnabled() && !graphic->IsDestroyed()) {
                mHits.push_back({&object, &node, clip, scale});
                break;
            }
        }
    }
    // Narrowed after the node's own hit was stored, so a mask cuts its descendants' hits and not
    // its own.
    if (const RectMask* mask = object.GetComponent<RectMask>(); mask && mask->IsEnabled()) {
        const UiRect bounds = node.GetCanvasBounds();
        clip = clip.Intersect({bounds.min * scale, bounds.max * scale});
    }
    for (Transform* child : object.GetTransform().GetChildren()) {
        GameObject& c = child->GetGameObject();
        if (!Visible(c)) continue;
        if (RectTransform* rect = c.GetComponent<RectTransform>())
            LayoutNode(*rect, node.GetRect(), node.GetWorldMatrix(), clip, blocks);
    }
}

// [SECTION] Drawing

void Canvas::BuildDrawList(UiDrawList& out)
{
    Layout();
    const float scale = GetScaleFactor();
    const UiRect screen{{0.0f, 0.0f}, GetCanvasSize() * scale};
    EmitNode(GetGameObject(), 1.0f, screen, scale, out);
}

void Canvas::EmitNode(GameObject& object, float alpha, UiRect clip, float scale, UiDrawList& out) const
{
    const RectTransform* rect = object.GetComponent<RectTransform>();
    if (!rect) return;
    if (const CanvasGroup* g = object.GetComponent<CanvasGroup>(); g && g->IsEnabled()) alpha *= g->Alpha;
    // Drops the whole subtree: two nested groups at 0.04 multiply to 0.0016 and nothing is drawn.
    // Layout does not look at alpha, so a faded-out group still takes the pointer unless
    // BlocksRaycasts is off.
    if (alpha <= 0.002f) return;

    const UiRect bounds = rect->GetCanvasBounds();
    const UiRect pixels{bounds.min * scale, bounds.max * scale};
    if (pixels.Overlaps(clip)) {   // a cell scrolled out of its list costs nothing to draw
        for (const auto& component : object.GetAllComponents()) {
            const auto* graphic = dynamic_cast<const Graphic*>(component.get());
            if (graphic && graphic->IsEnabled() && !graphic->IsDestroyed()) graphic->Emit(*rect, alpha, scale, out);
        }
    }
    const RectMask* mask = object.GetComponent<RectMask>();
    const bool clipping = mask && mask->IsEnabled();
    if (clipping) {
        clip = clip.Intersect(pixels);
        // Leaves before the push, so each PUSH_CLIP has its POP_CLIP at the end.
        if (clip.IsEmpty()) return;
        UiDrawCommand& push = out.Add(UiDrawCommand::TYPE::PUSH_CLIP);
        push.clipMin = clip.min;
        push.clipMax = clip.max;
    }
    // Reached even when the node itself lies outside the clip, since a child may stick out of its
    // parent's bounds.
    for (Transform* child : object.GetTransform().GetChildren())
        if (Visible(child->GetGameObject())) EmitNode(child->GetGameObject(), alpha, clip, scale, out);
    if (clipping) out.Add(UiDrawCommand::TYPE::POP_CLIP);
}

// [SECTION] Registry

const std::vector<Canvas*>& Canvas::All() { return Registry(); }

void Canvas::LayoutAll()
{
    SortRegistry();
    for (Canvas* canvas : Registry()) canvas->Layout();
}

void Canvas::BuildAll(UiDrawList& out)
{
    SortRegistry();
    for (Canvas* canvas : Registry()) canvas->BuildDrawList(out);
    // Added after the last canvas, so the ring lies over all of them.
    KeyFocus::AppendRing(out);
}

void Canvas::Awake()
{
    if (!GetComponent<RectTransform>()) GetGameObject().AddComponent<RectTransform>();
}

void Canvas::OnEnable()
{
    std::vector<Canvas*>& all = Registry();
    // A second entry would lay out and draw the canvas twice.
    if (std::find(all.begin(), all.end(), this) != all.end()) return;
    all.push_back(this);
    SortRegistry();
}

void Canvas::OnDisable() { std::erase(Registry(), this); }
