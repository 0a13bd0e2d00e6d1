// SocialShare — shares a high score with the app's store link through the device's share sheet (on a desktop,
// the clipboard). The share waits for the end of the frame, so the button's press has been drawn first.
#pragma once
#include <string>
#include <string_view>
#include "engine/Routine.h"
#include "game/core/Singleton.h"

class SocialShare : public Singleton<SocialShare> {
public:
    static constexpr std::string_view SUBJECT = "Tumbleroo";

    void Share(int score);
    // The text a score is shared with.
    std::string ShareText(int score) const;

    // Scene fields: the store pages of the app; the share text carries the Android one.
    std::string StoreLinkAndroid;
    std::string StoreLinkIos;

    SocialShare();

private:
    Routine ShareAtEndOfFrame(std::string text);
};
