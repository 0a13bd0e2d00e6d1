// BackgroundBuilder — builds the background layer of the main scene: its camera, the full backdrop (star field
// material with "_HSVAAdjust"), the simple backdrop, the drifting particle field and the dog, all on
// Background::LAYER, far below the play field where only the background camera looks.
#pragma once
#include <glm/glm.hpp>

class Background;
class BackgroundBeat;
class Camera;
class Scene;

class BackgroundBuilder {
public:
    static constexpr glm::vec3 ORIGIN{0.0f, -1000.0f, 0.0f};
    static constexpr int PICTURE_COUNT = 6;           // "Backdrop0" … "Backdrop5"

    struct Built {
        Background* background = nullptr;
        BackgroundBeat* beat = nullptr;
        Camera* camera = nullptr;                     // the session's BGCamera
    };
    static Built Build(Scene& scene);     // with a BackgroundBeat on the root, bound to the background
};
