/*
 * Kills the object's linked tweens, without completing them, when the component is destroyed.
 */
#include "engine/tween/TweenLink.h"

#include "engine/tween/Tweens.h"

TweenLink::~TweenLink() { Tweens::KillLinked(&GetGameObject()); }
