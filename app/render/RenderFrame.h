// RenderFrame — everything one frame draws, gathered from the scene as plain values: the backdrop, the lit
// meshes, the blob shadows and the billboards (particles, sparkles). The renderer only reads it.
#pragma once
#include <cstdint>
#include <vector>
#include <glm/glm.hpp>

class GpuMesh;
class GlTexture;

struct RenderFrame {
    struct Mesh {
        const GpuMesh* mesh = nullptr;
        glm::mat4 model{1.0f};
        glm::vec4 tint{1.0f};
        glm::vec3 emission{0.0f};
        bool fog = true;
    };
    struct Shadow {
        glm::vec3 position{0.0f};   // on the ground under the object
        glm::vec2 radius{0.5f};     // half-extents along x and z
        float alpha = 0.35f;
    };
    struct Billboard {
        enum class SHAPE : int32_t { DISC, GLOW, SPARKLE };
        glm::vec3 position{0.0f};
        float size = 0.1f;          // world units across
        glm::vec4 color{1.0f};
        SHAPE shape = SHAPE::DISC;
        bool additive = false;
    };
    struct Camera {
        glm::mat4 view{1.0f};
        glm::mat4 projection{1.0f};
        glm::vec3 position{0.0f};
    };
    struct Backdrop {
        bool visible = true;
        glm::vec4 hsvaAdjust{0.0f};         // the star material's "_HSVAAdjust"
        // Magenta-pink at rest, so that the themes' hue turns (-135, -95 and -35 degrees) land on blue, violet
        // and rose night skies.
        glm::vec3 zenith{0.26f, 0.04f, 0.20f};
        glm::vec3 horizon{1.0f, 0.56f, 0.62f};
        glm::vec3 ground{0.50f, 0.22f, 0.36f};
        float horizonY = 0.62f;             // screen height fraction of the horizon
        float scroll = 0.0f;
        float pulse = 0.0f;                 // 1 as a beat lands, fading to 0: the sky and its stars brighten
        const GlTexture* picture = nullptr;  // the simple backdrop, drawn instead of the sky when set
        glm::vec4 pictureTint{1.0f};
        // The land beyond the road's verges: the verges' grass, carried on to the horizon.
        glm::vec3 meadow{0.47f, 0.75f, 0.34f};
        bool meadowVisible = true;
    };

    Camera camera;
    Backdrop backdrop;
    // The background layer, seen by its own camera, before the world; its fog is the scene's setting as it
    // stood while that camera was gathered (the camera's own components may switch it off).
    Camera backdropCamera;
    bool backdropFog = false;
    std::vector<Mesh> backdropMeshes;
    std::vector<Billboard> backdropParticles;
    // The key light, as seen by a camera looking down +z; SceneView turns it with the camera's heading, so the
    // runner and the obstacles keep their lit faces towards the player after the camera turns round.
    static constexpr glm::vec3 KEY_LIGHT{0.35f, -0.8f, 0.45f};
    glm::vec3 lightDirection = KEY_LIGHT;
    glm::vec3 lightColor{0.80f, 0.74f, 0.66f};
    glm::vec3 skyAmbient{0.40f, 0.40f, 0.55f};
    glm::vec3 groundAmbient{0.22f, 0.17f, 0.22f};
    glm::vec3 fogColor{0.95f, 0.5f, 0.55f};
    glm::vec2 fogRange{28.0f, 72.0f};
    bool fog = true;                    // the scene's fog setting while the main camera was gathered
    float time = 0.0f;

    std::vector<Mesh> meshes;
    std::vector<Shadow> shadows;
    std::vector<Billboard> billboards;

    // A hash of the frame's solid content (cameras, meshes, shadows, sky and light): equal on two frames when
    // nothing in the world has moved. The clock (the stars' twinkle) and the particles stay out of it: their
    // slow ambient drift is what a resting screen shows at a lower rate.
    uint64_t StillSignature() const;

    void Clear()
    {
        meshes.clear();
        shadows.clear();
        billboards.clear();
        backdropParticles.clear();
        backdropMeshes.clear();
    }
};
