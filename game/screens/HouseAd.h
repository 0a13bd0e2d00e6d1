// HouseAd — what the ad mediation stand-in shows: a full-screen card promoting one of the game's own songs (its
// name on a big record with a play button, in the screens' palette), a countdown, and a close button that
// appears only once the ad counts as watched (a rewarded video at its end, an interstitial after its short
// countdown). Closing ends the ad, and the SDK reports it closed (and rewarded, for a watched video). The
// banner, when one is loaded, is a small strip naming a song at the top or bottom edge.
//
// On a canvas of its own, above the views and their popups. The SDK presents and dismisses it; it reads the
// ad's progress from the SDK each frame.
//
// Names: "HouseAd" (the view), "Close", "Countdown", "Play", "SongName", "Progress", "Banner".
#pragma once
#include <string>
#include <string_view>
#include "engine/Component.h"
#include "platform/ads/IAdPresenter.h"

class Button;
class GameObject;
class Image;
class MediationSdk;
class Scene;
class SongMgr;
class Text;

class HouseAd : public Component, public IAdPresenter {
public:
    static constexpr std::string_view NAME = "HouseAd";
    static constexpr int SORT_ORDER = 100;          // above every other canvas

    // The ad's canvas in `scene`, hidden until the SDK presents; `songs` gives the songs it promotes (none: the
    // game's name alone). `sdk`: the agent it reports to (the shared one unless given).
    static HouseAd* Build(Scene& scene, ::SongMgr* songs, MediationSdk* sdk = nullptr);

    // [SECTION] IAdPresenter
    void Present(AdFormat format) override;
    void Dismiss() override;
    void ShowBanner(const BannerRequest& banner) override;
    void HideBanner() override;

    void Update() override;
    void OnDestroy() override;                      // the SDK stops presenting here

    const std::string& GetSongName() const { return mSongName; }
    bool IsPresented() const;

    // [SECTION] Scene fields
    ::SongMgr* SongMgr = nullptr;
    MediationSdk* Sdk = nullptr;
    GameObject* View = nullptr;
    Button* ButtonClose = nullptr;
    Button* ButtonPlay = nullptr;
    GameObject* Countdown = nullptr;
    Text* TextCountdown = nullptr;
    Text* TextSong = nullptr;
    Text* TextKind = nullptr;
    Text* TextHint = nullptr;
    Image* Progress = nullptr;                      // the fill of the bar: how far the ad has run
    GameObject* Banner = nullptr;
    Text* TextBanner = nullptr;

private:
    std::string NextSongName();

    std::string mSongName;
    size_t mNextSong = 0;                           // the songs take turns
    int mShownSeconds = -1;                         // the countdown's last text, so it is set on a change only
};
