// HudOverlay — draws the in-run HUD that AppViews holds: progress bar with three stars, lives as ball icons,
// score, combo word, diamond counter with flying diamonds, the touch hint, loading and the result card.
#pragma once
#include "app/render/GlTexture.h"
#include "engine/Color.h"

class AppViews;
struct BallLook;
class Canvas2D;
class Font;

class HudOverlay {
public:
    bool Init();
    // The life icons show this ball; the icon is painted again only when the style changes.
    void SetBall(const BallLook& look);
    // `time` drives the pulses (real seconds).
    void Draw(Canvas2D& canvas, Font& font, const AppViews& views, float time);

private:
    void DrawProgress(Canvas2D& canvas, Font& font, const AppViews& views);
    void DrawLives(Canvas2D& canvas, const AppViews& views);
    void DrawScore(Canvas2D& canvas, Font& font, const AppViews& views);
    void DrawDiamonds(Canvas2D& canvas, Font& font, const AppViews& views);
    void DrawPrompts(Canvas2D& canvas, Font& font, const AppViews& views, float time);
    void DrawResult(Canvas2D& canvas, Font& font, const AppViews& views);

    GlTexture mBall;               // the selected ball: a life left
    GlTexture mBallGhost;          // a plain white ball, faint: a life lost
    int mBallStyle = -1;
    GlTexture mGem;
    GlTexture mPanel;
    GlTexture mDisc;
};
