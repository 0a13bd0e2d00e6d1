/*
 * Clamps a value to its range and shows its fraction on the fill image, by fill amount or by
 * anchors.
 */
#include "engine/ui/ProgressBar.h"

#include <algorithm>
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

void ProgressBar::SetValue(float value)
{
    // Ordered first, because std::clamp needs low <= high.
    const float low = std::min(MinValue, MaxValue), high = std::max(MinValue, MaxValue);
    mValue = std::clamp(value, low, high);
    Apply();
}

float ProgressBar::GetNormalized() const
{
    // Equal limits give 0 instead of a division by zero; 30 in a range of 20 to 60 gives 0.25.
    return MaxValue > MinValue ? std::clamp((mValue - MinValue) / (MaxValue - MinValue), 0.0f, 1.0f) : 0.0f;
}

void ProgressBar::Apply()
{
    if (!Fill) return;
    const float t = GetNormalized();
    if (Mode == MODE::FILL_AMOUNT) {
        Fill->SetFillAmount(t);
        return;
    }
    RectTransform* rect = Fill->GetComponent<RectTransform>();
    if (!rect) return;
    // The right anchor alone sets the width: t = 0.25 covers a quarter of the parent.
    rect->AnchorMin.x = 0.0f;
    rect->AnchorMax.x = t;
    rect->SizeDelta.x = 0.0f;
    rect->SetAnchoredPosition({0.0f, rect->GetAnchoredPosition().y});
    Fill->SetEnabled(t > 0.0f);                // an empty bar shows no sliver of fill
}
