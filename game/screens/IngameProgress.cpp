/*
 * Turns a song position from 0 to 1 into the bar's fill, the marker's height and the stars earned.
 * SetProgress only stores the value, and the next Update applies the latest one, then sets it back
 * to -1 so that idle frames return at once. A value of exactly 0 also clears the star count
 * straight away.
 */
#include "game/screens/IngameProgress.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "game/screens/ScreenKit.h"
#include "game/screens/SoundEffects.h"

void IngameProgress::Update()
{
    if (mProgressValue < 0.0f) return;
    const float value = mProgressValue;
    if (ProgessBar) ProgessBar->SetValue(value);
    if (Flyer) Flyer->SetAnchoredPosition({0.0f, value * BAR_LENGTH - BAR_LENGTH * 0.5f});
    const int count = static_cast<int>(Stars.size());
    // A jump of the value can earn several stars in one frame.
    while (mStar < count && value >= FIRST_STAR + STAR_STEP * static_cast<float>(mStar)) {
        // Counted before the call, so GetStars is already right while PlayStar gets the zero-based
        // index.
        ++mStar;
        PlayStar(mStar - 1);
    }
    mProgressValue = -1.0f;
}

void IngameProgress::SetProgress(float value)
{
    if (value == 0.0f) {
        mStar = 0;
        ResetStars();
    }
    mProgressValue = value;
}

void IngameProgress::PlayStar(int index)
{
    SoundEffects::Play(SoundEffects::SOUND::STAR);
    Image* star = Stars[static_cast<size_t>(index)];
    if (!star) return;
    star->SetColor(ScreenKit::STAR_ON);
    RectTransform* rect = star->GetComponent<RectTransform>();
    Tweens::Kill(&rect->GetGameObject(), true);
    UiTweens::PunchScale(*rect, 0.7f, 0.45f, 8, 0.4f);
}

void IngameProgress::ResetStars()
{
    for (Image* star : Stars) {
        if (!star) continue;
        Tweens::Kill(&star->GetGameObject(), true);
        star->SetColor(ScreenKit::Hex(0xFFFFFF, 0.45f));
    }
}
