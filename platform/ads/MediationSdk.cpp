/*
 * Simulates an ad network on a clock that moves only when Poll runs. Load and show calls draw
 * their outcome at once but queue the answer in mPending, and Poll delivers entries by due time,
 * then in the order they were queued. One playback slot serves both full-screen formats, so a
 * second show fails while an ad is up; the ad ends by a simulated early close, the player's close
 * or the automatic one. The presenter, unlike the callbacks, is called directly. Queued closures
 * hold `this`, so the agent must keep its address while entries wait.
 */
#include "platform/ads/MediationSdk.h"

#include <algorithm>
#include "engine/Log.h"
#include "engine/Time.h"

namespace {

const char* UnitName(AdUnit unit)
{
    switch (unit) {
    case AdUnit::INTERSTITIAL: return "interstitial";
    case AdUnit::REWARDED_VIDEO: return "rewarded video";
    case AdUnit::BANNER: return "banner";
    }
    return "unknown";
}

// Calls a subscribed callback; an empty one is not subscribed.
template <typename F, typename... Args> void Call(const F& callback, const Args&... args)
{
    if (callback) callback(args...);
}

} // namespace

MediationSdk& MediationSdk::Shared()
{
    static MediationSdk sdk = [] {
        MediationSdk made;
        made.Reset(MediationSettings::FromEnvironment());
        return made;
    }();
    return sdk;
}

void MediationSdk::Reset(const MediationSettings& settings)
{
    // Saved first because the assignment below would null it. Assigning in place drops the queue,
    // callbacks and clock while the agent keeps its address.
    IAdPresenter* presenter = mPresenter;
    *this = MediationSdk();
    mPresenter = presenter;                   // the screen it draws on outlives a reset
    mSettings = settings;
    mRandom.seed(settings.seed ? *settings.seed : std::random_device{}());
}

// [SECTION] Configuration, identity, diagnostics

void MediationSdk::SetClientSideCallbacks(bool on)
{
    Check("SetClientSideCallbacks");
    mClientSideCallbacks = on;
}

std::string MediationSdk::GetAdvertiserId() const
{
    Check("GetAdvertiserId");
    // Seed 42 gives "house-42"; without a seed it is "house-0", although the generator was then
    // seeded at random.
    return "house-" + std::to_string(mSettings.seed.value_or(0));
}

void MediationSdk::ValidateIntegration() const
{
    Check("ValidateIntegration");
    Log::Info("MediationSdk: integration valid (house ads, no network)");
}

void MediationSdk::SetUserId(std::string_view id)
{
    Check("SetUserId");
    mUserId = id;
}

void MediationSdk::Init(std::string_view appKey, const std::vector<AdUnit>& units)
{
    Check("Init");
    mAppKey = appKey;
    for (AdUnit unit : units) {
        // The enum's value is the index, so a new unit needs a longer mUnits as well as a case in
        // UnitName.
        bool& initialised = mUnits[static_cast<int>(unit)];
        if (initialised) continue;
        initialised = true;
        Log::Info("MediationSdk: ", UnitName(unit), " unit initialised");
        // Rewarded videos are the SDK's own business from here on: it keeps one loaded when it can.
        if (unit == AdUnit::REWARDED_VIDEO) LoadRewardedVideo(0.0);
    }
}

bool MediationSdk::IsInitialised(AdUnit unit) const { return mUnits[static_cast<int>(unit)]; }

// [SECTION] Ads

void MediationSdk::LoadInterstitial()
{
    Check("LoadInterstitial");
    if (!IsInitialised(AdUnit::INTERSTITIAL)) {
        Now([this] { Call(mCallbacks.interstitialLoadFailed, MediationError{MediationError::NOT_INITIALISED, "interstitial unit not initialised"}); });
        return;
    }
    if (mInterstitialLoading) return;         // one load at a time; its answer serves both
    mInterstitialLoading = true;
    // Drawn at the call, not at delivery, so in a seeded run the latency does not change which
    // load gets which draw.
    const bool fills = Draw(mSettings.fill_rate);
    After(mSettings.load_latency, [this, fills] {
        mInterstitialLoading = false;
        if (!fills) {
            Call(mCallbacks.interstitialLoadFailed, MediationError{MediationError::NO_FILL, "no fill"});
            return;
        }
        mInterstitialLoaded = true;
        Call(mCallbacks.interstitialReady);
    });
}

void MediationSdk::ShowInterstitial(std::string_view /*placement*/)
{
    Check("ShowInterstitial");
    // A running ad of either format also refuses the show; a loaded interstitial is kept then, as
    // its flag is cleared only further down.
    if (!mInterstitialLoaded || mPlayback) {
        Now([this] { Call(mCallbacks.interstitialShowFailed, MediationError{MediationError::NOT_LOADED, "no interstitial loaded"}); });
        return;
    }
    mInterstitialLoaded = false;              // an interstitial is shown once
    // The flag is already cleared, so a failed show uses up the ad and the caller has to load
    // another.
    if (Draw(mSettings.show_failure_rate)) {
        Now([this] { Call(mCallbacks.interstitialShowFailed, MediationError{MediationError::SHOW_FAILED, "the ad could not be shown"}); });
        return;
    }
    StartPlayback(AdFormat::INTERSTITIAL);
    Now([this] {
        Call(mCallbacks.interstitialOpened);
        Call(mCallbacks.interstitialShowSucceeded);
    });
}

void MediationSdk::ShowRewardedVideo(std::string_view /*placement*/)
{
    Check("ShowRewardedVideo");
    if (!mRewardedAvailable || mPlayback) {
        Now([this] { Call(mCallbacks.rewardedVideoShowFailed, MediationError{MediationError::NOT_LOADED, "no rewarded video available"}); });
        return;
    }
    // Queues its callback before the ones below, so a subscriber hears that availability is gone
    // before it hears how the show went.
    SetRewardedAvailable(false);
    if (Draw(mSettings.show_failure_rate)) {
        Now([this] { Call(mCallbacks.rewardedVideoShowFailed, MediationError{MediationError::SHOW_FAILED, "the ad could not be shown"}); });
        LoadRewardedVideo(0.0);
        return;
    }
    StartPlayback(AdFormat::REWARDED_VIDEO);
    Now([this] {
        Call(mCallbacks.rewardedVideoOpened);
        Call(mCallbacks.rewardedVideoStarted);
    });
}

void MediationSdk::LoadBanner(int width, int height, BannerPlace place, std::string_view placement)
{
    Check("LoadBanner");
    if (!IsInitialised(AdUnit::BANNER)) {
        Log::Info("MediationSdk: banner asked for, but the banner unit is not initialised");
        Now([this] { Call(mCallbacks.bannerLoadFailed, MediationError{MediationError::NOT_INITIALISED, "banner unit not initialised"}); });
        return;
    }
    mBanner = Banner{BannerRequest{width, height, place, std::string(placement)}, false, false};
    const bool fills = Draw(mSettings.fill_rate);
    After(mSettings.load_latency, [this, fills] {
        if (!fills) {
            Call(mCallbacks.bannerLoadFailed, MediationError{MediationError::NO_FILL, "no fill"});
            return;
        }
        mBanner.loaded = mBanner.visible = true;
        if (mPresenter) mPresenter->ShowBanner(mBanner.request);
        Call(mCallbacks.bannerLoaded);
    });
}

void MediationSdk::HideBanner()
{
    Check("HideBanner");
    if (mBanner.visible && mPresenter) mPresenter->HideBanner();
    mBanner.visible = false;
}

void MediationSdk::DestroyBanner()
{
    Check("DestroyBanner");
    // HideBanner makes its own check, so settings that fail that call also stop this one, before
    // the record is cleared.
    HideBanner();
    mBanner = Banner{};
}

void MediationSdk::OnApplicationPause(bool paused)
{
    Check("OnApplicationPause");
    mPaused = paused;
}

// [SECTION] The player, through the presenter

void MediationSdk::CloseAd()
{
    // A close before the full length is ignored. CanClose also guarantees the playback that
    // EndPlayback dereferences.
    if (CanClose()) EndPlayback();
}

void MediationSdk::ClickAd()
{
    if (!mPlayback) return;
    // A click is only reported; the ad plays on.
    if (mPlayback->format == AdFormat::INTERSTITIAL) Now([this] { Call(mCallbacks.interstitialClicked); });
    else Now([this] { Call(mCallbacks.rewardedVideoClicked, MediationPlacement{DEFAULT_PLACEMENT, REWARD_NAME, REWARD_AMOUNT}); });
}

void MediationSdk::ClickBanner()
{
    if (mBanner.visible) Now([this] { Call(mCallbacks.bannerClicked); });
}

// [SECTION] Frames

void MediationSdk::Poll() { Poll(Time::UnscaledDeltaTime()); }

void MediationSdk::Poll(double seconds)
{
    // While the app is away (paused), nothing plays or loads.
    if (!mPaused) {
        mClock += seconds;
        // Runs before delivery, so an ad started by a callback below stays at zero elapsed until
        // the next poll.
        AdvancePlayback(seconds);
    }
    // In due order; a callback may queue more, which wait for a later poll when not yet due.
    while (true) {
        // The order number breaks ties, so answers queued at the same clock value keep their
        // sequence.
        auto next = std::min_element(mPending.begin(), mPending.end(), [](const Pending& a, const Pending& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        // Entries queued through Now are due at the current clock, so they go out even while
        // paused, and one queued by a callback goes out in this same poll.
        if (next == mPending.end() || next->due > mClock) return;
        // Moved out and erased before the call, because the callback may queue more entries and so
        // invalidate the iterator.
        std::function<void()> deliver = std::move(next->deliver);
        mPending.erase(next);
        deliver();
    }
}

// [SECTION] Helpers

void MediationSdk::Check(std::string_view call) const
{
    if (mSettings.Throws(call)) throw MediationSdkError("MediationSdk: " + std::string(call) + " failed");
}

bool MediationSdk::Draw(double rate)
{
    // Rates at either end use no random number, so changing a rate from 0.5 to 0 shifts the later
    // draws of a seeded run.
    if (rate <= 0.0) return false;
    if (rate >= 1.0) return true;
    return std::uniform_real_distribution<double>(0.0, 1.0)(mRandom) < rate;
}

void MediationSdk::After(double seconds, std::function<void()> deliver)
{
    mPending.push_back(Pending{mClock + seconds, mOrder++, std::move(deliver)});
}

void MediationSdk::LoadRewardedVideo(double delay)
{
    if (mRewardedLoading) return;
    mRewardedLoading = true;
    const bool fills = Draw(mSettings.fill_rate);
    After(delay + mSettings.load_latency, [this, fills] {
        mRewardedLoading = false;
        // A miss is not reported but tried again: with a latency of 1 and a reload delay of 5, a
        // miss at clock 10 leads to the next answer at 16.
        if (fills) SetRewardedAvailable(true);
        else LoadRewardedVideo(mSettings.reload_delay);
    });
}

void MediationSdk::SetRewardedAvailable(bool available)
{
    // Only a real change is reported, so subscribers get no repeated values.
    if (mRewardedAvailable == available) return;
    mRewardedAvailable = available;
    Now([this, available] { Call(mCallbacks.rewardedVideoAvailabilityChanged, available); });
}

void MediationSdk::StartPlayback(AdFormat format)
{
    const double length = format == AdFormat::INTERSTITIAL ? mSettings.interstitial_seconds : mSettings.reward_video_seconds;
    mPlayback = Playback{format, 0.0, length, false};
    // close_early_at is a share of the length: 0.5 of a 30-second ad closes it at 15. The draw is
    // made once per ad, and -1 switches the early close off.
    mCloseEarlyAt = Draw(mSettings.close_early_rate) ? mSettings.close_early_at * length : -1.0;
    // With a presenter the player has to close the ad; without one, a 30-second ad with a delay of
    // 2 closes itself at 32.
    mAutoCloseAt = mPresenter ? -1.0 : length + mSettings.auto_close_delay;
    if (mPresenter) mPresenter->Present(format);
}

void MediationSdk::AdvancePlayback(double seconds)
{
    if (!mPlayback) return;
    Playback& p = *mPlayback;
    p.elapsed += seconds;
    // Tested before the ad is marked watched, so one long frame that passes both the early close
    // at 15 and the end at 30 closes it without a reward.
    if (mCloseEarlyAt >= 0.0 && p.elapsed >= mCloseEarlyAt && !p.watched) {
        EndPlayback();
        return;
    }
    if (!p.watched && p.elapsed >= p.length) {
        p.watched = true;
        if (p.format == AdFormat::REWARDED_VIDEO)
            Now([this] {
                Call(mCallbacks.rewardedVideoEnded);
                Call(mCallbacks.rewardedVideoRewarded, MediationPlacement{DEFAULT_PLACEMENT, REWARD_NAME, REWARD_AMOUNT});
            });
    }
    // The reward was queued above, so it arrives before the closed callback even when both fall in
    // one frame. EndPlayback destroys what `p` refers to, so nothing may use it afterwards.
    if (mAutoCloseAt >= 0.0 && p.elapsed >= mAutoCloseAt) EndPlayback();
}

void MediationSdk::EndPlayback()
{
    // Needs a running playback; the format is copied because the reset destroys it. Clearing the
    // slot before Dismiss means the presenter already sees no ad.
    const AdFormat format = mPlayback->format;
    mPlayback.reset();
    if (mPresenter) mPresenter->Dismiss();
    if (format == AdFormat::INTERSTITIAL) {
        Now([this] { Call(mCallbacks.interstitialClosed); });
    } else {
        Now([this] { Call(mCallbacks.rewardedVideoClosed); });
        LoadRewardedVideo(0.0);              // the next one is on its way
    }
}
