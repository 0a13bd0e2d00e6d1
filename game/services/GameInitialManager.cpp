/*
 * Brings the outside services up in two stages. Start reads the settings, starts the cloud and
 * leaves a routine that waits out the delay before handing the keys to the ads, the attribution
 * and the cross-promotion. errorConfig links the stages: ReadSettings sets it on each path that
 * leaves initSettingData empty, and StartServices stops on it, so InitialService can use the
 * optional without testing it.
 */
#include "game/services/GameInitialManager.h"

#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "game/config/CloudServicesManager.h"
#include "game/core/Development.h"
#include "game/core/DoOnMainThread.h"
#include "game/data/TextResource.h"
#include "game/services/IStartupServices.h"
#include "game/services/InHouseCrossPromotionHelper.h"

namespace {
IStartupServices sNoServices;     // each start a log line, until the real services connect
const InitialSettingData BUILT_IN;
}

std::string GameInitialManager::DefaultSettingPath() { return TextResource::PathOf(SETTINGS_RESOURCE); }

void GameInitialManager::Start()
{
    if (!mServices) mServices = &sNoServices;
    ReadSettings();
    DoOnMainThread::Initial();
    // The cloud's dependency check and remote-configuration fetch go on in the background; Init waits for them.
    CloudServicesManager::Instance()->Init();
    StartRoutine(StartServices());
    if (gmCommand) ShowGM(false);
}

void GameInitialManager::Update()
{
    if (gmCommand && Input::GetKeyDown(KEY::CONSOLE)) ShowGM(!gmCommand->IsActiveSelf());
}

const InitialSettingData& GameInitialManager::Settings() const { return initSettingData ? *initSettingData : BUILT_IN; }

void GameInitialManager::ShowLog(std::string_view log) const
{
    if (IsCanShowLog()) Log::Warning("GameInitialManager->", log);
}

void GameInitialManager::ShowGM(bool isShow)
{
    if (gmCommand) gmCommand->SetActive(isShow);
}

// InitialService reads mServices only after the delay, so a call made before then still decides
// which services start. The object must stay alive until that point.
void GameInitialManager::SetServices(IStartupServices* services) { mServices = services ? services : &sNoServices; }

void GameInitialManager::ReadSettings()
{
    if (settingPath.empty()) {
        Log::Error("GameInitialManager: the build gives no settings file; using the built-in settings");
        errorConfig = true;
        return;
    }
    const std::optional<std::string> text = Files::ReadText(settingPath);
    if (!text) {
        Log::Error("GameInitialManager: cannot read the settings file ", settingPath, " (", Files::WhyUnreadable(settingPath),
                   "); using the built-in settings");
        errorConfig = true;
        return;
    }
    std::string error;
    initSettingData = InitialSettingData::FromJson(*text, error);
    if (!initSettingData) {
        // FromJson's error text continues the sentence after the path.
        Log::Error("GameInitialManager: the settings file ", settingPath, " ", error, "; using the built-in settings");
        errorConfig = true;
    }
}

Routine GameInitialManager::StartServices()
{
    co_await WaitSeconds(SERVICE_DELAY);
    // Without the build's keys the ads and the attribution would start half configured: they wait for a build
    // that has its settings.
    if (errorConfig) {
        // This line is logged even without settings, because IsCanShowLog answers true when there
        // are none.
        ShowLog("no ad or attribution service started: the build's settings file could not be read");
        co_return;
    }
    InitialService();
}

void GameInitialManager::InitialService()
{
    ShowLog("GameInitialManager:InitialService");
    const InitialSettingData& settings = *initSettingData;
    // Set before the services start, so that what they log through Development already follows the
    // build's setting.
    Development::SetActiveLog(settings.enable_log_analytics);
    mServices->InitializeAds(settings.mediation_android_key);
    mServices->InitAttribution(settings.attribution_dev_key);
    if (settings.enable_cross_promotion) {
        InHouseCrossPromotionHelper* promotion = InHouseCrossPromotionHelper::Instance();
        // The keys must be in place before Initialize: the activation it leads to puts one of them
        // into its text.
        promotion->androidSecretKey = settings.cross_promotion_android_key;
        promotion->iosSecretKey = settings.cross_promotion_ios_key;
        promotion->Initialize();
    }
    // Means that the start calls were made; the cross-promotion may still be waiting for its
    // identifier or address.
    mIsServiceStarted = true;
    ShowLog("all services are initialised");
}
