/*
 * Builds left-handed view and projection matrices from the transform and the lens fields, and uses
 * the pair to convert between screen pixels and world space. Main keeps its last answer in a
 * shared pointer, which OnDestroy clears so that it cannot dangle.
 */
#include "engine/Camera.h"

#include <glm/gtc/matrix_transform.hpp>
#include "engine/Scene.h"
#include "engine/Screen.h"

Camera* Camera::Main()
{
    // While the cached camera stays usable it is kept, even if another tagged one appears.
    if (sCachedMain && !sCachedMain->IsDestroyed() && sCachedMain->IsActiveAndEnabled()) return sCachedMain;
    sCachedMain = nullptr;
    std::vector<Camera*> cameras;
    for (const auto& scene : SceneManager::Loaded()) scene->FindObjectsOfType<Camera>(cameras);
    for (Camera* camera : cameras)
        if (camera->IsEnabled() && camera->GetGameObject().CompareTag("MainCamera")) return sCachedMain = camera;
    for (Camera* camera : cameras)
        if (camera->IsEnabled()) return sCachedMain = camera;
    return nullptr;
}

void Camera::OnDestroy()
{
    if (sCachedMain == this) sCachedMain = nullptr;
}

float Camera::Aspect() const
{
    return static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
}

glm::mat4 Camera::ViewMatrix() const
{
    const Transform& t = GetTransform();
    const glm::vec3 eye = t.Position();
    return glm::lookAtLH(eye, eye + t.Forward(), t.Up());
}

glm::mat4 Camera::ProjectionMatrix() const
{
    return glm::perspectiveLH_NO(glm::radians(FieldOfView), Aspect(), NearClip, FarClip);
}

Ray Camera::ScreenPointToRay(glm::vec2 screenPoint) const
{
    // Pixels to the -1 to 1 range: on a 1080 wide screen, x = 270 gives -0.5.
    const glm::vec2 ndc{2.0f * screenPoint.x / static_cast<float>(Screen::Width()) - 1.0f,
                        2.0f * screenPoint.y / static_cast<float>(Screen::Height()) - 1.0f};
    const glm::mat4 inverse = glm::inverse(ProjectionMatrix() * ViewMatrix());
    // Depth -1 is the near plane and 1 the far one, matching the NO projection. The ray therefore
    // starts on the near plane, not at the eye.
    glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    return {glm::vec3(nearPoint), glm::normalize(glm::vec3(farPoint - nearPoint))};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const
{
    const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
    glm::vec4 clip = ProjectionMatrix() * view;
    // A point level with the eye has w = 0; the nudge keeps the division finite.
    if (clip.w == 0.0f) clip.w = 1e-6f;
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    // Points behind the camera also get an x and y, mirrored by the negative w, so callers must
    // look at the sign of z.
    return {(ndc.x + 1.0f) * 0.5f * static_cast<float>(Screen::Width()),
            (ndc.y + 1.0f) * 0.5f * static_cast<float>(Screen::Height()), view.z};
}

void Camera::PreRender() const
{
    for (const auto& c : GetGameObject().GetAllComponents())
        if (c->IsEnabled()) c->OnPreRender();
}

void Camera::PostRender() const
{
    for (const auto& c : GetGameObject().GetAllComponents())
        if (c->IsEnabled()) c->OnPostRender();
}
