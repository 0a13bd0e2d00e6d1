#include <cmath>
#include "common/EngineFixture.h"
#include "game/core/Utils.h"

// The camera sits 10 units behind and 5 above the road, pitched down 30°, with a 60° vertical field of view on a
// 1080 × 1920 screen. A screen point at horizontal NDC u projects to x = eye.x + u · tan 30° · (9/16) · 10 / cos 30°
// on the plane z = 0, whatever the vertical position of the plane's hit (here the ray through the middle row).
class UtilsProjection : public EngineFixture {};

TEST_F(UtilsProjection, GetXByInputPositionMeetsThePlaneOfTheTransform)
{
    Screen::SetSize(1080, 1920);
    Scene& scene = SceneManager::LoadScene("Main");
    GameObject* eye = scene.CreateGameObject("Camera");
    eye->SetTag("MainCamera");
    eye->GetTransform().SetLocalEulerAngles({30.0f, 0.0f, 0.0f});
    eye->AddComponent<Camera>()->FieldOfView = 60.0f;
    GameObject* runner = scene.CreateGameObject("Runner");

    const float halfWidthAtPlane = std::tan(glm::radians(30.0f)) * (1080.0f / 1920.0f) * 10.0f / std::cos(glm::radians(30.0f));
    struct Case { const char* name; float eyeX; float screenX; float runnerZ; float expected; };
    const Case CASES[] = {
        {"centre", 0.0f, 540.0f, 0.0f, 0.0f},
        {"right edge", 0.0f, 1080.0f, 0.0f, halfWidthAtPlane},
        {"left quarter", 0.0f, 270.0f, 0.0f, -0.5f * halfWidthAtPlane},
        {"camera moved right", 2.0f, 1080.0f, 0.0f, 2.0f + halfWidthAtPlane},
        {"plane further away", 0.0f, 1080.0f, 10.0f, 2.0f * halfWidthAtPlane},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        eye->GetTransform().SetLocalPosition({c.eyeX, 5.0f, -10.0f});
        runner->GetTransform().SetLocalPosition({0.0f, 0.0f, c.runnerZ});
        EXPECT_NEAR(Utils::GetXByInputPosition(runner->GetTransform(), {c.screenX, 960.0f}), c.expected, 1e-3f);
    }
    EXPECT_NEAR(halfWidthAtPlane, 3.75f, 1e-4f);
}
