// TweenLink — added to an object by Tween::SetLink: when the object goes, its linked tweens go with it, so no
// tween writes into a destroyed transform or material.
#pragma once
#include "engine/Component.h"

class TweenLink : public Component {
public:
    // The destructor rather than OnDestroy: an object destroyed before it was ever active gets no OnDestroy.
    ~TweenLink() override;
};
