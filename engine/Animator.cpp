/*
 * Plays keyframed clips on the object's transform through a small state machine. Set-up calls only
 * queue transitions by name; the next Evaluate turns those names into indices, so states may be
 * added after the transitions that lead to them. Each step then takes at most one transition and
 * ends in Apply, which advances the clock, samples the clip and writes the pose. Enter saves the
 * pose of the moment, and Apply blends from it.
 */
#include "engine/Animator.h"

#include <algorithm>
#include "engine/Time.h"
#include "engine/Transform.h"

namespace {
const std::string NO_STATE;
}

// [SECTION] AnimationClip

void AnimationClip::Sample(float time, glm::vec3& position, glm::vec3& euler) const
{
    // With no keys the outputs are left as the caller set them.
    if (keys.empty()) return;
    // fmod keeps the sign, so a negative time is shifted back into the clip: with length 2, -0.5
    // becomes 1.5. A zero length would make fmod return NaN, hence the check.
    if (loop && Length() > 0.0f) {
        time = std::fmod(time, Length());
        if (time < 0.0f) time += Length();
    }
    if (time <= keys.front().time) {
        position = keys.front().position;
        euler = keys.front().euler;
        return;
    }
    // The first key not before `time` ends the segment: keys at 0 and 2 with time 0.5 give u =
    // 0.25. Two keys at one time make a jump: the earlier holds at that instant, the later takes
    // over just after.
    for (size_t i = 1; i < keys.size(); ++i) {
        const Key& b = keys[i];
        if (time > b.time) continue;
        const Key& a = keys[i - 1];
        const float span = b.time - a.time;
        const float u = span > 0.0f ? (time - a.time) / span : 1.0f;
        position = a.position + (b.position - a.position) * u;
        euler = a.euler + (b.euler - a.euler) * u;
        return;
    }
    // Past the last key, a clip that does not loop holds its final pose.
    position = keys.back().position;
    euler = keys.back().euler;
}

// [SECTION] Set-up

void Animator::AddState(std::string name, AnimationClipPtr clip, float speed)
{
    mStates.push_back({std::move(name), std::move(clip), speed});
}

void Animator::AddTransition(std::string from, std::string trigger, std::string to, float blend)
{
    // Registered at once, so SetTrigger works before the first step; it must also run before
    // `trigger` is moved from below.
    FindOrAddTrigger(trigger);
    mPending.push_back({std::move(from), std::move(trigger), std::move(to), blend});
}

void Animator::AddExitTransition(std::string from, std::string to, float blend)
{
    mPending.push_back({std::move(from), {}, std::move(to), blend});
}

int Animator::FindState(std::string_view name) const
{
    for (size_t i = 0; i < mStates.size(); ++i)
        if (mStates[i].name == name) return static_cast<int>(i);
    return -1;
}

int Animator::FindTrigger(std::string_view name) const
{
    for (size_t i = 0; i < mTriggers.size(); ++i)
        if (mTriggers[i].name == name) return static_cast<int>(i);
    return -1;
}

int Animator::FindOrAddTrigger(std::string_view name)
{
    const int at = FindTrigger(name);
    if (at >= 0) return at;
    mTriggers.push_back({std::string(name), false});
    return static_cast<int>(mTriggers.size() - 1);
}

// [SECTION] Triggers and states

void Animator::SetTrigger(std::string_view trigger)
{
    if (const int at = FindTrigger(trigger); at >= 0) mTriggers[static_cast<size_t>(at)].set = true;
}

void Animator::ResetTrigger(std::string_view trigger)
{
    if (const int at = FindTrigger(trigger); at >= 0) mTriggers[static_cast<size_t>(at)].set = false;
}

bool Animator::IsTriggerSet(std::string_view trigger) const
{
    const int at = FindTrigger(trigger);
    return at >= 0 && mTriggers[static_cast<size_t>(at)].set;
}

bool Animator::HasTrigger(std::string_view trigger) const { return FindTrigger(trigger) >= 0; }

void Animator::Play(std::string_view state)
{
    // Apply with no time writes the first pose now rather than on the next step. Playing before
    // the first step also keeps Evaluate from entering state 0.
    if (const int at = FindState(state); at >= 0) {
        Enter(at, 0.0f);
        Apply(0.0f);
    }
}

const std::string& Animator::GetCurrentStateName() const
{
    // A reference is returned, so the case without a state needs a string that outlives the call.
    return mCurrent >= 0 ? mStates[static_cast<size_t>(mCurrent)].name : NO_STATE;
}

void Animator::Enter(int state, float blend)
{
    const Transform& t = GetTransform();
    // The start pose is read from the transform, not from the old clip, so a blend cut short by
    // another goes on from where it had got to.
    mBlendPosition = t.LocalPosition();
    mBlendRotation = t.LocalRotation();
    // This must come before mCurrent is set: the first state has no earlier one to blend from and
    // snaps into place.
    mBlend = mCurrent >= 0 ? blend : 0.0f;
    mBlendTime = 0.0f;
    mCurrent = state;
    mStateTime = 0.0f;
}

// [SECTION] Frame

void Animator::Update() { Evaluate(Time::DeltaTime()); }

void Animator::Evaluate(float dt)
{
    // Transitions added later are resolved on the next step and go to the end of the list. One
    // whose target state does not exist is dropped.
    if (!mPending.empty()) {
        for (const PendingTransition& p : mPending) {
            const int to = FindState(p.to);
            if (to < 0) continue;
            mTransitions.push_back({p.from.empty() ? -1 : FindState(p.from),
                                    p.trigger.empty() ? -1 : FindTrigger(p.trigger), to, p.blend});
        }
        mPending.clear();
    }
    if (mStates.empty()) return;
    if (mCurrent < 0) Enter(0, 0.0f);

    // At most one transition per step; a trigger is used up by the transition it fires.
    for (const Transition& tr : mTransitions) {
        // The first match in the order of adding wins.
        if (tr.from >= 0 && tr.from != mCurrent) continue;
        if (tr.trigger >= 0) {
            Trigger& trigger = mTriggers[static_cast<size_t>(tr.trigger)];
            if (!trigger.set) continue;
            // Cleared only when it fires: a trigger with no transition out of the current state
            // stays set until a state has one.
            trigger.set = false;
        } else {
            const State& s = mStates[static_cast<size_t>(mCurrent)];
            // mStateTime dates from the previous step, so the end pose is shown before the state
            // is left: a 1 s clip stepped by 0.4 reaches 1.2 on the third step and exits on the
            // fourth.
            if (tr.from < 0 || !s.clip || s.clip->loop || mStateTime < s.clip->Length()) continue;
        }
        Enter(tr.to, tr.blend);
        break;
    }
    Apply(dt);
}

void Animator::Apply(float dt)
{
    const State& s = mStates[static_cast<size_t>(mCurrent)];
    mStateTime += dt * s.speed;
    // A state without keys still counts its time but leaves the transform alone.
    if (!s.clip || s.clip->keys.empty()) return;
    Transform& t = GetTransform();
    glm::vec3 position = t.LocalPosition();
    glm::vec3 euler{0.0f};
    s.clip->Sample(mStateTime, position, euler);
    glm::quat rotation = glm::quat(glm::radians(euler));
    if (mBlend > 0.0f) {
        // The blend runs on plain dt, not on the state's speed: a 0.2 s blend stepped by 0.05 has
        // weight 0.25 after one step.
        mBlendTime += dt;
        const float w = std::min(mBlendTime / mBlend, 1.0f);
        position = mBlendPosition + (position - mBlendPosition) * w;
        rotation = glm::slerp(mBlendRotation, rotation, w);
        if (w >= 1.0f) mBlend = 0.0f;
    }
    if (s.clip->animatesPosition) t.SetLocalPosition(position);
    if (s.clip->animatesRotation) t.SetLocalRotation(rotation);
}
