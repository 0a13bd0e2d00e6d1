/*
 * Builds the share text at the moment of the call and leaves it with a routine that opens the
 * native share later.
 */
#include "game/services/SocialShare.h"

#include "game/config/Links.h"
#include "platform/share/NativeShare.h"

SocialShare::SocialShare() : StoreLinkAndroid(Links::STORE_URL_ANDROID), StoreLinkIos(Links::STORE_URL_IOS) {}

void SocialShare::Share(int score) { StartRoutine(ShareAtEndOfFrame(ShareText(score))); }

std::string SocialShare::ShareText(int score) const
{
    return "New High Score " + std::to_string(score) + "!! Can you beat this Tumbleroo Master? " + StoreLinkAndroid;
}

// The text is taken by value because the caller's temporary is gone when the routine resumes.
Routine SocialShare::ShareAtEndOfFrame(std::string text)
{
    co_await EndOfFrame();
    NativeShare::Share(SUBJECT, text);
}
