// Dog — a decorative figure beside the simple backdrop whose head bobs when the background's particles swell.
#pragma once
#include "engine/Component.h"

class Transform;

class Dog : public Component {
public:
    static constexpr float PUNCH_TIME = 0.5f;
    static constexpr int PUNCH_VIBRATO = 10;

    // Stops the head's running tweens and bobs it down and back; `strength` is not used.
    void Punch(float strength);

    Transform* ObjectHead = nullptr;     // scene field: the head
};
