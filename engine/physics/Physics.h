// Physics — trigger contacts. Each fixed step finds the overlapping pairs of volumes and, for every pair that
// did not overlap at the previous step, calls OnTriggerEnter on the components of both objects, once. A pair
// that separates (or where a volume is switched off) may enter again later. Buffers are reused: a step
// allocates nothing once they have grown to the scene's size.
#pragma once
#include <cstddef>
#include <cstdint>
#include "engine/physics/Collider.h"

class FrameDriver;

class Physics {
public:
    static void Install(FrameDriver& driver);     // adds Step as a fixed-step hook
    static void Step();

    static bool Overlap(const Collider::WorldShape& a, const Collider::WorldShape& b);
    static size_t ColliderCount();                // volumes taking part
    static size_t ContactCount();                 // pairs overlapping at the last step
    static void ForgetContacts();                 // tests: every overlap counts as new at the next step

private:
    friend class Collider;
    static void Register(Collider* collider);
    static void Unregister(Collider* collider);
};
