// Camera — a perspective view of the scene from its object's transform, looking along the transform's +z.
// Screen points are pixels with the origin at the bottom left.
#pragma once
#include <glm/glm.hpp>
#include "engine/Color.h"
#include "engine/Component.h"

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
};

class Camera : public Component {
public:
    // The camera tagged "MainCamera", else the first enabled camera found.
    static Camera* Main();

    void OnDestroy() override;

    float FieldOfView = 60.0f;          // vertical, degrees
    float NearClip = 0.3f;
    float FarClip = 1000.0f;
    Color BackgroundColor{0.1f, 0.1f, 0.15f, 1.0f};

    float Aspect() const;
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;
    Ray ScreenPointToRay(glm::vec2 screenPoint) const;
    // x, y in pixels; z is the distance in front of the camera (negative behind it).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;

    // The app brackets what it gathers or draws for this camera with these: the enabled components on the
    // camera's object hear OnPreRender and OnPostRender, so one can change a scene-wide setting (the fog) for
    // this camera alone.
    void PreRender() const;
    void PostRender() const;

private:
    static inline Camera* sCachedMain = nullptr;
};
