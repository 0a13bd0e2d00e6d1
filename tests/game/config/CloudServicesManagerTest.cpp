/*
 * Checks how the cloud services manager starts its modules, reports readiness and logs push
 * messages. Init works in the background, so the tests run frames until a status or notification
 * shows up and then look at the state of the static cloud classes. Because that state is shared by
 * the whole process, the fixture resets it after each test. Log lines are collected under a lock
 * and read through Lines.
 */
#include "game/config/CloudServicesManager.h"

#include <chrono>
#include <mutex>
#include <thread>
#include <gtest/gtest.h>
#include "common/EngineFixture.h"
#include "game/core/DoOnMainThread.h"
#include "platform/analytics/CloudAnalytics.h"
#include "platform/cloud/CloudMessaging.h"
#include "platform/cloud/CloudRemoteConfig.h"
#include "platform/cloud/CloudSettings.h"
#include "platform/cloud/CloudTasks.h"

namespace {

class CloudServicesManagerTest : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        // Takes the lock because lines may be logged from a thread other than the one running the
        // test.
        mSink = Log::AddSink([this](LogSeverity, std::string_view line) {
            std::lock_guard lock(mMutex);
            mLines.emplace_back(line);
        });
        DoOnMainThread::Initial();
        mCloud = CloudServicesManager::Instance();
    }
    void TearDown() override
    {
        // Background tasks are stopped first, then the engine, and then what is still queued for
        // the main thread runs. Only after that is the static state reset, so leftover work cannot
        // change it again.
        CloudTasks::Shutdown();
        EngineFixture::TearDown();
        DoOnMainThread::RunQueued();
        CloudMessaging::Reset();
        CloudRemoteConfig::Reset();
        CloudSettings::ClearOverrides();
        CloudAnalytics::SetAnalyticsCollectionEnabled(false);
        // These events are static, so handlers left subscribed would be called in later tests with
        // references to locals that no longer exist.
        CloudServicesManager::onCheckDependencyFinish.Clear();
        CloudServicesManager::onRemoteConfigFetchComplete.Clear();
        Log::RemoveSink(mSink);
    }
    std::vector<std::string> Lines()
    {
        // Returns a copy made under the lock, so callers can walk it while new lines arrive.
        std::lock_guard lock(mMutex);
        return mLines;
    }
    // Runs frames until `done` or a few real seconds passed.
    template <typename P> bool RunUntil(P done)
    {
        // 2000 rounds with a 2 ms sleep give at least 4 real seconds for background work, while
        // the engine sees up to 40 seconds of frame time.
        for (int i = 0; i < 2000 && !done(); ++i) {
            mDriver.RunFrame(0.02f);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }

    // The shared instance, fetched in SetUp and not owned here.
    CloudServicesManager* mCloud = nullptr;
    int mSink = 0;
    // Guards mLines, which both the log sink and Lines use.
    std::mutex mMutex;
    std::vector<std::string> mLines;
};

} // namespace

TEST_F(CloudServicesManagerTest, StartsItsModulesAndRaisesBothNotificationsOnTheMainThread)
{
    CloudSettings::Override(std::string(), 1.0);     // no document: the fetch fails, and says so
    std::vector<std::string> raised;
    // The test body runs on the main thread, so its id is what both handlers compare with.
    const std::thread::id main = std::this_thread::get_id();
    CloudServicesManager::onCheckDependencyFinish.Subscribe([&](bool ok) {
        EXPECT_EQ(std::this_thread::get_id(), main);
        // Both handlers append to one list, so the list also records which notification came
        // first.
        raised.push_back(ok ? "dependencies ready" : "dependencies failed");
    });
    CloudServicesManager::onRemoteConfigFetchComplete.Subscribe([&](bool ok) {
        EXPECT_EQ(std::this_thread::get_id(), main);
        raised.push_back(ok ? "fetch completed" : "fetch failed");
    });
    mCloud->Init();
    ASSERT_TRUE(RunUntil([&] { return raised.size() == 2; }));
    // The dependency notification always comes first: the defaults must be in place before a result applies.
    EXPECT_EQ(raised, (std::vector<std::string>{"dependencies ready", "fetch failed"}));
    EXPECT_EQ(mCloud->dependencyStatus, DependencyStatus::Available);
    EXPECT_EQ(CloudMessaging::SubscribedTopics(), (std::vector<std::string>{"TestTopic"}));
    EXPECT_TRUE(CloudMessaging::IsTokenRegistrationOnInitEnabled());
    EXPECT_TRUE(CloudRemoteConfig::IsDeveloperMode());
    EXPECT_TRUE(mCloud->IsAnalyticInitSuccess());
    EXPECT_TRUE(CloudAnalytics::IsCollectionEnabled());
    const std::vector<std::string> lines = Lines();
    for (const char* expected : {"RemoteConfig Fetching data...", "RemoteConfig configured and ready!",
                                 "RemoteConfig Fetch encountered an error."}) {
        SCOPED_TRACE(expected);
        // Only presence is checked; the order of these lines is left open.
        EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end());
    }
}

TEST_F(CloudServicesManagerTest, UnavailableDependenciesStartNothing)
{
    // A process-wide setting, put back to Available below so that later tests start normally.
    CloudApp::SetCheckResult(DependencyStatus::UnavailableUpdating);
    int raised = 0;
    CloudServicesManager::onCheckDependencyFinish.Subscribe([&](bool) { ++raised; });
    mCloud->Init();
    // Waits on the status because no notification is raised in this case, so there is no event to
    // wait for.
    ASSERT_TRUE(RunUntil([&] { return mCloud->dependencyStatus == DependencyStatus::UnavailableUpdating; }));
    // Lets background work finish and then runs a few frames, so a notification raised by mistake
    // would have arrived before the zero is checked.
    CloudTasks::WaitAll();
    mDriver.RunFrames(3, 0.02f);
    CloudApp::SetCheckResult(DependencyStatus::Available);
    EXPECT_EQ(raised, 0);
    EXPECT_TRUE(CloudMessaging::SubscribedTopics().empty());
    EXPECT_FALSE(mCloud->IsAnalyticInitSuccess());               // cloud events are dropped for the run
    const std::vector<std::string> lines = Lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Could not resolve all cloud dependencies: UnavailableUpdating"), lines.end());
}

TEST_F(CloudServicesManagerTest, AnalyticsSwitchedOffInTheSceneStayOffWhenTheSdkIsReady)
{
    CloudSettings::Override(std::string(), 1.0);
    // Set between creating the manager and Init, as a scene value would be, so it is in place
    // before the dependency check completes.
    mCloud->enableAnalytic = false;
    mCloud->Init();
    ASSERT_TRUE(RunUntil([&] { return mCloud->dependencyStatus == DependencyStatus::Available; }));
    // Dependencies are available here, so analytics being off follows from the switch alone.
    EXPECT_FALSE(mCloud->IsAnalyticInitSuccess());
    EXPECT_FALSE(CloudAnalytics::IsCollectionEnabled());
    EXPECT_FALSE(CloudMessaging::SubscribedTopics().empty());   // the other modules start as usual
}

TEST_F(CloudServicesManagerTest, LogsPushMessagesButNeverTheToken)
{
    CloudMessage message;
    message.Notification = CloudNotification{"Hello", "A new song"};
    message.From = "/topics/TestTopic";
    message.Link = "https://example.invalid/song";
    message.Data = {{"song", "neon_skyline"}};
    // The lines are read back without running a frame, so the manager must log a message during
    // delivery itself.
    CloudMessaging::Deliver(message);
    CloudMessaging::DeliverToken("secret-token-123");
    std::vector<std::string> lines = Lines();
    for (const char* expected : {"title: Hello", "body: A new song", "from: /topics/TestTopic",
                                 "link: https://example.invalid/song", "data:", "  song: neon_skyline"}) {
        SCOPED_TRACE(expected);
        EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end());
    }
    // The token is delivered to the manager, yet no captured line may contain it.
    for (const std::string& line : lines) EXPECT_EQ(line.find("secret-token-123"), std::string::npos);

    // Disabled, it hears nothing.
    const size_t before = Lines().size();
    // Disabling stops the manager from hearing messages and enabling brings that back, so the same
    // message adds no line at first and then adds some.
    mCloud->SetEnabled(false);
    CloudMessaging::Deliver(message);
    EXPECT_EQ(Lines().size(), before);
    mCloud->SetEnabled(true);
    CloudMessaging::Deliver(message);
    EXPECT_GT(Lines().size(), before);
}
