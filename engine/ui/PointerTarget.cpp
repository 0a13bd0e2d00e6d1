/*
 * Has the event system drop a target that is being destroyed.
 */
#include "engine/ui/PointerTarget.h"

#include "engine/ui/EventSystem.h"

PointerTarget::~PointerTarget() { EventSystem::Forget(this); }
