/*
 * Takes cross-promotion from an advertising identifier to an active provider, one asynchronous
 * answer at a time. SetState sends the request that belongs to a state and the answer chooses the
 * next one; an empty identifier, a missing address, no provider or a failed activation leads back
 * to INACTIVE. Showing runs beside that chain: a show call stores its completion, and a later
 * plugin message or provider event takes it out and runs it.
 */
#include "game/services/InHouseCrossPromotionHelper.h"

#include <utility>
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "game/core/Development.h"
#include "game/services/IPManager.h"
#include "game/services/InHouseCrossPromotionAndroid.h"
#include "game/services/InHouseEventCallback.h"
#include "platform/DeviceInfo.h"
#include "platform/native/AdvertisingId.h"
#include "platform/native/NativeBridge.h"

namespace {
constexpr size_t ERROR_LOG_LIMIT = 4096;      // an error message is logged whole, unless it is absurdly long

void CproLog(std::string_view text, LogType severity = LogType::Log)
{
    Development::Log(std::string(InHouseCrossPromotionHelper::LOG_PREFIX) + std::string(text), severity);
}

bool Contains(std::string_view text, std::string_view name) { return text.find(name) != std::string_view::npos; }
}

std::string InHouseCrossPromotionHelper::BuildActivationText(const HostFacts& f)
{
    // Fields are told apart by position, so an empty one still writes its semicolon. Twelve fields
    // and the two closing marks give 14 separators when no field contains one: with all texts
    // empty and showLog true, five semicolons, "True;", then eight more.
    std::string text;
    for (const std::string* field : {&f.advertisingId, &f.bundleId, &f.version, &f.productName, &f.secretKey}) {
        text += *field;
        text += ';';
    }
    text += f.showLog ? "True;" : "False;";
    for (const std::string* field : {&f.deviceModel, &f.deviceName, &f.deviceType, &f.operatingSystem, &f.language,
                                     &f.address}) {
        text += *field;
        text += ';';
    }
    return text + ";;";
}

// [SECTION] Life cycle

void InHouseCrossPromotionHelper::Awake()
{
    mReceiver = NativeBridge::AddReceiver(std::string(CALLBACK_OBJECT), std::string(CALLBACK_METHOD),
                                          [this](const std::string& message) { LogEvent(message); });
}

void InHouseCrossPromotionHelper::Start() { SceneManager::DontDestroyOnLoad(GetGameObject()); }

void InHouseCrossPromotionHelper::OnDestroy()
{
    // The receiver's lambda holds this, so it has to go before the object does.
    NativeBridge::RemoveReceiver(mReceiver);
    // Drops the only strong reference; the weak copies held by pending requests expire, and their
    // answers do nothing.
    mLife.reset();
    SingletonCpro<InHouseCrossPromotionHelper>::OnDestroy();
}

void InHouseCrossPromotionHelper::OnApplicationPause(bool isPaused)
{
    // Goes to each provider that was built, not just the first.
    for (const auto& [name, provider] : adsProvidersMap) provider->OnApplicationPaused(isPaused);
}

void InHouseCrossPromotionHelper::SetState(STATE state)
{
    // Set before the request goes out: if an answer came within the call, its own state change
    // would otherwise be overwritten here.
    mState = state;
    // The requests capture a weak copy, because a shared one would keep mLife alive and the
    // expired test could never stop them.
    std::weak_ptr<int> life = mLife;
    switch (state) {
    case STATE::ASKING_ID:
        // Only the identifier decides what follows; the other two values of the answer are
        // ignored.
        AdvertisingId::Request([this, life](const std::string& id, bool, const std::string&) {
            if (!life.expired()) OnAdvertisingId(id);
        });
        break;
    case STATE::ASKING_ADDRESS:
        // The answer comes through the main-thread queue, so mState needs no lock although the
        // lookup runs on a worker.
        IPManager::GetLocalIPAddress([this, life](std::optional<std::string> address) {
            if (!life.expired()) OnLocalAddress(address);
        });
        break;
    case STATE::ACTIVE:
        // Only OnLocalAddress enters this state, after finding a provider, so FirstProvider is not
        // null here. Subscribing comes first so that an event raised during Initialize is heard.
        // No path leaves ACTIVE, which keeps the handlers from being subscribed twice.
        SubscribeTo(*FirstProvider());
        StartRoutine(FirstProvider()->Initialize());
        break;
    case STATE::INACTIVE: break;
    }
}

// [SECTION] Activation

void InHouseCrossPromotionHelper::Initialize()
{
    // Runs on each call but builds only on the first, so later changes to adsProviders have no
    // effect.
    BuildProviders();
    // Once under way or active, a second call asks nothing again; after a failed try it asks afresh.
    if (mState == STATE::INACTIVE) SetState(STATE::ASKING_ID);
}

void InHouseCrossPromotionHelper::BuildProviders()
{
    if (initialized) return;
    initialized = true;
    if (!adsProvidersMap.empty()) return;
    // A name other than CROSS_PROMOTION builds nothing and is skipped by the second loop as well.
    for (const std::string& name : adsProviders)
        if (name == CROSS_PROMOTION && !adsProvidersMap.contains(name))
            adsProvidersMap.emplace(name, std::make_unique<InHouseCrossPromotionAndroid>(*this));
    // The map is sorted by name, so this list preserves the order of adsProviders, which decides
    // the first provider. Its pointers are borrowed; the map owns the providers.
    for (const std::string& name : adsProviders)
        if (InHouseCrossPromotionProvider* provider = GetAdsProvider(name)) interstitialProviders.push_back(provider);
}

void InHouseCrossPromotionHelper::OnAdvertisingId(const std::string& id)
{
    // Kept in the member because it is read twice more: for the activation text and, through
    // GetAdsId, by the provider's Initialize.
    advertisingId = id;
    if (advertisingId.empty()) {
        CproLog("no advertising identifier: cross-promotion stays inactive");
        SetState(STATE::INACTIVE);
        return;
    }
    SetState(STATE::ASKING_ADDRESS);
}

void InHouseCrossPromotionHelper::OnLocalAddress(const std::optional<std::string>& address)
{
    if (!address) {
        Log::Error(LOG_PREFIX, IPManager::NO_IPV4_ERROR);
        SetState(STATE::INACTIVE);
        return;
    }
    InHouseCrossPromotionProvider* provider = FirstProvider();
    if (!provider) {
        CproLog("no provider to activate", LogType::Warning);
        SetState(STATE::INACTIVE);
        return;
    }
    CproLog("activating the host");          // not the text itself: it carries the secret key
    // False means that the plugin is missing or its method failed. Back in INACTIVE, a later
    // Initialize starts over from the identifier.
    if (!provider->ActiveHost(BuildActivationText(GatherHostFacts(*address)))) {
        SetState(STATE::INACTIVE);
        return;
    }
    SetState(STATE::ACTIVE);
}

InHouseCrossPromotionHelper::HostFacts InHouseCrossPromotionHelper::GatherHostFacts(const std::string& address) const
{
    // Gathered at activation, so a key or isShowLog changed while the identifier or address was
    // still awaited is the one sent.
    HostFacts facts;
    facts.advertisingId = advertisingId;
    facts.bundleId = Application::Identifier();
    facts.version = Application::Version();
    facts.productName = Application::ProductName();
    facts.secretKey = GetSecretKey();
    facts.showLog = isShowLog;
    facts.deviceModel = DeviceInfo::Model();
    facts.deviceName = DeviceInfo::Name();
    facts.deviceType = DeviceInfo::TypeName();
    facts.operatingSystem = DeviceInfo::OperatingSystem();
    facts.language = DeviceInfo::SystemLanguage();
    facts.address = address;
    return facts;
}

void InHouseCrossPromotionHelper::SubscribeTo(InHouseCrossPromotionProvider& p)
{
    // One handler per event, in the provider's order; only the init and completion ones act. The plugin's
    // messages reach LogEvent directly, so these stay quiet unless a provider raises its events.
    const std::function<void()> NONE = [] {};
    // Closed and end both complete the same pending show; whichever comes first runs it and the
    // other finds nothing left.
    const std::pair<Notification<>*, std::function<void()>> HANDLERS[] = {
        {&p.OnInitIntertitialAds, [this] { OnIntertitialInitEvent.Raise(); }},
        {&p.OnInterstitialRequest, NONE},
        {&p.OnInterstitialRequestFailed, NONE},
        {&p.OnInterstitialRequestSuccess, NONE},
        {&p.OnInterstitialShowSuccess, NONE},
        {&p.OnInterstitialClosed, [this] { Complete(OnIntertitialClosedEvent, true); }},
        {&p.OnInterstitialEnd, [this] { Complete(OnIntertitialClosedEvent, true); }},
        {&p.OnInterstitialClicked, NONE},
        {&p.OnInitRewardAds, [this] { OnRewardVideoInitEvent.Raise(); }},
        {&p.OnRewardVideoRequest, NONE},
        {&p.OnRewardVideoShowSuccess, NONE},
        {&p.OnRewardVideoClosed, [this] { Complete(OnRewardVideoClosedEvent, true); }},
        {&p.OnRewardedVideoAdsRequestSuccess, NONE},
        {&p.OnRewardedVideoAdEnded, [this] { Complete(OnRewardVideoClosedEvent, true); }},
        {&p.OnRewardedVideoAdRequestFailed, NONE},
        {&p.OnRewardedVideoAdClicked, NONE},
    };
    for (const auto& [event, handler] : HANDLERS) event->Subscribe(handler);
}

// [SECTION] Show

void InHouseCrossPromotionHelper::ShowIntertitialAds(Completion onComplete)
{
    CproLog("show intertitial ads ");
    Show(OnIntertitialClosedEvent, &InHouseCrossPromotionProvider::ShowInterstitial, std::move(onComplete));
}

void InHouseCrossPromotionHelper::ShowRewardVideoAds(Completion onComplete)
{
    CproLog("show reward video ads ");
    Show(OnRewardVideoClosedEvent, &InHouseCrossPromotionProvider::ShowRewardVideo, std::move(onComplete));
}

void InHouseCrossPromotionHelper::ShowRewardBannerAds(Completion onComplete)
{
    CproLog("show banner ads ");
    // No message or event completes a banner, so its completion runs only when the request fails,
    // with false.
    Show(OnBannerClosedEvent, &InHouseCrossPromotionProvider::ShowBanner, std::move(onComplete));
}

void InHouseCrossPromotionHelper::Show(Completion& pending, ShowRequest show, Completion onComplete)
{
    // Stored before the provider is asked, so that a message arriving during the call finds it. An
    // earlier completion still waiting is discarded without being run.
    pending = std::move(onComplete);
    // Providers exist once Initialize has been called, even while the state is still ASKING_ID, so
    // finding one does not mean that the host is active.
    InHouseCrossPromotionProvider* provider = FirstProvider();
    if (!provider) CproLog("no provider: call Initialize first", LogType::Warning);
    // Nothing will answer a request that reached no plugin: its caller hears the failure now instead of never.
    if (!provider || !(provider->*show)()) Complete(pending, false);
}

// [SECTION] Callback messages

void InHouseCrossPromotionHelper::LogEvent(std::string_view eventData)
{
    namespace E = InHouseEventCallback;
    // Init, end and close must match the whole message, while an error name may stand anywhere in
    // it, leaving room for details that Fail logs. A known message with no branch here is passed
    // over silently.
    if (eventData == E::videoads_init) {
        OnRewardVideoInitEvent.Raise();
    } else if (eventData == E::videoads_end || eventData == E::videoads_close) {
        Complete(OnRewardVideoClosedEvent, true);
    } else if (Contains(eventData, E::videoads_error)) {
        Fail(OnRewardVideoClosedEvent, eventData);
    } else if (eventData == E::fullads_init) {
        OnIntertitialInitEvent.Raise();
    } else if (eventData == E::fullads_end || eventData == E::fullads_close) {
        Complete(OnIntertitialClosedEvent, true);
    } else if (Contains(eventData, E::fullads_error)) {
        Fail(OnIntertitialClosedEvent, eventData);
    } else if (!E::IsKnown(eventData)) {
        CproLog("unknown message ignored: '" + NativeBridge::Printable(eventData) + "'", LogType::Warning);
    }
}

void InHouseCrossPromotionHelper::Complete(Completion& pending, bool shown)
{
    // An empty completion is normal. After a full-screen ad, fullads_end runs it with true, and
    // the fullads_close that follows returns here. A caller that passed no completion ends here
    // too.
    if (!pending) return;
    // Cleared before it runs: the plugin sends both an end and a close, and the completion may ask for another show.
    Completion completion = std::exchange(pending, nullptr);
    completion(shown);
}

void InHouseCrossPromotionHelper::Fail(Completion& pending, std::string_view eventData)
{
    // With no show waiting, an error is neither logged nor reported, so a repeated error message
    // counts once.
    if (!pending) return;
    Log::Error(LOG_PREFIX, "ad request failed to load: ", NativeBridge::Printable(eventData, ERROR_LOG_LIMIT));
    Complete(pending, false);
}

// [SECTION] Queries

std::string InHouseCrossPromotionHelper::GetSecretKey() const
{
    // Every platform other than "IPhonePlayer" gets the Android key.
    return Application::Platform() == "IPhonePlayer" ? iosSecretKey : androidSecretKey;
}

InHouseCrossPromotionProvider* InHouseCrossPromotionHelper::GetAdsProvider(std::string_view name) const
{
    // The map's std::less<> comparison allows a lookup by string_view without building a string.
    const auto found = adsProvidersMap.find(name);
    return found == adsProvidersMap.end() ? nullptr : found->second.get();
}

bool InHouseCrossPromotionHelper::IsAdsProviderInitialized(std::string_view name) const
{
    const InHouseCrossPromotionProvider* provider = GetAdsProvider(name);
    // Interstitial readiness stands for the whole provider. InHouseCrossPromotionAndroid reports
    // it once its Initialize has run, hence after activation, whereas IsInitialized is true as
    // soon as the providers are built.
    return provider && provider->IsInterstitialReady();
}

InHouseCrossPromotionProvider* InHouseCrossPromotionHelper::FirstProvider() const
{
    // Null before Initialize, and afterwards too if adsProviders held no recognised name; callers
    // have to test it unless the state guarantees one.
    return interstitialProviders.empty() ? nullptr : interstitialProviders.front();
}
