// RenderSettings — scene-wide drawing settings the app reads each frame: distance fog and the ambient light.
#pragma once
#include "engine/Color.h"

struct RenderSettings {
    static inline bool Fog = true;
    static inline Color FogColor{0.62f, 0.78f, 0.95f, 1.0f};
    static inline float FogStart = 28.0f;         // world units from the camera
    static inline float FogEnd = 72.0f;
    static inline Color AmbientLight{0.45f, 0.47f, 0.55f, 1.0f};
};
