/*
 * Carries one tween from its delay through its start to its end. Advance uses up the delay, has
 * Begin capture the start value on the first running frame, then passes progress to Apply, which
 * writes through the setter or to a transform channel. Prepare must run before each use, because a
 * pooled record comes back with its last user's settings.
 */
#include "engine/tween/Tween.h"

#include <cmath>
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/tween/TweenLink.h"

Tween& Tween::SetLink(GameObject& object)
{
    // One link component serves all of the object's linked tweens.
    if (!object.GetComponent<TweenLink>()) object.AddComponent<TweenLink>();
    mLink = &object;
    return *this;
}

// Fields not reset here (mFrom, mTo, mBase, mChannel, mPoints) are filled by the maker or by Begin
// before Apply reads them.
void Tween::Prepare(TweenId id, KIND kind, float duration)
{
    mId = id;
    mKind = kind;
    mAlive = true;
    mStarted = false;
    mUnscaled = false;
    mEase = kind == KIND::VALUE ? Ease::OUT_QUAD : Ease::LINEAR;
    mDuration = duration > 0.0f ? duration : 0.0f;
    mDelay = 0.0f;
    mElapsed = 0.0f;
    mTarget = nullptr;
    mLink = nullptr;
    mOnComplete.Reset();
    mRead.Reset();
    mWrite.Reset();
    mTransform = nullptr;
    mSnapping = false;
    mPointCount = 0;
}

void Tween::Begin()
{
    mStarted = true;
    if (mKind == KIND::VALUE) {
        if (mRead) mFrom = mRead();
    } else if (mTransform) {
        mBase = ReadChannel();
    }
}

bool Tween::Advance(float dt)
{
    if (mDelay > 0.0f) {
        mDelay -= dt;
        if (mDelay > 0.0f) return false;
        // With 0.1 s of delay left and a 0.25 s frame, mDelay falls to -0.15 and 0.15 s of running
        // time remains.
        dt = -mDelay;               // the part of the frame after the delay counts
        mDelay = 0.0f;
    }
    if (!mStarted) Begin();
    mElapsed += dt;
    // A zero duration cannot be divided by, so such a tween finishes on its first step.
    const float progress = mDuration > 0.0f ? std::fmin(mElapsed / mDuration, 1.0f) : 1.0f;
    Apply(progress);
    return progress >= 1.0f;
}

void Tween::Apply(float progress)
{
    const float eased = EaseValue(mEase, progress);
    if (mKind == KIND::VALUE) {
        if (mWrite) mWrite(mFrom + (mTo - mFrom) * eased);
        return;
    }
    if (!mTransform || mPointCount == 0) return;
    // Waypoints are equally spaced in time; the walk starts from zero offset.
    const float at = eased * static_cast<float>(mPointCount);
    int segment = static_cast<int>(at);
    // At eased 1 the index equals mPointCount, one past the last; clamping gives the last segment
    // with u = 1.
    if (segment >= mPointCount) segment = mPointCount - 1;
    const float u = at - static_cast<float>(segment);
    const glm::vec3 from = segment == 0 ? glm::vec3(0.0f) : mPoints[static_cast<size_t>(segment - 1)];
    const glm::vec3 to = mPoints[static_cast<size_t>(segment)];
    glm::vec3 offset = from + (to - from) * EaseValue(Ease::IN_OUT_SINE, u);
    if (progress >= 1.0f) offset = glm::vec3(0.0f);
    glm::vec3 value = mBase + offset;
    if (mSnapping) value = glm::round(value);
    WriteChannel(value);
}

glm::vec3 Tween::ReadChannel() const
{
    switch (mChannel) {
    case CHANNEL::POSITION: return mTransform->LocalPosition();
    case CHANNEL::ROTATION: return mTransform->LocalEulerAngles();
    case CHANNEL::SCALE: return mTransform->LocalScale();
    }
    return glm::vec3(0.0f);
}

void Tween::WriteChannel(const glm::vec3& value)
{
    switch (mChannel) {
    case CHANNEL::POSITION: mTransform->SetLocalPosition(value); break;
    case CHANNEL::ROTATION: mTransform->SetLocalEulerAngles(value); break;
    case CHANNEL::SCALE: mTransform->SetLocalScale(value); break;
    }
}
