// HudOverlay — draws the in-run HUD that AppViews holds: progress bar with three stars, lives as ball icons,
// score, combo word, diamond counter with flying diamonds, the touch hint, loading and the result card.
#pragma once
#include "app/render/GlTexture.h"
#include "engine/Color.h"

class AppViews;
class Canvas2D;
class Font;

class HudOverlay {
public:
    bool Init();
    // `ballColor` tints the life icons (the selected ball's colour); `time` drives the pulses (real seconds).
    void Draw(Canvas2D& canvas, Font& font, const AppViews& views, const Color& ballColor, float time);

private:
    void DrawProgress(Canvas2D& canvas, Font& font, const AppViews& views);
    void DrawLives(Canvas2D& canvas, const AppViews& views, const Color& ballColor);
    void DrawScore(Canvas2D& canvas, Font& font, const AppViews& views);
    void DrawDiamonds(Canvas2D& canvas, Font& font, const AppViews& views);
    void DrawPrompts(Canvas2D& canvas, Font& font, const AppViews& views, float time);
    void DrawResult(Canvas2D& canvas, Font& font, const AppViews& views);

    GlTexture mBall;
    GlTexture mGem;
    GlTexture mPanel;
    GlTexture mDisc;
};
