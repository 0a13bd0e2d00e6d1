/*
 * Takes the game from the start-up view to built menus. It registers default values with the
 * remote configuration, then waits until either a fetch result or the time-out in Update leads to
 * ApplyRemoteValues, which does its work once. The order in there matters: the profile step reads
 * a switch from the tuning just applied, and the menus are built from the song list just loaded.
 * IsDone is set last and lets Update announce the end of start-up.
 */
#include "game/config/Init.h"

#include <map>
#include <optional>
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/GameEventBus.h"
#include "game/config/CloudServicesManager.h"
#include "game/config/Config.h"
#include "game/core/GameEvents.h"
#include "game/data/ProfileMgr.h"
#include "game/data/SongMgr.h"
#include "game/data/TextResource.h"
#include "game/session/GameMgr.h"
#include "platform/cloud/CloudRemoteConfig.h"
#include "platform/cloud/CloudSettings.h"

namespace {

const char* Describe(ValueSource source)
{
    switch (source) {
    case ValueSource::RemoteValue: return "remote";
    case ValueSource::DefaultValue: return "registered default";
    case ValueSource::StaticValue: return "missing";
    }
    // The switch has no default label, so a compiler that checks enum switches can point out an
    // enumerator added later.
    return "unknown";
}

} // namespace

// With a fetch time-out of 10 s the view waits 12 s, so a fetch that ends by its own time-out can
// still report before Update gives up.
Init::Init() : FetchTimeOut(static_cast<float>(CloudSettings::FetchTimeoutSeconds()) + FETCH_GRACE_SECONDS) {}

void Init::Awake()
{
    // ApplyGameConfig overwrites Config::Remote, so its fallback text is taken here, before the
    // handlers that lead there are subscribed.
    mBuiltInGameConfig = RemoteConfigData::ToJson(Config::Remote);
    mDependencyToken = CloudServicesManager::onCheckDependencyFinish.Subscribe([this](bool ready) { OnCheckDependencyFinish(ready); });
    mFetchToken = CloudServicesManager::onRemoteConfigFetchComplete.Subscribe([this](bool completed) { OnRemoteConfigFetchComplete(completed); });
}

void Init::Start()
{
    // The start-up view is the first screen the analytics hear of, and the funnel's headphone step.
    if (GameMgr::HasInstance() || SceneManager::FindObjectOfType<GameMgr>()) {
        ISessionTracking& tracking = GameMgr::Instance()->GetTracking();
        tracking.AddScreen("Init");
        tracking.Track1st("headphone");
    }
}

void Init::Update()
{
    // Delay is measured in scaled time and the time-out in unscaled time, so a changed time scale
    // does not alter how long a fetch may take.
    time += Time::DeltaTime();
    if (!mIsApplied) {
        mWaited += Time::UnscaledDeltaTime();
        if (mWaited >= FetchTimeOut) {
            Log::Warning("Init: no remote configuration after ", FetchTimeOut, " s; starting with the built-in values");
            ApplyRemoteValues();
        }
    }
    // With a Delay of 3, values applied after 1 s are announced from 3 s on; values applied after
    // 5 s, from the next check on. Listeners must bear the repeats.
    if (time >= Delay && IsDone) GameEventBus::Send(GameEvents::INIT_COMPLETED, &GetGameObject());
}

void Init::OnDestroy()
{
    // The handlers capture this, so they must not outlive the component.
    CloudServicesManager::onCheckDependencyFinish.Unsubscribe(mDependencyToken);
    CloudServicesManager::onRemoteConfigFetchComplete.Unsubscribe(mFetchToken);
}

void Init::OnCheckDependencyFinish(bool ready)
{
    // Nothing is registered then; the wait still ends through a fetch result or the time-out.
    if (!ready) return;
    Log::Warning("Init->SetDefaultValueForRemoteConfig");
    std::map<std::string, std::string> defaults;
    defaults[std::string(KEY_GAME_CONFIG)] = RemoteConfigData::ToJson(Config::Remote);
    // A packaged list that does not load is left out instead of being registered as an empty text.
    if (std::optional<std::string> songs = TextResource::Load(KEY_SONGS)) defaults[std::string(KEY_SONGS)] = std::move(*songs);
    CloudRemoteConfig::SetDefaults(std::move(defaults));
}

void Init::OnRemoteConfigFetchComplete(bool completed)
{
    Log::Warning("Init->OnRemoteConfigFetchComplete:", completed ? "True" : "False");
    // A failed fetch ends the wait too: the steps below judge each value by its source, so the
    // flag only reaches the log.
    ApplyRemoteValues();
}

void Init::ApplyRemoteValues()
{
    // A second fetch result (or one arriving after the time-out) would load the catalogue and the profile again
    // over lists the menus already show.
    if (mIsApplied) {
        Log::Warning("Init: the remote values were applied already; this result is ignored");
        return;
    }
    // Set before the steps, so that a result raised during one of them is turned away as well.
    mIsApplied = true;
    ApplyGameConfig();
    LoadCatalogue();
    if (ProfileMgr) {
        ProfileMgr->Init();
        ProfileMgr->SetImportSongFreeAtStartUp(Config::Remote.General.UseImportSongFreeTrial);
    } else {
        Log::Error("Init: the scene gave no ProfileMgr; the profile is not loaded");
    }
    BuildMenus();
    IsDone = true;
}

void Init::ApplyGameConfig()
{
    const ConfigValue value = CloudRemoteConfig::GetValue(KEY_GAME_CONFIG);
    std::optional<RemoteConfigData> tuning;
    if (value.Source != ValueSource::StaticValue) tuning = RemoteConfigData::FromJson(value.StringValue);
    if (tuning) {
        Log::Info("Init: tuning from the ", Describe(value.Source), " GameConfig");
    } else {
        if (value.Source == ValueSource::StaticValue) Log::Info("Init: no GameConfig value; using the built-in tuning");
        else Log::Warning("Init: the ", Describe(value.Source), " GameConfig cannot be read; using the built-in tuning");
        // The last two fallbacks are the text saved in Awake and then the member initialisers, so
        // tuning holds a value on every path.
        tuning = RemoteConfigData::FromJson(mBuiltInGameConfig);
        if (!tuning) tuning = RemoteConfigData{};
    }
    // Two separate records of the same values: the live one and the baseline each run restores from. A copy is
    // the same as a second reading of the text, without logging every bad member twice.
    Config::Remote = *tuning;
    // The move comes second because it may leave the strings in tuning empty.
    Config::RemoteDefault = std::move(*tuning);
}

void Init::LoadCatalogue()
{
    if (!SongMgr) {
        Log::Error("Init: the scene gave no SongMgr; there is no song list");
        return;
    }
    const ConfigValue value = CloudRemoteConfig::GetValue(KEY_SONGS);
    bool standIn = false;                  // the packaged list replaces a remote one that could not be read
    if (value.Source != ValueSource::StaticValue) {
        if (SongMgr->LoadSong(value.StringValue)) {
            Log::Info("Init: ", SongMgr->GetSongs()->size(), " songs from the ", Describe(value.Source), " song list");
            return;
        }
        // The registered default is the packaged text itself: reading it again would fail the same way.
        if (value.Source == ValueSource::DefaultValue) {
            Log::Error("Init: the packaged song list cannot be read; the song list is empty");
            return;
        }
        Log::Warning("Init: the remote song list cannot be read; using the packaged one");
        standIn = true;
    } else {
        Log::Info("Init: no remote song list; using the packaged one");
    }
    const std::optional<std::string> packaged = TextResource::Load(KEY_SONGS);
    // standIn is true only when a remote text was there but unreadable; with no value at all, the
    // packaged list counts as the regular one.
    if (packaged && SongMgr->LoadSong(*packaged, standIn)) {
        Log::Info("Init: ", SongMgr->GetSongs()->size(), " songs from the packaged song list");
        return;
    }
    Log::Error("Init: the packaged song list cannot be read; the song list is empty");
}

void Init::BuildMenus()
{
    // The whole || expression is the condition of the ?:, so Instance() is called only when a
    // controller was found.
    GameMgr* game = GameMgr::HasInstance() || SceneManager::FindObjectOfType<GameMgr>() ? GameMgr::Instance() : nullptr;
    if (!game) {
        Log::Warning("Init: no session controller in the scene; the song list and the shop are not built");
        return;
    }
    if (SongMgr) game->CreateSongList(SongMgr->GetSongs());
    game->CreateShopItem();
}
