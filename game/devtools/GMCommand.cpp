/*
 * Fills a command table with lambdas that call back into the object, so a line the table accepts
 * ends in one of the public methods and returns as the text to print. The quality commands go to
 * QualitySettings, the ad commands to whatever mAds points at. That pointer starts at a shared
 * object with no provider and is never null, so the methods use it unchecked.
 */
#include "game/devtools/GMCommand.h"

#include "engine/Log.h"
#include "engine/render/QualitySettings.h"
#include "game/services/GameInitialManager.h"

namespace {
NoConsoleAds sNoAds;
}

GMCommand::GMCommand() : mAds(&sNoAds)
{
    // The lambdas below hold this, so the object must stay where it was made for as long as its
    // table is used.
    CommandTable& t = mTable;
    t.Add("Help", {}, "Lists every command", [this] { return Help(); });
    t.Add("Help", {"command"}, "Tells what a command takes and does", [this](const std::string& c) { return Help(c); });
    t.Add("Quality", {"level"}, "Sets the graphics quality level (0 lowest)", [this](int level) { return Quality(level); });
    t.Add("CheckQuality", {}, "Tells the graphics quality level", [this] { return CheckQuality(); });
    t.Add("InitAds", {}, "Starts the ads with the build's mediation key", [this] { return InitAds(); });
    t.Add("AdsFull", {}, "Shows an interstitial", [this] { return AdsFull(); });
    t.Add("AdsReward", {}, "Shows a rewarded video", [this] { return AdsReward(); });
    t.Add("AdsBanner", {}, "Shows a banner at the bottom", [this] { return AdsBanner(); });
    t.FinishRegistration();
}

void GMCommand::SetAds(IConsoleAds* ads) { mAds = ads ? ads : &sNoAds; }

std::string GMCommand::MediationKey()
{
    if (!GameInitialManager::IsInstanceValid()) return {};
    return GameInitialManager::Instance()->Settings().mediation_android_key;
}

std::string GMCommand::Help() const { return mTable.Help(); }

std::string GMCommand::Help(const std::string& command) const { return mTable.Help(command); }

std::string GMCommand::Quality(int level)
{
    QualitySettings::SetQualityLevel(level);
    // The level is read back rather than echoed, so the answer tells what is in force after the
    // call.
    return "Quality now set to: " + CheckQuality();
}

std::string GMCommand::CheckQuality() const
{
    const int level = QualitySettings::GetQualityLevel();
    return std::string(QualitySettings::Current().name) + " (" + std::to_string(level) + ")";
}

std::string GMCommand::InitAds()
{
    mAds->Initialize(MediationKey());
    return "Call Open Ads initialized";
}

std::string GMCommand::AdsFull()
{
    mAds->ShowInterstitial(nullptr, nullptr, ClickShowAdsType::IntertitialAds);
    return "Call Open Ads Full";
}

std::string GMCommand::AdsReward()
{
    // The returned text only says that the request was made; the outcome shows up in the log, if a
    // callback runs.
    mAds->ShowRewardVideo(
        RewardType::Ruby, [] { Log::Info("GMTool: on watched ad reward"); },
        [] { Log::Info("GMTool: on failed watch video reward"); });
    return "Call Open Ads reward";
}

std::string GMCommand::AdsBanner()
{
    mAds->ShowBannerAds(
        RewardType::Ruby, true, [] { Log::Info("GMTool: on show banner ads success"); },
        [] { Log::Info("GMTool: on show banner ads fail"); });
    return "Call Open Ads Banner";
}
