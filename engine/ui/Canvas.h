// Canvas — the root of a UI tree: a reference-sized canvas (1080 x 1920) scaled to the screen, that lays out its
// nodes, lists what the pointer can hit and fills the frame's draw list. Canvases draw in sort order (a popup
// canvas above the views); within one, later siblings draw on top.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include <glm/glm.hpp>
#include "engine/Component.h"
#include "engine/ui/RectTransform.h"

class GameObject;
class Scene;
class UiDrawList;

class Canvas : public Component {
public:
    // How the reference fits a screen of another shape: FIT keeps all of it visible (the canvas grows along the
    // longer side), FILL covers the screen (the canvas is cut along one side), or match one side exactly.
    enum class SCALE_MODE : int32_t { FIT, FILL, MATCH_WIDTH, MATCH_HEIGHT };
    static constexpr float REFERENCE_WIDTH = 1080.0f;
    static constexpr float REFERENCE_HEIGHT = 1920.0f;

    // Something the pointer can hit, in draw order, after a layout pass.
    struct Hit {
        GameObject* object = nullptr;
        RectTransform* rect = nullptr;
        UiRect clip;                     // pixels: the enclosing masks
        float scale = 1.0f;              // pixels per canvas unit
    };

    // Scene fields.
    glm::vec2 ReferenceSize{REFERENCE_WIDTH, REFERENCE_HEIGHT};
    SCALE_MODE ScaleMode = SCALE_MODE::FIT;
    int SortOrder = 0;

    // A canvas object sized to the screen, and a plain UI node under `parent`.
    static Canvas* Create(Scene& scene, std::string name, int sortOrder = 0);
    static RectTransform* CreateNode(std::string name, Transform& parent);

    float GetScaleFactor() const;        // pixels per canvas unit
    glm::vec2 GetCanvasSize() const;     // the screen in canvas units
    glm::vec2 ScreenToCanvas(glm::vec2 pixels) const { return pixels / GetScaleFactor(); }

    // Resolves every active node; fills the hit list.
    void Layout();
    // Adds this canvas's primitives (lays out first, so what is drawn is where it is this frame).
    void BuildDrawList(UiDrawList& out);
    const std::vector<Hit>& GetHits() const { return mHits; }

    // Every enabled canvas, in sort order.
    static const std::vector<Canvas*>& All();
    static void LayoutAll();
    static void BuildAll(UiDrawList& out);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void LayoutNode(RectTransform& node, const UiRect& parentRect, const glm::mat3& parentWorld, UiRect clip,
                    bool blocks);
    void EmitNode(GameObject& object, float alpha, UiRect clip, float scale, UiDrawList& out) const;

    std::vector<Hit> mHits;
};
