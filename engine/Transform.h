// Transform — where a GameObject is: local position, rotation and scale under its parent, and the hierarchy.
// The world is left-handed: +x right, +y up, +z forward (down the road).
#pragma once
#include <string_view>
#include <vector>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : mGameObject(&owner) {}

    GameObject& GetGameObject() const { return *mGameObject; }

    // Local values, relative to the parent.
    const glm::vec3& LocalPosition() const { return mLocalPosition; }
    void SetLocalPosition(const glm::vec3& position) { mLocalPosition = position; }
    const glm::quat& LocalRotation() const { return mLocalRotation; }
    void SetLocalRotation(const glm::quat& rotation) { mLocalRotation = rotation; }
    glm::vec3 LocalEulerAngles() const;                       // degrees
    void SetLocalEulerAngles(const glm::vec3& degrees);
    const glm::vec3& LocalScale() const { return mLocalScale; }
    void SetLocalScale(const glm::vec3& scale) { mLocalScale = scale; }

    // World values: computed from the chain of parents on each call.
    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& position);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& rotation);
    glm::vec3 LossyScale() const;
    glm::mat4 LocalMatrix() const;
    glm::mat4 LocalToWorldMatrix() const;
    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
    void LookAt(const glm::vec3& target, const glm::vec3& up = {0, 1, 0});

    // Hierarchy. SetParent keeps the local values (the child moves with its new parent).
    Transform* GetParent() const { return mParent; }
    void SetParent(Transform* parent);
    const std::vector<Transform*>& GetChildren() const { return mChildren; }
    size_t ChildCount() const { return mChildren.size(); }
    Transform* GetChild(size_t index) const { return index < mChildren.size() ? mChildren[index] : nullptr; }
    // Moves this node to `index` among its parent's children (the last place when `index` is past the end).
    void SetSiblingIndex(size_t index);
    size_t GetSiblingIndex() const;
    // A child by name, or a path of names joined by '/'.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& other) const;

private:
    GameObject* mGameObject;
    Transform* mParent = nullptr;
    std::vector<Transform*> mChildren;
    glm::vec3 mLocalPosition{0.0f};
    glm::quat mLocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 mLocalScale{1.0f};
};
