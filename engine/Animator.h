// Animator — moves its object's transform by keyframed clips, one state at a time; named triggers switch states
// (SetTrigger stays set until a transition uses it or ResetTrigger clears it). Steps in its own Update on the
// scaled frame time, so a paused game holds its poses.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include "engine/Component.h"

// A keyframed clip of local position and rotation (Euler degrees, interpolated per component, so a half turn
// keyed in steps turns the way it is keyed).
struct AnimationClip {
    struct Key {
        float time = 0.0f;
        glm::vec3 position{0.0f};
        glm::vec3 euler{0.0f};
    };

    std::string name;
    bool loop = false;
    bool animatesPosition = true;
    bool animatesRotation = true;
    std::vector<Key> keys;                 // in time order

    float Length() const { return keys.empty() ? 0.0f : keys.back().time; }
    void Sample(float time, glm::vec3& position, glm::vec3& euler) const;
};

using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

class Animator : public Component {
public:
    // The first state added is the one the animator starts in.
    void AddState(std::string name, AnimationClipPtr clip, float speed = 1.0f);
    // On `trigger`, from state `from` (empty: from any state) to `to`, blending poses over `blend` seconds.
    void AddTransition(std::string from, std::string trigger, std::string to, float blend = 0.0f);
    // When the clip of `from` has played to its end (clips that do not loop).
    void AddExitTransition(std::string from, std::string to, float blend = 0.0f);

    void SetTrigger(std::string_view trigger);      // a name no transition uses is ignored
    void ResetTrigger(std::string_view trigger);
    bool IsTriggerSet(std::string_view trigger) const;
    bool HasTrigger(std::string_view trigger) const;
    void Play(std::string_view state);              // straight into a state, no blend

    const std::string& GetCurrentStateName() const;
    float GetStateTime() const { return mStateTime; }

    void Update() override;
    void Evaluate(float dt);                        // one step; Update passes the scaled frame time

private:
    struct State {
        std::string name;
        AnimationClipPtr clip;
        float speed = 1.0f;
    };
    struct Transition {
        int from = -1;                              // -1: any state
        int trigger = -1;                           // -1: at the end of the clip
        int to = 0;
        float blend = 0.0f;
    };
    struct Trigger {
        std::string name;
        bool set = false;
    };

    int FindState(std::string_view name) const;
    int FindOrAddTrigger(std::string_view name);
    int FindTrigger(std::string_view name) const;
    void Enter(int state, float blend);
    void Apply(float dt);

    std::vector<State> mStates;
    std::vector<Transition> mTransitions;
    std::vector<Trigger> mTriggers;
    // Transitions are named before every state exists; names are resolved on the first step.
    struct PendingTransition {
        std::string from, trigger, to;
        float blend;
    };
    std::vector<PendingTransition> mPending;
    int mCurrent = -1;
    float mStateTime = 0.0f;
    float mBlend = 0.0f;
    float mBlendTime = 0.0f;
    glm::vec3 mBlendPosition{0.0f};
    glm::quat mBlendRotation{1.0f, 0.0f, 0.0f, 0.0f};
};
