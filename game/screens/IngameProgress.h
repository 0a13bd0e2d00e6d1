// IngameProgress — the HUD's song progress: a bar, a marker that rides it and three stars earned at 0.4, 0.7 and
// 1.0 of the song. The session writes a pending value; the bar takes it once per frame.
#pragma once
#include <vector>
#include "engine/Component.h"

class Image;
class ProgressBar;
class RectTransform;

class IngameProgress : public Component {
public:
    static constexpr float BAR_LENGTH = 500.0f;          // the marker runs from -250 to 250 in its local y
    static constexpr float FIRST_STAR = 0.4f;
    static constexpr float STAR_STEP = 0.3f;

    void Update() override;

    // Reset the stars when the value is 0 (a start, retry or continue), then keep the value for the next frame.
    void SetProgress(float value);
    int GetStars() const { return mStar; }
    float GetPendingValue() const { return mProgressValue; }

    // Scene fields.
    ProgressBar* ProgessBar = nullptr;
    RectTransform* Flyer = nullptr;                      // the marker
    std::vector<Image*> Stars;                           // one per star, dim until earned

private:
    void PlayStar(int index);
    void ResetStars();

    int mStar = 0;
    float mProgressValue = -1.0f;                        // -1: nothing pending
};
