// Tween — one running change of a value over time: a number, vector or colour through a getter and a setter, or
// a shake or punch of a transform. Made and stepped by Tweens, which pools the records; keep a TweenId, never a
// reference, past the statement that made it (a finished record is reused).
#pragma once
#include <array>
#include <cstdint>
#include <utility>
#include <glm/glm.hpp>
#include "engine/tween/Ease.h"
#include "engine/tween/InlineFunction.h"

class GameObject;
class Transform;

using TweenId = uint64_t;

class Tween {
public:
    enum class KIND : int32_t { VALUE, SHAKE, PUNCH };
    enum class CHANNEL : int32_t { POSITION, ROTATION, SCALE };   // what a shake or punch moves (local values)
    static constexpr int MAX_POINTS = 64;                         // waypoints of a shake or punch

    using Reader = InlineFunction<glm::vec4(), 48>;
    using Writer = InlineFunction<void(const glm::vec4&), 48>;
    using Completion = InlineFunction<void(), 64>;

    // Settings, chained at creation: Tweens::To(...).SetEase(Ease::LINEAR).OnComplete([this] { ... });
    Tween& SetEase(Ease ease) { mEase = ease; return *this; }
    Tween& SetDelay(float seconds) { mDelay = seconds > 0.0f ? seconds : 0.0f; return *this; }
    Tween& SetUnscaled(bool unscaled = true) { mUnscaled = unscaled; return *this; }   // runs on while paused
    Tween& SetTarget(const void* target) { mTarget = target; return *this; }         // the key for Tweens::Kill
    // Killed, without completing, when the object is destroyed: for tweens that write into an object's parts.
    Tween& SetLink(GameObject& object);
    template <typename F> Tween& OnComplete(F&& function) { mOnComplete.Set(std::forward<F>(function)); return *this; }

    TweenId GetId() const { return mId; }
    const void* GetTarget() const { return mTarget; }
    KIND GetKind() const { return mKind; }
    float GetDuration() const { return mDuration; }
    float GetElapsed() const { return mElapsed; }

private:
    friend class Tweens;

    void Prepare(TweenId id, KIND kind, float duration);
    void Begin();                      // captures the start value once the delay is over
    bool Advance(float dt);            // true when it has reached its end
    void Apply(float progress);
    glm::vec3 ReadChannel() const;
    void WriteChannel(const glm::vec3& value);

    TweenId mId = 0;
    KIND mKind = KIND::VALUE;
    bool mAlive = false;
    bool mStarted = false;
    bool mUnscaled = false;
    Ease mEase = Ease::OUT_QUAD;
    float mDuration = 0.0f;
    float mDelay = 0.0f;
    float mElapsed = 0.0f;
    const void* mTarget = nullptr;
    const GameObject* mLink = nullptr;
    Completion mOnComplete;

    // VALUE: from is read when the tween begins.
    Reader mRead;
    Writer mWrite;
    glm::vec4 mFrom{0.0f};
    glm::vec4 mTo{0.0f};

    // SHAKE, PUNCH: offsets from the value the channel had when the tween began; the last one is zero.
    Transform* mTransform = nullptr;
    CHANNEL mChannel = CHANNEL::POSITION;
    bool mSnapping = false;
    glm::vec3 mBase{0.0f};
    std::array<glm::vec3, MAX_POINTS> mPoints{};
    int mPointCount = 0;
};
