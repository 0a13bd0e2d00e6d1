// RectMask — clips the node's children to its rectangle (axis-aligned bounds on screen), for drawing and for the
// pointer alike: a cell scrolled out of a list can neither be seen nor pressed.
#pragma once
#include "engine/Component.h"

class RectMask : public Component {};
