/*
 * Starts the game's initial manager in a small scene with recording services in place of the real
 * ones, and checks what it starts, in which order and at what game time. The settings come from a
 * file written to a temporary folder and are read when the first frame runs the manager's Start.
 * The results are read back from the recorded calls, the manager's own state and the log lines
 * caught by a sink. Much of what start-up touches is shared by the whole process, such as the
 * message queue, the cloud and the log switch, so TearDown has to put it back.
 */
#include "game/services/GameInitialManager.h"

#include <chrono>
#include <mutex>
#include <thread>
#include <gtest/gtest.h>
#include "common/EngineFixture.h"
#include "common/TempDir.h"
#include "game/config/CloudServicesManager.h"
#include "game/core/Development.h"
#include "game/core/DoOnMainThread.h"
#include "game/services/IStartupServices.h"
#include "game/services/InHouseCrossPromotionHelper.h"
#include "platform/cloud/CloudApp.h"
#include "platform/cloud/CloudMessaging.h"
#include "platform/cloud/CloudRemoteConfig.h"
#include "platform/cloud/CloudTasks.h"
#include "platform/native/AdvertisingId.h"

namespace {

constexpr float FRAME = 1.0f / 32.0f;      // exact in binary, so game times add up exactly

// Records the calls in order instead of starting anything. The texts arrive as views and are
// copied into strings, so they can still be checked after the caller's buffers are gone. A
// negative adsAt means the ads were not started.
struct RecordingServices : IStartupServices {
    std::vector<std::string> calls;
    std::string key;
    double adsAt = -1.0;
    void InitializeAds(std::string_view applicationKey) override
    {
        calls.push_back("ads");
        key = applicationKey;
        adsAt = Time::GameTime();
    }
    void InitAttribution(std::string_view devKey) override { calls.push_back("attribution:" + std::string(devKey)); }
};

class GameInitialManagerTest : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        // The cloud's check answers "unavailable", so its start is seen in the log and reaches no further.
        CloudApp::SetCheckResult(DependencyStatus::UnavailableOther);
        // Lines may be logged by a thread other than the test's, so the sink and the code that
        // reads mLines take the same lock.
        mSink = Log::AddSink([this](LogSeverity severity, std::string_view line) {
            std::lock_guard lock(mMutex);
            mLines.push_back({severity, std::string(line)});
        });
        Scene& scene = SceneManager::LoadScene("Main");
        mObject = scene.CreateGameObject("GameInitialManager");
        mConsole = scene.CreateGameObject("GMCommand");
    }
    // The cloud's tasks are shut down before the queue is run for the last time, so what they
    // posted is used up here and does not reach the next test. The sink captures this fixture and
    // must be removed before the fixture is destroyed; it goes last so that it still hears the
    // teardown.
    void TearDown() override
    {
        CloudTasks::Shutdown();
        EngineFixture::TearDown();
        DoOnMainThread::RunQueued();
        CloudMessaging::Reset();
        CloudRemoteConfig::Reset();
        CloudApp::SetCheckResult(DependencyStatus::Available);
        // One settings case switches logging off for the whole process; without this the tests
        // after it would count no lines.
        Development::SetActiveLog(true);
        Log::RemoveSink(mSink);
    }

    // Fills in the component after it has been added, which works because its Start waits for the
    // first frame. Callers must therefore finish all set-up before running one.
    GameInitialManager* Make(const std::string& settingPath)
    {
        GameInitialManager* manager = mObject->AddComponent<GameInitialManager>();
        manager->settingPath = settingPath;
        manager->gmCommand = mConsole;
        manager->SetServices(&mServices);
        return manager;
    }
    // A null text stands for a missing file: whatever an earlier case left at the path is deleted,
    // and the path is still returned.
    std::string SettingsFile(const char* text)
    {
        const std::string path = mDir.File("BuildSetting.json");
        if (text) EXPECT_TRUE(Files::WriteText(path, text));
        else Files::Remove(path);
        return path;
    }
    // Counts lines that contain the text anywhere, of one severity or, when none is given, of all
    // of them.
    int Count(std::string_view text, std::optional<LogSeverity> severity = std::nullopt)
    {
        std::lock_guard lock(mMutex);
        int count = 0;
        for (const auto& [s, line] : mLines)
            if (line.find(text) != std::string::npos && (!severity || s == *severity)) ++count;
        return count;
    }

    TempDir mDir;
    GameObject* mObject = nullptr;
    GameObject* mConsole = nullptr;
    RecordingServices mServices;
    int mSink = 0;
    std::mutex mMutex;
    std::vector<std::pair<LogSeverity, std::string>> mLines;
};

} // namespace

TEST_F(GameInitialManagerTest, QueueAndCloudStartAtOnceAdsAndAttributionATenthOfGameTimeLater)
{
    GameInitialManager* manager = Make(SettingsFile(R"({"mediation_android_key": "app-key", "attribution_dev_key": "dev-key"})"));
    // The queue is created by the manager's Start, so it must not exist yet. An instance left over
    // from another test would show up here.
    EXPECT_FALSE(DoOnMainThread::IsInstanceValid());
    mDriver.RunFrame(FRAME);                                  // Start
    // Taken after the frame that ran Start, since the delay is measured from there.
    const double started = Time::GameTime();
    EXPECT_TRUE(DoOnMainThread::IsInstanceValid());
    EXPECT_TRUE(CloudServicesManager::IsInstanceValid());
    EXPECT_FALSE(mConsole->IsActiveSelf());
    EXPECT_TRUE(mServices.calls.empty());

    // A pause stops the wait: it counts game time.
    Time::SetTimeScale(0.0f);
    // Twenty frames are 0.625 s of unscaled time, far more than the delay. A wait that counted
    // real or unscaled time would have started the services by now.
    mDriver.RunFrames(20, FRAME);
    EXPECT_TRUE(mServices.calls.empty());
    Time::SetTimeScale(1.0f);
    while (mServices.calls.empty() && Time::FrameCount() < 100) mDriver.RunFrame(FRAME);

    EXPECT_EQ(mServices.calls, (std::vector<std::string>{"ads", "attribution:dev-key"}));
    // The wait can end only on a frame, so the start may come up to one frame late. With a delay
    // of 0.1 s, which is 3.2 frames, the services start on the fourth, at 0.125 s, below the limit
    // of 0.13125 s.
    EXPECT_GE(mServices.adsAt - started, GameInitialManager::SERVICE_DELAY);
    EXPECT_LT(mServices.adsAt - started, GameInitialManager::SERVICE_DELAY + FRAME);
    EXPECT_EQ(mServices.key, "app-key");
    EXPECT_TRUE(manager->IsServiceStarted());
    EXPECT_EQ(Count("GameInitialManager->GameInitialManager:InitialService", LogSeverity::WARNING), 1);
    mDriver.RunFrames(10, FRAME);
    EXPECT_EQ(mServices.calls.size(), 2u);                    // once per run

    // The cloud's dependency check, started in the first frame, ends on its own thread and lands on the queue.
    for (int i = 0; i < 2000 && Count("Could not resolve all cloud dependencies") == 0; ++i) {
        // Simulated frames take almost no real time, so each round also sleeps to let the check's
        // own thread finish. The bound of 2000 rounds turns a lost answer into a failed
        // expectation instead of a hang.
        mDriver.RunFrame(FRAME);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(Count("Could not resolve all cloud dependencies"), 1);
}

TEST_F(GameInitialManagerTest, SettingsFileDecidesTheServicesAndTheLog)
{
    struct Case {
        const char* name;
        const char* text;            // nullptr: no file at the path
        bool givePath;
        bool readable;
        const char* why;             // in the one error line of an unreadable file
        std::string key;
        bool banner;
        bool logging;
    };
    // A file counts as readable when it holds a JSON object, however little is in it. One bad
    // member costs just that member: the text "no" for is_banner_active leaves the default true. A
    // file that is not an object starts no services at all.
    const Case CASES[] = {
        {"empty object: every default", "{}", true, true, "", "", true, true},
        {"unknown keys ignored", R"({"mediation_android_key":"k1","future_key":[1,2]})", true, true, "", "k1", true, true},
        {"wrong type keeps the default", R"({"is_banner_active":"no","is_intertitial_reward_active":false})", true, true, "", "", true, true},
        {"logging off", R"({"enable_log_analytics":false,"is_banner_active":false})", true, true, "", "", false, false},
        {"missing file", nullptr, true, false, "there is no such file", "", true, true},
        {"not JSON", R"({"mediation_android_key": )", true, false, "is not JSON", "", true, true},
        {"JSON null", "null", true, false, "is a JSON null, not an object", "", true, true},
        {"JSON array", R"(["mediation_android_key"])", true, false, "is a JSON array, not an object", "", true, true},
        {"no file given", nullptr, false, false, "gives no settings file", "", true, true},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        // Each row needs a start-up of its own, so the fixture is taken down and set up again by
        // hand. The framework's own SetUp and TearDown around the test keep the calls paired.
        TearDown();
        SetUp();
        // SetUp does not touch this member, so the calls of the previous row have to be cleared
        // here.
        mServices = RecordingServices{};
        {
            std::lock_guard lock(mMutex);
            mLines.clear();
        }
        GameInitialManager* manager = Make(c.givePath ? SettingsFile(c.text) : std::string());
        // Eight frames are 0.25 s, enough for the delayed services to have started if they are
        // going to.
        mDriver.RunFrames(8, FRAME);

        EXPECT_EQ(manager->IsErrorConfig(), !c.readable);
        // An unreadable file leaves this empty, while Settings() still answers with the defaults.
        // Callers that must know the difference have to look here or at IsErrorConfig().
        EXPECT_EQ(manager->InitSettingData().has_value(), c.readable);
        EXPECT_EQ(manager->Settings().mediation_android_key, c.key);
        EXPECT_EQ(manager->Settings().is_banner_active, c.banner);
        EXPECT_EQ(manager->IsCanShowLog(), c.logging);
        EXPECT_EQ(Development::IsActiveLog(), c.logging);
        EXPECT_TRUE(CloudServicesManager::IsInstanceValid());      // the cloud starts regardless
        EXPECT_FALSE(mConsole->IsActiveSelf());                   // and the console is hidden regardless
        EXPECT_EQ(manager->IsServiceStarted(), c.readable);
        if (c.readable) {
            EXPECT_EQ(mServices.calls, (std::vector<std::string>{"ads", "attribution:"}));
            EXPECT_EQ(mServices.key, c.key);
            // The space after the colon matters. Configuration errors begin with
            // "GameInitialManager: ", while a start-up line contains
            // "GameInitialManager:InitialService" and would be counted too if the space were
            // dropped.
            EXPECT_EQ(Count("GameInitialManager: "), 0);
            // With logging off the start-up's own lines are silent; the services still start.
            EXPECT_EQ(Count("GameInitialManager->"), c.logging ? 2 : 0);
        } else {
            EXPECT_TRUE(mServices.calls.empty());
            EXPECT_EQ(Count("GameInitialManager: ", LogSeverity::ERROR), 1);
            EXPECT_EQ(Count(c.why, LogSeverity::ERROR), 1);
            // No settings counts as logging on: the reason no service started is written.
            EXPECT_EQ(Count("GameInitialManager->no ad or attribution service started"), 1);
        }
    }
}

TEST_F(GameInitialManagerTest, ThePackagedSettingsFileStartsTheServices)
{
    // The other tests write their own settings; this one reads the file kept with the game's
    // resources, so an edit that breaks its JSON or a member's type fails here.
    GameInitialManager* manager = Make(std::string(TUMBLEROO_SOURCE_DIR) + "/resources/BuildSetting.json");
    mDriver.RunFrames(8, FRAME);
    EXPECT_FALSE(manager->IsErrorConfig());
    EXPECT_TRUE(manager->IsServiceStarted());
    EXPECT_EQ(Count("InitialSettingData:"), 0);              // every member of the right type
}

TEST_F(GameInitialManagerTest, CrossPromotionStartsOnlyWhenTheSettingsSwitchItOn)
{
    struct Case {
        const char* name;
        const char* text;
        bool started;
        const char* key;
    };
    const Case CASES[] = {
        {"off by default", "{}", false, ""},
        {"switched off with a key", R"({"enable_cross_promotion": false, "cross_promotion_android_key": "k"})", false, ""},
        {"switched on", R"({"enable_cross_promotion": true, "cross_promotion_android_key": "cp-android", "cross_promotion_ios_key": "cp-ios"})", true, "cp-android"},
    };
    // This answer stands for an identifier that does not arrive, so the helper stays in ASKING_ID
    // and the state can be checked reliably. The fixture's SetUp and TearDown leave it alone, so
    // it holds for all rows and is undone after the loop.
    AdvertisingId::SetAnswer(AdvertisingId::Answer{"", true, "", true});   // the activation itself is not this test's
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        GameInitialManager* manager = Make(SettingsFile(c.text));
        mDriver.RunFrames(8, FRAME);
        EXPECT_TRUE(manager->IsServiceStarted());
        EXPECT_EQ(InHouseCrossPromotionHelper::IsInstanceValid(), c.started);
        // The rows that leave the feature off end here, because asking for the instance makes
        // sense only where one was started.
        if (!c.started) continue;
        InHouseCrossPromotionHelper* promotion = InHouseCrossPromotionHelper::Instance();
        // The test does not run as an iOS player, so the Android key is the one in use, although
        // both keys were handed over.
        EXPECT_EQ(promotion->GetSecretKey(), c.key);
        EXPECT_EQ(promotion->iosSecretKey, "cp-ios");
        EXPECT_EQ(promotion->GetState(), InHouseCrossPromotionHelper::STATE::ASKING_ID);
    }
    AdvertisingId::SetAnswer(std::nullopt);
}

TEST_F(GameInitialManagerTest, TheConsoleKeyShowsAndHidesTheConsole)
{
    Make(SettingsFile("{}"));
    ScriptedInput input;
    mDriver.SetInputSource(&input);
    mDriver.RunFrame(FRAME);                                  // Start hides it
    ASSERT_FALSE(mConsole->IsActiveSelf());
    // The console starts hidden, so three presses must leave it shown, hidden and shown. Reacting
    // to the release as well as the press would toggle twice per pass and fail the first one.
    for (bool shown : {true, false, true}) {
        input.PressKey(KEY::CONSOLE);
        mDriver.RunFrames(2, FRAME);                          // down, then up: one toggle
        EXPECT_EQ(mConsole->IsActiveSelf(), shown);
    }
}
