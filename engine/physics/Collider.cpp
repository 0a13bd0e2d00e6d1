/*
 * Enters and removes a volume in the physics registry as the component is enabled and disabled,
 * and builds the world-space shape that overlap tests compare. Nothing is cached: each test
 * computes the shape again from the current transform.
 */
#include "engine/physics/Collider.h"

#include <cmath>
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/Physics.h"

uint32_t Collider::NextId()
{
    static uint32_t next = 1;
    return next++;
}

Collider::~Collider()
{
    // The registry holds raw pointers, so a volume must not die while still listed.
    if (mRegistered) Physics::Unregister(this);
}

void Collider::OnEnable() { Physics::Register(this); }

void Collider::OnDisable() { Physics::Unregister(this); }

const std::string& Collider::GetTag() const { return GetGameObject().GetTag(); }

Collider::WorldShape Collider::ComputeWorldShape() const
{
    const glm::mat4 m = GetTransform().LocalToWorldMatrix();
    WorldShape w;
    w.shape = Shape;
    w.center = glm::vec3(m * glm::vec4(Center, 1.0f));
    if (Shape == SHAPE::SPHERE) {
        // A sphere stays a sphere under uneven scale by taking the largest axis: Radius 0.5 under
        // scale (1, 2, 3) becomes 1.5.
        const float scale = std::fmax(std::fmax(glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1]))),
                                      glm::length(glm::vec3(m[2])));
        w.radius = std::fabs(Radius) * scale;
        w.boundsMin = w.center - glm::vec3(w.radius);
        w.boundsMax = w.center + glm::vec3(w.radius);
        return w;
    }
    static const glm::vec3 CANONICAL[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    glm::vec3 reach{0.0f};
    for (int k = 0; k < 3; ++k) {
        const glm::vec3 column{m[k]};
        const float length = glm::length(column);
        // An axis scaled to nothing has no direction to normalise and would divide by zero, so a
        // fixed unit axis stands in.
        w.axes[static_cast<size_t>(k)] = length > 1e-9f ? column / length : CANONICAL[k];
        w.extents[k] = std::fabs(Size[k]) * 0.5f * length;
        // Sums each half size projected on the world axes: half sizes of 1 turned 45 degrees about
        // z reach about 1.41 in x and y, and 1 in z.
        reach += glm::abs(w.axes[static_cast<size_t>(k)]) * w.extents[k];
    }
    w.boundsMin = w.center - reach;
    w.boundsMax = w.center + reach;
    return w;
}

bool Collider::Overlaps(const Collider& other) const
{
    return Physics::Overlap(ComputeWorldShape(), other.ComputeWorldShape());
}
