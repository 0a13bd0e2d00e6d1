// ErrorScreen — what the window shows when the game cannot start or go on: what went wrong as a heading, where
// and why below it (wrapped to the panel, long paths broken at their slashes), and "press any key to quit".
#pragma once
#include <string>
#include <vector>
#include "app/render/GlTexture.h"

class Canvas2D;
class Font;

class ErrorScreen {
public:
    bool Init();
    // `what` is the heading ("The song list could not be read"); `detail` the where and why.
    void Show(std::string what, std::string detail);
    // On the 1080 x 1920 reference canvas; `time` (real seconds since it showed) drives the prompt's pulse.
    void Draw(Canvas2D& canvas, Font& font, float time);

private:
    std::string mWhat;
    std::string mDetail;
    std::vector<std::string> mLines;      // laid out on the first draw, when the font can measure
    std::vector<std::string> mHeading;
    float mLaidOutScale = 0.0f;
    GlTexture mPanel;
    GlTexture mDisc;
    GlTexture mBall;
    GlTexture mSky;
};
