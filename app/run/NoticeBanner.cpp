/*
 * Shows the settings store's notices one after another. Poll takes a notice when none is showing,
 * and Draw ages it, wraps it on its first frame, and clears it after SHOW_SECONDS, which lets the
 * next Poll take another. A non-empty mText is what marks a banner as showing.
 */
#include "app/run/NoticeBanner.h"

#include <algorithm>
#include <cstdio>
#include "app/render/Canvas2D.h"
#include "engine/SettingsStore.h"

void NoticeBanner::Poll(bool alsoStderr)
{
    if (!mText.empty()) return;               // one at a time; the next waits in the store
    std::string notice = SettingsStore::Default().TakeNotice();
    if (notice.empty()) return;
    if (alsoStderr) std::fprintf(stderr, "tumbleroo: %s\n", notice.c_str());
    mText = std::move(notice);
    mShown = 0.0f;
}

void NoticeBanner::Draw(Canvas2D& canvas, Font& font, float deltaTime)
{
    if (mText.empty()) return;
    // Time is counted only here, so a notice that is not being drawn does not run out.
    mShown += deltaTime;
    if (mShown >= SHOW_SECONDS) {
        mText.clear();
        // Must be emptied along with the text: Draw wraps only when there are no lines, so
        // leftovers would show under the next notice.
        mLines.clear();
        return;
    }
    constexpr float TEXT_HEIGHT = 38.0f, LINE = 52.0f, MAX_WIDTH = 940.0f, PAD = 34.0f;
    if (mLines.empty()) Wrap(canvas, font, TEXT_HEIGHT, MAX_WIDTH);

    // Slides down over a quarter second and fades out over the last half second.
    const float in = std::min(mShown / 0.25f, 1.0f);
    const float alpha = std::min(1.0f, (SHOW_SECONDS - mShown) / 0.5f);
    // The last line needs no gap below it, hence the subtraction: one line gives 106, three give
    // 210.
    const float height = LINE * static_cast<float>(mLines.size()) + PAD * 2.0f - (LINE - TEXT_HEIGHT);
    // At the start the banner's lower edge is at 1920, just out of sight; it settles with its top
    // at 1890.
    const float top = 1920.0f - 30.0f + (1.0f - in) * (height + 30.0f);
    canvas.Rect({30.0f, top - height}, {1020.0f, height}, {0.17f, 0.10f, 0.37f, 0.9f * alpha});
    canvas.Rect({30.0f, top - height}, {1020.0f, 8.0f}, {1.0f, 0.36f, 0.48f, alpha});
    for (size_t i = 0; i < mLines.size(); ++i)
        canvas.Text(font, mLines[i], {540.0f, top - PAD - TEXT_HEIGHT * 0.8f - LINE * static_cast<float>(i)},
                    TEXT_HEIGHT, {1.0f, 1.0f, 1.0f, alpha}, Canvas2D::ALIGN::CENTER);
}

// Word-wrapped to the canvas width once per notice: a notice names a file, so it may take three lines.
void NoticeBanner::Wrap(Canvas2D& canvas, Font& font, float textHeight, float maxWidth)
{
    std::string line;
    size_t start = 0;
    while (start < mText.size()) {
        size_t end = mText.find(' ', start);
        if (end == std::string::npos) end = mText.size();
        const std::string word = mText.substr(start, end - start);
        const std::string wider = line.empty() ? word : line + " " + word;
        // A word wider than the limit still gets a line to itself and is not split.
        if (!line.empty() && canvas.TextWidth(font, wider, textHeight) > maxWidth) {
            mLines.push_back(line);
            line = word;
        } else {
            line = wider;
        }
        start = end + 1;
    }
    if (!line.empty()) mLines.push_back(line);
}
