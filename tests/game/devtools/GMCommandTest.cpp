/*
 * Runs the game's commands as text lines and checks each answer together with its effect: the
 * quality level, the requests that reach the ads object, and the log. FakeAds is connected through
 * SetAds and calls back before the request returns, so the resulting log lines can be checked
 * straight after Run. With no ads connected the ad commands still give their usual answers, and
 * the log tells that a provider is missing.
 */
#include "game/devtools/GMCommand.h"

#include <gtest/gtest.h>
#include "engine/LogCapture.h"
#include "engine/render/QualitySettings.h"

namespace {

// Compares whole entries, so a message with anything before or after the text does not count.
bool Logged(const LogCapture& log, std::string_view text)
{
    for (const LogCapture::Entry& e : log.Snapshot())
        if (e.text == text) return true;
    return false;
}

// Records each request and answers it at once, well or badly.
class FakeAds : public IConsoleAds {
public:
    void Initialize(std::string_view appKey) override { calls.push_back("Initialize " + std::string(appKey)); }
    void ShowInterstitial(Callback success, Callback fail, ClickShowAdsType type) override
    {
        // The suffix appears when either callback is set. The row for AdsFull expects the text
        // without it, so that command has to pass none.
        calls.push_back("ShowInterstitial " + std::string(ClickShowAdsTypeText(type)) + (success || fail ? " with callbacks" : ""));
    }
    void ShowRewardVideo(RewardType type, Callback onWatched, Callback onFailed) override
    {
        calls.push_back("ShowRewardVideo " + std::string(RewardTypeText(type)));
        Answer(onWatched, onFailed);
    }
    void ShowBannerAds(RewardType type, bool bottom, Callback onWatched, Callback onFailed) override
    {
        calls.push_back("ShowBannerAds " + std::string(RewardTypeText(type)) + (bottom ? " bottom" : " top"));
        Answer(onWatched, onFailed);
    }
    // The succeed flag chooses which callback runs, and one that was not set is skipped.
    void Answer(const Callback& good, const Callback& bad) const
    {
        if (succeed && good) good();
        if (!succeed && bad) bad();
    }

    std::vector<std::string> calls;
    bool succeed = true;
};

class GMCommandTest : public ::testing::Test {
protected:
    // The level is static and would carry over into later tests, so the last one is put back.
    void TearDown() override { QualitySettings::SetQualityLevel(static_cast<int>(QualitySettings::LEVELS.size()) - 1); }
    // Members are constructed in this order, so the capture starts only after the commands have
    // been built.
    GMCommand mCommands;
    LogCapture mLog;
};

} // namespace

TEST_F(GMCommandTest, QualityPrintsTheLevelsNameAndNumber)
{
    struct Case { const char* line; const char* answer; int level; };
    // The rows run in order on the same commands: CheckQuality sets nothing and reads back the 5
    // that the row before it left.
    const Case CASES[] = {
        {"Quality 2", "Quality now set to: Medium (2)", 2},
        {"Quality 0", "Quality now set to: Very Low (0)", 0},
        {"Quality 99", "Quality now set to: Ultra (5)", 5},            // clamped, as a device would
        {"CheckQuality", "Ultra (5)", 5},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(mCommands.Run(c.line), c.answer);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), c.level);
    }
    mCommands.Run("Quality 1");
    EXPECT_FALSE(QualitySettings::Current().shadows);                  // what the player sees changes
    EXPECT_EQ(mCommands.Run("CheckQuality"), "Low (1)");
}

TEST_F(GMCommandTest, AdCommandsAnswerTheirTextsAndReachTheAds)
{
    FakeAds ads;
    // The commands get a pointer to an object on the test's stack. It is gone before mCommands is,
    // so no ad command may run once the test body has ended.
    mCommands.SetAds(&ads);
    struct Case { const char* line; const char* answer; const char* call; const char* logged; };
    const Case CASES[] = {
        {"InitAds", "Call Open Ads initialized", "Initialize ", nullptr},
        {"AdsFull", "Call Open Ads Full", "ShowInterstitial Intertitial", nullptr},
        {"AdsReward", "Call Open Ads reward", "ShowRewardVideo Ruby", "GMTool: on watched ad reward"},
        {"AdsBanner", "Call Open Ads Banner", "ShowBannerAds Ruby bottom", "GMTool: on show banner ads success"},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.line);
        // Starting each row empty lets the size check mean exactly one request for this line. That
        // check is an ASSERT because reading the first entry of an empty vector would be
        // undefined.
        ads.calls.clear();
        EXPECT_EQ(mCommands.Run(c.line), c.answer);
        ASSERT_EQ(ads.calls.size(), 1u);
        EXPECT_EQ(ads.calls[0], c.call);
        // A null pointer marks a row that expects no particular log line.
        if (c.logged) {
            EXPECT_TRUE(Logged(mLog, c.logged));
        }
    }
    // From here the ads answer through the fail callback. The log still holds the earlier
    // successes, but the failure texts differ, so old entries cannot satisfy the checks.
    ads.succeed = false;
    mCommands.Run("AdsReward");
    mCommands.Run("AdsBanner");
    EXPECT_TRUE(Logged(mLog, "GMTool: on failed watch video reward"));
    EXPECT_TRUE(Logged(mLog, "GMTool: on show banner ads fail"));
}

TEST_F(GMCommandTest, WithNoAdsConnectedTheRequestsSayThereIsNoProvider)
{
    EXPECT_EQ(mCommands.Run("AdsReward"), "Call Open Ads reward");
    EXPECT_TRUE(Logged(mLog, "Ads - There is no rewarded video provider"));
    EXPECT_EQ(mCommands.Run("AdsFull"), "Call Open Ads Full");
    EXPECT_TRUE(Logged(mLog, "Ads - There is no interstitial provider"));
    EXPECT_EQ(mCommands.Run("AdsBanner"), "Call Open Ads Banner");
}

TEST_F(GMCommandTest, HelpNamesEveryCommandAndAnswersForOne)
{
    const std::string help = mCommands.Run("Help");
    for (const char* name : {"Help()", "Help(string command)", "Quality(int level)", "CheckQuality()", "InitAds()",
                             "AdsFull()", "AdsReward()", "AdsBanner()"})
        EXPECT_NE(help.find(name), std::string::npos) << name;
    // Only the start is compared, which leaves room for a detail text after the signature.
    EXPECT_EQ(mCommands.Run("Help Quality").rfind("Quality(int level)", 0), 0u);
    EXPECT_EQ(mCommands.Run("Help Nothing"), "Unknown command \"Nothing\"");
}
