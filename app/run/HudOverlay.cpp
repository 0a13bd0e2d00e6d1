/*
 * Paints the run's figures onto a canvas of 1080 x 1920 whose y grows upward, reading them from a
 * const AppViews. Init must come first, since it paints the textures that the draw steps share;
 * SetBall may later repaint just the life icon. Draw then runs one step per group of figures, and
 * later steps cover earlier ones. Animations keep no state here: each is worked out afresh from an
 * age or a time handed in.
 */
#include "app/run/HudOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>
#include "app/render/Canvas2D.h"
#include "app/render/Font.h"
#include "app/render/ProceduralImages.h"
#include "app/run/AppViews.h"
#include "game/data/BallLooks.h"

namespace {
// Positions below are in these units, with the origin at the bottom left, so the bar at y 1808
// sits near the top.
constexpr glm::vec2 CANVAS{1080.0f, 1920.0f};
constexpr float BAR_LEFT = 200.0f, BAR_RIGHT = 880.0f, BAR_Y = 1808.0f, BAR_HEIGHT = 22.0f;
constexpr float LIVES_Y = 1735.0f, LIFE_PITCH = 80.0f, LIFE_SIZE = 62.0f;
constexpr Color GOLD{1.0f, 0.84f, 0.25f, 1.0f};
constexpr Color INK{1.0f, 1.0f, 1.0f, 1.0f};

void Upload(GlTexture& texture, const Image& image)
{
    texture.Upload(image.width, image.height, GlTexture::FORMAT::RGBA8, image.rgba.data(), true, false);
}

Color WithAlpha(Color c, float a)
{
    c.a *= a;
    return c;
}
}

// Uploads the images once. The ball icon goes through SetBall, whose starting style of -1 lets the
// first look be painted.
bool HudOverlay::Init()
{
    Upload(mBallGhost, ProceduralImages::Ball(128));
    SetBall(BallLooks::ForStyle(0));
    Upload(mGem, ProceduralImages::Gem(128));
    Upload(mPanel, ProceduralImages::Panel(256, 0.3f));
    Upload(mDisc, ProceduralImages::Disc(64));
    return true;
}

void HudOverlay::SetBall(const BallLook& look)
{
    if (look.Style == mBallStyle) return;
    mBallStyle = look.Style;
    // The icon shows the ball as the camera sees it on the road: from behind and a little above.
    const float pitch = glm::radians(25.0f);
    // Turns the icon's view direction into the ball's own. The icon's centre, n = (0, 0, 1),
    // becomes about (0, 0.42, -0.91), a point on the back of the ball above its middle.
    const float c = std::cos(pitch), s = std::sin(pitch);
    Upload(mBall, ProceduralImages::Ball(128, [&look, c, s](const glm::vec3& n) {
        const glm::vec3 d{n.x, n.y * c + n.z * s, n.y * s - n.z * c};
        const Color colour = BallLooks::ColorAt(look, d);
        return glm::vec3(colour.r, colour.g, colour.b);
    }));
}

// The order is the layering: the result card comes last so that it lies over the rest.
void HudOverlay::Draw(Canvas2D& canvas, Font& font, const AppViews& views, float time)
{
    DrawProgress(canvas, font, views);
    DrawLives(canvas, views);
    DrawScore(canvas, font, views);
    DrawDiamonds(canvas, font, views);
    DrawPrompts(canvas, font, views, time);
    if (views.mShowResult) DrawResult(canvas, font, views);
}

void HudOverlay::DrawProgress(Canvas2D& canvas, Font& font, const AppViews& views)
{
    const float width = BAR_RIGHT - BAR_LEFT;
    canvas.Sprite(mPanel, {(BAR_LEFT + BAR_RIGHT) * 0.5f, BAR_Y}, {width + 12.0f, BAR_HEIGHT + 12.0f}, {0.1f, 0.02f, 0.2f, 0.35f});
    // Clamped so that a progress outside 0 to 1 cannot push the fill or the disc past the bar's
    // 680 units.
    const float fill = std::clamp(views.mProgress, 0.0f, 1.0f) * width;
    // A fill of one unit or less is left out; the disc still marks the start.
    if (fill > 1.0f) canvas.Rect({BAR_LEFT, BAR_Y - BAR_HEIGHT * 0.5f}, {fill, BAR_HEIGHT}, {1.0f, 0.55f, 0.75f, 1.0f});
    canvas.Sprite(mDisc, {BAR_LEFT + fill, BAR_Y}, {38.0f, 38.0f}, INK);
    for (int i = 0; i < AppViews::STAR_COUNT; ++i) {
        // The stars stand at 0.4, 0.7 and 1.0 of the bar, so at x 472, 676 and 880.
        const float at = 0.4f + 0.3f * static_cast<float>(i);
        const bool earned = i < views.mStars;
        const float flash = views.mStarFlash[i];
        // Half a sine wave over 0.4 s: the star swells to 1.6 times its size at 0.2 s and is back
        // to 1 at the end. A negative flash time, or a star not yet earned, gives no swell.
        const float pop = earned && flash >= 0.0f && flash < 0.4f ? 1.0f + 0.6f * std::sin(flash / 0.4f * 3.14159f) : 1.0f;
        const float size = 66.0f * pop;
        const glm::vec2 c{BAR_LEFT + at * width, BAR_Y - 4.0f};
        // The text's y drops with the popped size, from about 24 below the star's centre at rest
        // to 38 at the peak, to offset the growth of the glyph.
        canvas.Text(font, "\xE2\x98\x85", {c.x, c.y - size * 0.36f}, 66.0f, earned ? GOLD : Color{1.0f, 1.0f, 1.0f, 0.45f},
                    Canvas2D::ALIGN::CENTER, earned, pop);
    }
}

void HudOverlay::DrawLives(Canvas2D& canvas, const AppViews& views)
{
    const int max = views.mMaxLives;
    if (max < 2) return;     // a one-life game shows no row
    for (int i = 0; i < max; ++i) {
        // Centres the row for whatever number of lives there is: with three, the icons stand at x
        // 460, 540 and 620.
        const glm::vec2 c{CANVAS.x * 0.5f + (1.0f - static_cast<float>(max)) * LIFE_PITCH * 0.5f + LIFE_PITCH * static_cast<float>(i), LIVES_Y};
        // Lives are lost from the right, since the first mLives icons are the ones drawn full.
        if (i < views.mLives) canvas.Sprite(mBall, c, {LIFE_SIZE, LIFE_SIZE}, INK);
        else canvas.Sprite(mBallGhost, c, {LIFE_SIZE, LIFE_SIZE}, {1.0f, 1.0f, 1.0f, 0x50 / 255.0f});
    }
}

void HudOverlay::DrawScore(Canvas2D& canvas, Font& font, const AppViews& views)
{
    canvas.Text(font, std::to_string(views.mScore), {CANVAS.x * 0.5f, 1570.0f}, 150.0f, INK, Canvas2D::ALIGN::CENTER);
    if (views.mComboWord.empty()) return;
    // The word punches on each change: a quick swell that settles within 0.3 s.
    const float t = views.mComboPunch;
    // One full sine wave that dies away: about 1.38 at 0.075 s, then a dip to about 0.88 at 0.225
    // s, and exactly 1 from 0.3 s on, so there is no jump when it ends.
    const float punch = t < 0.3f ? 1.0f + 0.5f * std::sin(t / 0.3f * 3.14159f * 2.0f) * (1.0f - t / 0.3f) : 1.0f;
    canvas.Text(font, views.mComboWord, {CANVAS.x * 0.5f, 1470.0f}, 78.0f, GOLD, Canvas2D::ALIGN::CENTER, true,
                std::max(punch, 0.6f));
}

void HudOverlay::DrawDiamonds(Canvas2D& canvas, Font& font, const AppViews& views)
{
    constexpr float ICON = 70.0f;
    // The counter's icon centre, which is also where the flights end; moving it moves both.
    const glm::vec2 counter{900.0f, LIVES_Y - 100.0f};
    // The flights go under the counter and end inside its icon, shrinking to its size and fading as they land,
    // so the counter never shows a second gem beside its own; the icon pops as each one lands.
    for (const AppViews::FlyingDiamond& d : views.mFlying) {
        const float t = std::clamp(d.age / AppViews::DIAMOND_FLIGHT_TIME, 0.0f, 1.0f);
        // Smoothstep: the flight starts and ends at rest, with half the way done at half the time.
        const float ease = t * t * (3.0f - 2.0f * t);
        // A flight's start is measured from the middle of the canvas, so (0, 0) becomes (540,
        // 960).
        const glm::vec2 from = d.from + CANVAS * 0.5f;
        // A sideways bow, away from the score in the middle of the screen.
        const glm::vec2 bow{-120.0f * std::sin(t * 3.14159f), 0.0f};
        // The bow is zero at both ends, so it changes neither the start nor the landing. Halfway
        // from (540, 960) the straight path is at (720, 1297.5) and the bow moves the gem 60 left,
        // to x 660.
        const glm::vec2 p = from + (counter - from) * ease + bow * (1.0f - t);
        const float size = ICON * (1.25f - 0.25f * t);
        const float alpha = t < 0.8f ? 1.0f : 1.0f - (t - 0.8f) / 0.2f;
        canvas.Sprite(mGem, p, glm::vec2(size), WithAlpha(INK, alpha), 25.0f * std::sin(t * 6.0f) * (1.0f - t));
    }
    // The sine is zero at both ends of the quarter second, so the icon rests at size 1 both at 0
    // and at 0.25 or more, and peaks at 1.3 in between.
    const float k = std::clamp(views.mCounterPunch / 0.25f, 0.0f, 1.0f);
    const float pop = 1.0f + 0.3f * std::sin(k * 3.14159f);
    canvas.Sprite(mGem, counter, glm::vec2(ICON * pop), INK);
    canvas.Text(font, std::to_string(views.mDiamondCounter), {counter.x + 48.0f, counter.y - 22.0f}, 64.0f, INK);
}

void HudOverlay::DrawPrompts(Canvas2D& canvas, Font& font, const AppViews& views, float time)
{
    if (views.mTouchHint && !views.mShowResult) {
        // Swings between 0.4 and 1.0 about every 1.6 s; the same value moves the text's scale
        // between 0.97 and 1.0.
        const float pulse = 0.7f + 0.3f * std::sin(time * 4.0f);
        canvas.Text(font, "TOUCH TO PLAY", {CANVAS.x * 0.5f, 560.0f}, 92.0f, WithAlpha(INK, pulse), Canvas2D::ALIGN::CENTER,
                    true, 0.95f + 0.05f * pulse);
        canvas.Text(font, "drag left and right to steer", {CANVAS.x * 0.5f, 470.0f}, 50.0f, WithAlpha(INK, 0.85f),
                    Canvas2D::ALIGN::CENTER);
    }
    // A load error takes the place of the loading line. That line also gives way once the touch
    // hint shows or the run has any score or progress.
    if (views.mLoadError) {
        canvas.Text(font, "This song could not be loaded", {CANVAS.x * 0.5f, 960.0f}, 60.0f, INK, Canvas2D::ALIGN::CENTER);
    } else if (!views.mLoadingInfo.empty() && views.mLoadingProgress < 1.0f && !views.mTouchHint && views.mScore == 0 &&
               views.mProgress == 0.0f) {
        // The cast cuts the fraction off, so 0.999 reads as 99%.
        const std::string line = views.mLoadingInfo + " " + std::to_string(static_cast<int>(views.mLoadingProgress * 100.0f)) + "%";
        canvas.Text(font, line, {CANVAS.x * 0.5f, 960.0f}, 56.0f, INK, Canvas2D::ALIGN::CENTER);
    }
}

void HudOverlay::DrawResult(Canvas2D& canvas, Font& font, const AppViews& views)
{
    const glm::vec2 c{CANVAS.x * 0.5f, 1000.0f};
    canvas.Sprite(mPanel, c, {860.0f, 640.0f}, {0.12f, 0.04f, 0.25f, 0.82f});
    canvas.Text(font, views.mResultTitle.empty() ? std::string("RESULT") : views.mResultTitle, {c.x, c.y + 200.0f}, 70.0f, INK,
                Canvas2D::ALIGN::CENTER);
    // Subtracting 1 from the index puts the middle star on the card's centre line and the others
    // 150 to either side.
    for (int i = 0; i < AppViews::STAR_COUNT; ++i)
        canvas.Text(font, "\xE2\x98\x85", {c.x + (static_cast<float>(i) - 1.0f) * 150.0f, c.y + 20.0f}, 150.0f,
                    i < views.mResultStars ? GOLD : Color{1.0f, 1.0f, 1.0f, 0.3f}, Canvas2D::ALIGN::CENTER);
    canvas.Text(font, "SCORE " + std::to_string(views.mResultScore), {c.x, c.y - 120.0f}, 64.0f, INK, Canvas2D::ALIGN::CENTER);
    canvas.Text(font, "next song coming up", {c.x, c.y - 240.0f}, 44.0f, WithAlpha(INK, 0.8f), Canvas2D::ALIGN::CENTER);
}
