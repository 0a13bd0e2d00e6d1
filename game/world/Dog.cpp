/*
 * Restarts the head's dip on every call, so bobs in quick succession never stack.
 */
#include "game/world/Dog.h"

#include "engine/Transform.h"
#include "engine/tween/Tweens.h"

void Dog::Punch(float /*strength*/)
{
    if (!ObjectHead) return;
    Tweens::Kill(ObjectHead);
    Tweens::Punch(*ObjectHead, Tween::CHANNEL::POSITION, {0.0f, -0.2f, 0.0f}, PUNCH_TIME, PUNCH_VIBRATO, 0.0f);
}
