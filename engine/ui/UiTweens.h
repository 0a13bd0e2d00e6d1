// UiTweens — the UI's tweens on the engine's tween engine: scale punch, fade of a canvas group, move of an
// anchored position, scale to a size. Each answers the tween so eases, delays and completions chain on; each is
// keyed on its node's object (Tweens::Kill(&object)) and dies with it.
#pragma once
#include <glm/glm.hpp>
#include "engine/tween/Tween.h"

class CanvasGroup;
class RectTransform;

namespace UiTweens {
Tween& PunchScale(RectTransform& rect, float punch, float duration, int vibrato = 10, float elasticity = 1.0f);
Tween& Fade(CanvasGroup& group, float alpha, float duration);
Tween& Move(RectTransform& rect, glm::vec2 anchoredPosition, float duration);
Tween& Scale(RectTransform& rect, float scale, float duration);
}
