// IAdPresenter — what puts the mediation stand-in's ads on the screen. The SDK asks it to present a full-screen ad
// and to dismiss it; while presented, the presenter reads the ad's progress from MediationSdk::GetPlayback each
// frame and reports the player's close and click back (MediationSdk::CloseAd, ClickAd). The app fills it with
// a view of the game's own; without one the ads play unseen and close by themselves.
#pragma once
#include <cstdint>
#include <string>

enum class AdFormat : int32_t { INTERSTITIAL, REWARDED_VIDEO };
enum class BannerPlace : int32_t { TOP, BOTTOM };

struct BannerRequest {
    int width = 0;
    int height = 0;
    BannerPlace place = BannerPlace::BOTTOM;
    std::string placement;
};

class IAdPresenter {
public:
    virtual ~IAdPresenter() = default;

    virtual void Present(AdFormat format) = 0;
    virtual void Dismiss() = 0;
    virtual void ShowBanner(const BannerRequest& /*banner*/) {}
    virtual void HideBanner() {}
};
