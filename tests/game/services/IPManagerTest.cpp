/*
 * Checks the lookup of a host's IPv4 address, first as a direct call and then as a request
 * answered later. In the second form a worker resolves the name and queues the answer, and the
 * callback runs when the main thread empties that queue. Host name and queue are shared by the
 * process, so TearDown resets both.
 */
#include "game/services/IPManager.h"

#include <chrono>
#include <thread>
#include <gtest/gtest.h>
#include "game/core/DoOnMainThread.h"

namespace {

class IPManagerTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        IPManager::SetHostName("");
        DoOnMainThread::RunQueued();
    }
    // Waits, without a deadline worth the name, for the worker's answer to be queued for the main thread.
    static bool WaitForQueuedAnswer()
    {
        // Gives up after at least 30 s, so a lost answer fails the test instead of hanging it.
        for (int i = 0; i < 30000 && DoOnMainThread::Pending() == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return DoOnMainThread::Pending() > 0;
    }
};

} // namespace

TEST_F(IPManagerTest, ResolvesTheFirstIPv4AddressOrNone)
{
    struct Case {
        const char* name;
        const char* host;
        std::optional<std::string> address;
    };
    const Case CASES[] = {
        {"loopback name", "localhost", "127.0.0.1"},
        {"dotted address", "10.1.2.3", "10.1.2.3"},
        {"reserved name that never resolves", "no-such-host.invalid", std::nullopt},
        {"empty label", "bad..name", std::nullopt},
        {"no name", "", std::nullopt},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IPManager::ResolveIPv4(c.host), c.address);
    }
}

TEST_F(IPManagerTest, TheAnswerComesOnTheMainThreadOnceTheWorkerHasResolved)
{
    struct Case {
        const char* host;
        std::optional<std::string> address;
    };
    const Case CASES[] = {{"localhost", "127.0.0.1"}, {"no-such-host.invalid", std::nullopt}};
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.host);
        // Empties the queue first, because the wait below takes any pending entry for this row's
        // answer.
        DoOnMainThread::RunQueued();
        IPManager::SetHostName(c.host);
        EXPECT_EQ(IPManager::HostName(), c.host);
        int answers = 0;
        // Starts with a text so that an answer without an address can be told from no answer at
        // all.
        std::optional<std::string> got = "unset";
        std::thread::id answeredOn;
        IPManager::GetLocalIPAddress([&](std::optional<std::string> address) {
            ++answers;
            got = std::move(address);
            answeredOn = std::this_thread::get_id();
        });
        ASSERT_TRUE(WaitForQueuedAnswer());
        EXPECT_EQ(answers, 0);                  // resolved, but the main thread has not run its queue yet
        DoOnMainThread::RunQueued();
        EXPECT_EQ(answers, 1);
        EXPECT_EQ(got, c.address);
        EXPECT_EQ(answeredOn, std::this_thread::get_id());
    }
}
