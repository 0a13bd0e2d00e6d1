// Collider — a trigger volume on an object: a box (Center, Size) or a sphere (Center, Radius) in the object's
// space, carried into the world by its transform, scale included. It takes part in contacts while the
// component is enabled and its object active; the volume's kind is its object's tag.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <glm/glm.hpp>
#include "engine/Component.h"

class Collider : public Component {
public:
    enum class SHAPE : int32_t { BOX, SPHERE };

    // The volume in world space, as the physics step sees it.
    struct WorldShape {
        SHAPE shape = SHAPE::BOX;
        glm::vec3 center{0.0f};
        std::array<glm::vec3, 3> axes{};     // box: unit axes
        glm::vec3 extents{0.0f};             // box: half sizes along the axes
        float radius = 0.0f;                 // sphere
        glm::vec3 boundsMin{0.0f}, boundsMax{0.0f};
    };

    Collider() = default;
    ~Collider() override;

    SHAPE Shape = SHAPE::BOX;
    glm::vec3 Center{0.0f};
    glm::vec3 Size{1.0f};
    float Radius = 0.5f;
    // Contacts are looked for only between pairs with at least one body volume (a runner, a projectile): the
    // scenery never meets itself, and a step costs bodies × volumes, not volumes².
    bool IsBody = false;

    void OnEnable() override;
    void OnDisable() override;

    uint32_t GetId() const { return mId; }
    const std::string& GetTag() const;
    bool IsRegistered() const { return mRegistered; }
    WorldShape ComputeWorldShape() const;
    bool Overlaps(const Collider& other) const;

private:
    friend class Physics;

    uint32_t mId = NextId();
    bool mRegistered = false;

    static uint32_t NextId();
};
