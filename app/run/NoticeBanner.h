// NoticeBanner — tells the player, once, what the settings store had to do with their saved data (kept a broken
// file aside, or is not saving): a banner across the top of the window for a few seconds, or one stderr line in
// the headless demo.
#pragma once
#include <string>
#include <vector>

class Canvas2D;
class Font;

class NoticeBanner {
public:
    static constexpr float SHOW_SECONDS = 6.0f;

    // Takes the store's next notice, if any, to show. `alsoStderr`: print it too (the headless demo, whose window
    // only a screenshot sees).
    void Poll(bool alsoStderr);
    // Draws the banner on the 1080 x 1920 canvas while one is showing; `deltaTime` in real seconds.
    void Draw(Canvas2D& canvas, Font& font, float deltaTime);
    bool IsShowing() const { return !mText.empty(); }

private:
    void Wrap(Canvas2D& canvas, Font& font, float textHeight, float maxWidth);

    std::string mText;
    float mShown = 0.0f;
    std::vector<std::string> mLines;      // the text wrapped to the banner, once per notice
};
