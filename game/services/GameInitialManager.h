// GameInitialManager — starts the game's outside services once, at the beginning of the run: reads the build's
// settings file, makes sure the main-thread queue exists, starts the cloud at once and, a tenth of a second of
// game time later, the ad orchestration, the attribution service and, when the settings switch it on, the
// cross-promotion. It also holds the developer console's object, hidden from the start.
//
// Settings that cannot be read (no file, not JSON, not an object) are logged once; InitSettingData then stays
// none, readers take the built-in values (Settings()), and the ads and the attribution are not started, since
// they would start without their keys. The cloud starts regardless.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include "engine/Routine.h"
#include "game/core/Singleton.h"
#include "game/services/InitialSettingData.h"

class GameObject;
class IStartupServices;

class GameInitialManager : public SingletonMono<GameInitialManager> {
public:
    static constexpr std::string_view SETTINGS_RESOURCE = "BuildSetting";   // resources/BuildSetting.json
    static constexpr double SERVICE_DELAY = 0.1;                           // seconds of game time

    void Start() override;
    void Update() override;                           // the backquote key shows and hides the console

    // The parsed settings, or none when they could not be read.
    const std::optional<InitialSettingData>& InitSettingData() const { return initSettingData; }
    // The parsed settings, or the built-in values when there are none.
    const InitialSettingData& Settings() const;
    bool IsCanShowLog() const { return !initSettingData || initSettingData->enable_log_analytics; }
    bool IsErrorConfig() const { return errorConfig; }
    bool IsServiceStarted() const { return mIsServiceStarted; }
    void ShowLog(std::string_view log) const;     // a warning "GameInitialManager->…" while logging is on
    void ShowGM(bool isShow);

    // The services to start after the delay; null puts back the logging stand-ins. Not owned.
    void SetServices(IStartupServices* services);

    // The packaged settings file, resources/BuildSetting.json.
    static std::string DefaultSettingPath();

    // Scene fields.
    std::string settingPath = DefaultSettingPath();   // read at start; empty: the build gives no settings file
    GameObject* gmCommand = nullptr;                  // the developer console's object

private:
    void ReadSettings();
    Routine StartServices();
    void InitialService();

    std::optional<InitialSettingData> initSettingData;
    bool errorConfig = false;
    bool mIsServiceStarted = false;
    IStartupServices* mServices = nullptr;    // the logging stand-ins until SetServices
};
