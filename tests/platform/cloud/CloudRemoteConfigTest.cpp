#include "platform/cloud/CloudRemoteConfig.h"

#include <future>
#include <gtest/gtest.h>
#include "common/TempDir.h"
#include "engine/Files.h"
#include "engine/web/LocalHttpServer.h"
#include "platform/cloud/CloudSettings.h"
#include "platform/cloud/CloudTasks.h"

namespace {

class CloudRemoteConfigTest : public ::testing::Test {
protected:
    // Shutdown comes first so that no fetch is still running when the configuration and the
    // settings it works with are cleared.
    void TearDown() override
    {
        CloudTasks::Shutdown();
        CloudRemoteConfig::Reset();
        CloudSettings::ClearOverrides();
    }

    // Fetches from `address` and waits for the completion, which must come from another thread.
    TaskStatus Fetch(const std::string& address, double cacheHours = 0.0, double timeout = 5.0)
    {
        CloudSettings::Override(address, timeout);
        std::promise<std::pair<TaskStatus, std::thread::id>> done;
        CloudRemoteConfig::FetchAsync(cacheHours, [&done](TaskStatus status) { done.set_value({status, std::this_thread::get_id()}); });
        auto future = done.get_future();
        // A missed deadline is only recorded here, since ASSERT cannot be used in a function that
        // returns a value. get() then goes on waiting, which keeps done alive until the callback
        // has delivered its status.
        EXPECT_EQ(future.wait_for(std::chrono::seconds(20)), std::future_status::ready);
        const auto [status, thread] = future.get();
        EXPECT_NE(thread, std::this_thread::get_id());
        return status;
    }

    // Every call overwrites the same remote.json, so an address returned earlier serves the newer
    // text from then on.
    std::string Document(const std::string& text)
    {
        const std::string path = mDir.File("remote.json");
        EXPECT_TRUE(Files::WriteText(path, text));
        return "file://" + path;
    }

    TempDir mDir;
};

} // namespace

TEST_F(CloudRemoteConfigTest, FetchedValuesReplaceTheDefaultsOnceActivated)
{
    CloudRemoteConfig::SetDefaults({{"GameConfig", "{}"}, {"Songs", "packaged"}});
    EXPECT_EQ(CloudRemoteConfig::GetValue("Songs").Source, ValueSource::DefaultValue);
    // A key with neither a default nor a fetched value still yields a ConfigValue, told apart by
    // its StaticValue source.
    EXPECT_EQ(CloudRemoteConfig::GetValue("Nothing").Source, ValueSource::StaticValue);

    // An object value becomes its JSON text; a string value is taken as it stands.
    ASSERT_EQ(Fetch(Document(R"({"GameConfig":{"Life":{"Max":5}},"Songs":"{\"List\":[]}","Count":"42","On":"yes"})")),
              TaskStatus::RanToCompletion);
    EXPECT_EQ(CloudRemoteConfig::Info().LastFetchStatus, FetchStatus::Success);
    EXPECT_GT(CloudRemoteConfig::Info().FetchTime, 0);
    EXPECT_EQ(CloudRemoteConfig::GetValue("Songs").StringValue, "packaged");     // not active yet
    ASSERT_TRUE(CloudRemoteConfig::ActivateFetched());
    EXPECT_FALSE(CloudRemoteConfig::ActivateFetched());                          // nothing new waits
    const ConfigValue config = CloudRemoteConfig::GetValue("GameConfig");
    EXPECT_EQ(config.Source, ValueSource::RemoteValue);
    EXPECT_EQ(config.StringValue, R"({"Life":{"Max":5}})");
    EXPECT_EQ(CloudRemoteConfig::GetValue("Songs").StringValue, R"({"List":[]})");
    EXPECT_EQ(CloudRemoteConfig::GetValue("Count").LongValue(), 42);
    EXPECT_TRUE(CloudRemoteConfig::GetValue("On").BooleanValue());
    // The text {"List":[]} is not a number, and reading it as one gives 0 instead of failing.
    EXPECT_EQ(CloudRemoteConfig::GetValue("Songs").LongValue(), 0);
    // Keys come back sorted, and one that is in both the defaults and the fetched document is
    // listed once.
    EXPECT_EQ(CloudRemoteConfig::Keys(), (std::vector<std::string>{"Count", "GameConfig", "On", "Songs"}));
}

TEST_F(CloudRemoteConfigTest, EveryWayAFetchCanFailIsAFaultWithItsReason)
{
    LocalHttpServer server;
    server.SetRoute("/broken", LocalHttpServer::Answer(200, "{\"GameConfig\":"));
    server.SetRoute("/array", LocalHttpServer::Answer(200, "[1]"));
    // The answer takes 3 seconds while the cases below allow 0.5, so this route ends in a timeout.
    server.SetRoute("/slow", LocalHttpServer::Delayed(3.0, "{}"));
    // 200000 open brackets would exhaust the stack of a parser that recurses per level, so the
    // depth has to be refused with an ordinary error.
    server.SetRoute("/deep", LocalHttpServer::Answer(200, std::string(200000, '[')));
    LocalHttpServer::Route toFile = LocalHttpServer::Answer(302, "");
    // The target is a readable document with a key of its own. If an HTTP redirect could lead to a
    // local file, the fetch would succeed and Secret would turn up among the values.
    toFile.extraHeaders = "Location: " + Document("{\"Secret\":\"local\"}") + "\r\n";
    server.SetRoute("/to-file", toFile);
    // An empty reason matches any message, because find("") returns 0; those cases check only that
    // the fetch fails.
    struct Case { const char* name; std::string address; const char* reason; };
    const Case CASES[] = {
        {"no address", "", "no remote-configuration address"},
        {"another scheme", "ftp://127.0.0.1/x", "is not file://"},
        {"missing file", "file://" + mDir.File("absent.json"), ""},
        {"not found", server.Url("/nothing"), "answered 404"},
        {"not JSON", server.Url("/broken"), "not JSON"},
        {"not an object", server.Url("/array"), "should be a JSON object"},
        {"nested without end", server.Url("/deep"), "nests deeper"},
        {"too slow", server.Url("/slow"), ""},
        {"redirected to a local file", server.Url("/to-file"), ""},
    };
    CloudRemoteConfig::SetDefaults({{"GameConfig", "built-in"}});
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Fetch(c.address, 0.0, 0.5), TaskStatus::Faulted);
        EXPECT_EQ(CloudRemoteConfig::Info().LastFetchStatus, FetchStatus::Failure);
        EXPECT_NE(CloudRemoteConfig::LastFetchError().find(c.reason), std::string::npos) << CloudRemoteConfig::LastFetchError();
        // A failed fetch leaves nothing pending, so the built-in default must survive each case.
        EXPECT_FALSE(CloudRemoteConfig::ActivateFetched());
        EXPECT_EQ(CloudRemoteConfig::GetValue("GameConfig").StringValue, "built-in");
        EXPECT_EQ(CloudRemoteConfig::GetValue("Secret").Source, ValueSource::StaticValue);
    }
}

TEST_F(CloudRemoteConfigTest, ARecentFetchIsServedAgainFromTheCache)
{
    LocalHttpServer server;
    server.SetRoute("/config", LocalHttpServer::Answer(200, R"({"Songs":"first"})"));
    const std::string address = server.Url("/config");
    ASSERT_EQ(Fetch(address, 12.0), TaskStatus::RanToCompletion);
    server.SetRoute("/config", LocalHttpServer::Answer(200, R"({"Songs":"second"})"));
    // The cached answer is less than 12 hours old, so this fetch completes without a request: the
    // server's count stays at 1 and its new text goes unseen.
    ASSERT_EQ(Fetch(address, 12.0), TaskStatus::RanToCompletion);
    EXPECT_EQ(server.CountOf("GET /config"), 1);
    CloudRemoteConfig::ActivateFetched();
    EXPECT_EQ(CloudRemoteConfig::GetValue("Songs").StringValue, "first");
    // No lifetime: fetched again.
    ASSERT_EQ(Fetch(address, 0.0), TaskStatus::RanToCompletion);
    CloudRemoteConfig::ActivateFetched();
    EXPECT_EQ(CloudRemoteConfig::GetValue("Songs").StringValue, "second");
    EXPECT_EQ(server.CountOf("GET /config"), 2);
}

TEST_F(CloudRemoteConfigTest, ShutdownCancelsAFetchInFlight)
{
    LocalHttpServer server;
    server.SetRoute("/slow", LocalHttpServer::Delayed(10.0, "{}"));
    // The 10 second answer and the 30 second timeout both lie well beyond the 5 seconds allowed
    // below, so a quick return has to come from the cancellation.
    CloudSettings::Override(server.Url("/slow"), 30.0);
    std::promise<TaskStatus> done;
    CloudRemoteConfig::FetchAsync(0.0, [&done](TaskStatus status) { done.set_value(status); });
    // Gives the fetch time to reach the server, so that Shutdown meets a request in progress and
    // not one still waiting to start.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto start = std::chrono::steady_clock::now();
    // TearDown calls Shutdown again after this test, so a repeated call has to be accepted.
    CloudTasks::Shutdown();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(done.get_future().get(), TaskStatus::Canceled);
}
