/*
 * Works out world values from local ones in a tree of nodes. The world getters climb through
 * mParent to the root on each call, and the world setters undo the parent's part to store a local
 * value. Nothing is cached, so a moved parent shows at once in its children.
 */
#include "engine/Transform.h"

#include <algorithm>
#include <string_view>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>
#include "engine/GameObject.h"

glm::vec3 Transform::LocalEulerAngles() const
{
    return glm::degrees(glm::eulerAngles(mLocalRotation));
}

void Transform::SetLocalEulerAngles(const glm::vec3& degrees)
{
    mLocalRotation = glm::quat(glm::radians(degrees));
}

glm::mat4 Transform::LocalMatrix() const
{
    glm::mat4 m = glm::translate(glm::mat4(1.0f), mLocalPosition);
    m *= glm::mat4_cast(mLocalRotation);
    // Scale applies first, then rotation, then translation: with scale 2, no rotation and position
    // (5,0,0), the point (1,0,0) lands at (7,0,0).
    return glm::scale(m, mLocalScale);
}

glm::mat4 Transform::LocalToWorldMatrix() const
{
    return mParent ? mParent->LocalToWorldMatrix() * LocalMatrix() : LocalMatrix();
}

glm::vec3 Transform::Position() const
{
    return mParent ? glm::vec3(mParent->LocalToWorldMatrix() * glm::vec4(mLocalPosition, 1.0f)) : mLocalPosition;
}

void Transform::SetPosition(const glm::vec3& position)
{
    // Under an unrotated, unscaled parent at x = 10, world x = 12 is stored as local x = 2.
    mLocalPosition = mParent ? glm::vec3(glm::inverse(mParent->LocalToWorldMatrix()) * glm::vec4(position, 1.0f))
                             : position;
}

glm::quat Transform::Rotation() const
{
    return mParent ? mParent->Rotation() * mLocalRotation : mLocalRotation;
}

void Transform::SetRotation(const glm::quat& rotation)
{
    mLocalRotation = mParent ? glm::inverse(mParent->Rotation()) * rotation : rotation;
}

glm::vec3 Transform::LossyScale() const
{
    return mParent ? mParent->LossyScale() * mLocalScale : mLocalScale;
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& up)
{
    glm::vec3 direction = target - Position();
    // A target this close gives no direction to normalise, so the rotation stays.
    if (glm::length(direction) < 1e-6f) return;
    SetRotation(glm::quatLookAtLH(glm::normalize(direction), up));
}

void Transform::SetParent(Transform* parent)
{
    // Refusing a descendant keeps the tree free of loops, in which the world getters would recurse
    // without end.
    if (parent == mParent || parent == this || (parent && parent->IsChildOf(*this))) return;
    if (mParent) std::erase(mParent->mChildren, this);
    mParent = parent;
    if (mParent) mParent->mChildren.push_back(this);
}

void Transform::SetSiblingIndex(size_t index)
{
    if (!mParent) return;
    std::vector<Transform*>& siblings = mParent->mChildren;
    std::erase(siblings, this);
    // The index counts places after this node is taken out: moving a to 2 in [a, b, c] gives [b,
    // c, a].
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(std::min(index, siblings.size())), this);
}

size_t Transform::GetSiblingIndex() const
{
    if (!mParent) return 0;
    const std::vector<Transform*>& siblings = mParent->mChildren;
    return static_cast<size_t>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

Transform* Transform::Find(std::string_view path) const
{
    const Transform* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : at->mChildren)
            if (child->GetGameObject().GetName() == name) { next = child; break; }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    // An empty path finds nothing, not this node.
    return at == this ? nullptr : const_cast<Transform*>(at);
}

// A node counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const
{
    for (const Transform* at = this; at; at = at->mParent)
        if (at == &other) return true;
    return false;
}
