/*
 * Keeps the registered volumes in one shared World and, at each step, takes a snapshot of their
 * shapes, tests the pairs, sorts the hits by key and compares them with the previous step's keys
 * to find new contacts. Handlers run only after all of that, so what they register or remove does
 * not disturb the loops over the volume list. World has no lock, so stepping and registering
 * belong on one thread.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <vector>
#include "engine/FrameDriver.h"
#include "engine/GameObject.h"

namespace {

struct Pair {
    uint64_t key;           // lower id in the high half
    Collider* a;
    Collider* b;
    bool operator<(const Pair& other) const { return key < other.key; }
};

struct World {
    std::vector<Collider*> colliders;     // registration order, so contacts are reported in a stable order
    // Matches colliders by index; an entry is current only where `taking` is 1, and may be left
    // over from an earlier step elsewhere.
    std::vector<Collider::WorldShape> shapes;
    std::vector<uint8_t> taking;          // this step: the volume takes part
    std::vector<Pair> current;
    std::vector<uint64_t> previous;       // keys of the last step's pairs, sorted
    std::vector<uint64_t> keys;
    std::vector<Pair> entered;
};

// Never destroyed: volumes destroyed after main's scope still unregister on the way out.
World& GetWorld()
{
    static World* world = new World;
    return *world;
}

bool BoundsOverlap(const Collider::WorldShape& a, const Collider::WorldShape& b)
{
    // Bounds that merely touch count as overlapping, so the exact tests decide those cases.
    return a.boundsMin.x <= b.boundsMax.x && b.boundsMin.x <= a.boundsMax.x && a.boundsMin.y <= b.boundsMax.y &&
           b.boundsMin.y <= a.boundsMax.y && a.boundsMin.z <= b.boundsMax.z && b.boundsMin.z <= a.boundsMax.z;
}

bool SphereSphere(const Collider::WorldShape& a, const Collider::WorldShape& b)
{
    const glm::vec3 d = a.center - b.center;
    const float r = a.radius + b.radius;
    // Comparing squares avoids a square root; spheres that just touch count as overlapping.
    return glm::dot(d, d) <= r * r;
}

bool SphereBox(const Collider::WorldShape& sphere, const Collider::WorldShape& box)
{
    const glm::vec3 d = sphere.center - box.center;
    glm::vec3 closest{0.0f};
    for (size_t k = 0; k < 3; ++k) {
        // Clamping the centre's offset along each box axis gives the nearest point of the box:
        // with a half size of 1 and the centre 3 along, the nearest point is at 1 and the gap is
        // 2. A centre inside the box gives a gap of zero.
        const float along = std::clamp(glm::dot(d, box.axes[k]), -box.extents[static_cast<int>(k)], box.extents[static_cast<int>(k)]);
        closest += box.axes[k] * along;
    }
    const glm::vec3 gap = d - closest;
    return glm::dot(gap, gap) <= sphere.radius * sphere.radius;
}

// Separating axes of two oriented boxes: their 3 + 3 face axes and the 9 edge cross products.
bool BoxBox(const Collider::WorldShape& a, const Collider::WorldShape& b)
{
    constexpr float EPSILON = 1e-6f;
    float r[3][3], absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = glm::dot(a.axes[static_cast<size_t>(i)], b.axes[static_cast<size_t>(j)]);
            // Nearly parallel edges have a cross product close to zero, where rounding alone could
            // seem to separate the boxes. The small addition tips such cases towards overlap.
            absR[i][j] = std::fabs(r[i][j]) + EPSILON;
        }
    const glm::vec3 d = b.center - a.center;
    // From here the work is done in a's frame: t is the offset between centres along a's axes, and
    // r turns b's axes into that frame. One axis with a gap is enough to answer false.
    const float t[3] = {glm::dot(d, a.axes[0]), glm::dot(d, a.axes[1]), glm::dot(d, a.axes[2])};
    const glm::vec3& ea = a.extents;
    const glm::vec3& eb = b.extents;
    for (int i = 0; i < 3; ++i)
        if (std::fabs(t[i]) > ea[i] + eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2]) return false;
    for (int j = 0; j < 3; ++j) {
        const float along = std::fabs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]);
        if (along > ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j] + eb[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            // The axis is a's edge i crossed with b's edge j. It is not normalised, which is
            // harmless because the distance and both radii carry the same factor.
            const float along = std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]);
            const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            if (along > ra + rb) return false;
        }
    }
    return true;
}

// Reaches every active component of the object that owns `to`, not just the collider itself.
void Deliver(Collider& to, Collider& other)
{
    GameObject& object = to.GetGameObject();
    const auto& components = object.GetAllComponents();
    // Walks by index because a handler may add components, which could invalidate an iterator.
    // Activity is asked for each component in turn, since an earlier handler may have switched a
    // later one off.
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (c->IsActiveAndEnabled()) c->OnTriggerEnter(other);
    }
}

bool StillTakingPart(const Collider& c) { return c.IsRegistered() && c.IsActiveAndEnabled(); }

} // namespace

void Physics::Install(FrameDriver& driver)
{
    driver.AddFixedStepHook([] { Step(); });
}

bool Physics::Overlap(const Collider::WorldShape& a, const Collider::WorldShape& b)
{
    // The cheap bounds test rejects distant pairs before any exact test runs.
    if (!BoundsOverlap(a, b)) return false;
    const bool aSphere = a.shape == Collider::SHAPE::SPHERE, bSphere = b.shape == Collider::SHAPE::SPHERE;
    if (aSphere && bSphere) return SphereSphere(a, b);
    if (aSphere) return SphereBox(a, b);
    // SphereBox expects the sphere first, so the arguments are swapped.
    if (bSphere) return SphereBox(b, a);
    return BoxBox(a, b);
}

void Physics::Step()
{
    World& w = GetWorld();
    const size_t n = w.colliders.size();
    w.shapes.resize(n);
    w.taking.assign(n, 0);
    bool anyBody = false;
    for (size_t i = 0; i < n; ++i) {
        Collider* c = w.colliders[i];
        if (!c->IsActiveAndEnabled()) continue;
        w.taking[i] = 1;
        w.shapes[i] = c->ComputeWorldShape();
        anyBody = anyBody || c->IsBody;
    }

    w.current.clear();
    // Without a body there is nothing to pair, but the code below still runs so that the previous
    // contacts are cleared.
    if (anyBody)
        for (size_t i = 0; i < n; ++i) {
            if (!w.taking[i] || !w.colliders[i]->IsBody) continue;
            for (size_t j = 0; j < n; ++j) {
                if (j == i || !w.taking[j]) continue;
                Collider* a = w.colliders[i];
                Collider* b = w.colliders[j];
                // Two bodies at indices 0 and 2 meet when i is 0 and are skipped when i is 2. A
                // volume that is no body never takes the outer role, so it must be tested even
                // when j is below i.
                if (b->IsBody && j < i) continue;                       // already met from the other side
                if (&a->GetGameObject() == &b->GetGameObject()) continue;  // an object never touches itself
                if (!Overlap(w.shapes[i], w.shapes[j])) continue;
                // Ordering by id gives a pair the same key whichever side found it: ids 7 and 3
                // both ways give 3 in the high half and 7 in the low half.
                if (a->mId > b->mId) std::swap(a, b);
                w.current.push_back({(static_cast<uint64_t>(a->mId) << 32) | b->mId, a, b});
            }
        }
    // The comparison below needs both lists in ascending order; this also delivers contacts by
    // lower id first.
    std::sort(w.current.begin(), w.current.end());

    // New pairs are those absent from the last step.
    w.entered.clear();
    w.keys.clear();
    // p only moves forward, so one pass is enough. With previous keys 5 and 9 and current keys 5
    // and 7, 5 is matched, while 7 stops at 9 and is new.
    size_t p = 0;
    for (const Pair& pair : w.current) {
        w.keys.push_back(pair.key);
        while (p < w.previous.size() && w.previous[p] < pair.key) ++p;
        if (p < w.previous.size() && w.previous[p] == pair.key) continue;
        w.entered.push_back(pair);
    }
    // Stored before any handler runs, so ContactCount called from a handler already answers for
    // this step.
    w.previous.swap(w.keys);

    // A handler may switch volumes off (a jump makes the rest of a log harmless): such a pair is skipped, and
    // since it is gone from the next step it will count as new if it overlaps again later.
    for (const Pair& pair : w.entered) {
        if (!StillTakingPart(*pair.a) || !StillTakingPart(*pair.b)) continue;
        Deliver(*pair.a, *pair.b);
        // The first delivery may have switched off either volume, in which case the other side
        // hears nothing.
        if (!StillTakingPart(*pair.a) || !StillTakingPart(*pair.b)) continue;
        Deliver(*pair.b, *pair.a);
    }
}

size_t Physics::ColliderCount() { return GetWorld().colliders.size(); }

size_t Physics::ContactCount() { return GetWorld().previous.size(); }

void Physics::ForgetContacts() { GetWorld().previous.clear(); }

void Physics::Register(Collider* collider)
{
    // A second entry for the same volume would produce its pairs twice.
    if (collider->mRegistered) return;
    collider->mRegistered = true;
    GetWorld().colliders.push_back(collider);
}

void Physics::Unregister(Collider* collider)
{
    if (!collider->mRegistered) return;
    collider->mRegistered = false;
    // Keeps the order of the remaining volumes, at the cost of a search through the list.
    std::erase(GetWorld().colliders, collider);
}
