#include "platform/native/NativeBridge.h"

#include <memory>
#include <thread>
#include <gtest/gtest.h>
#include "common/LogLines.h"
#include "platform/native/AdvertisingId.h"
#include "platform/native/CrossPromotionPlugin.h"

namespace {

using Strings = std::vector<std::string>;

class NativeBridgeTest : public ::testing::Test {
protected:
    void SetUp() override { NativeBridge::Reset(); }
    void TearDown() override
    {
        for (int token : mTokens) NativeBridge::RemoveReceiver(token);
        AdvertisingId::SetAnswer(std::nullopt);
        NativeBridge::Reset();
    }
    // Records "name:message" for every message `object.method` receives.
    void Listen(const std::string& object, const std::string& method, const std::string& name)
    {
        mTokens.push_back(NativeBridge::AddReceiver(object, method, [this, name](const std::string& message) {
            mGot.push_back(name + ":" + message);
        }));
    }
    // The messages the plugin's receiver got in one Poll.
    Strings Delivered()
    {
        mGot.clear();
        NativeBridge::Poll();
        return mGot;
    }

    Strings mGot;
    std::vector<int> mTokens;
};

} // namespace

TEST_F(NativeBridgeTest, MessagesWaitForPollAndArriveInSendingOrder)
{
    Listen("A", "Receive", "a");
    Listen("B", "Receive", "b");
    NativeBridge::SendMessage("A", "Receive", "1");
    NativeBridge::SendMessage("B", "Receive", "2");
    NativeBridge::Post([this] { mGot.push_back("answer"); });
    NativeBridge::SendMessage("A", "Receive", "3");
    EXPECT_TRUE(mGot.empty());
    EXPECT_EQ(NativeBridge::Pending(), 4u);
    EXPECT_EQ(Delivered(), (Strings{"a:1", "b:2", "answer", "a:3"}));

    // A message sent while receivers run waits for the next frame, so two receivers answering each other
    // cannot hold a frame up.
    mTokens.push_back(NativeBridge::AddReceiver("C", "Ping", [this](const std::string& m) {
        mGot.push_back("c:" + m);
        NativeBridge::SendMessage("C", "Ping", m + "+");
    }));
    NativeBridge::SendMessage("C", "Ping", "x");
    EXPECT_EQ(Delivered(), (Strings{"c:x"}));
    EXPECT_EQ(Delivered(), (Strings{"c:x+"}));
}

TEST_F(NativeBridgeTest, AMessageForNoReceiverIsLoggedAndDropped)
{
    LogLines log;
    Listen("A", "Receive", "a");
    NativeBridge::RemoveReceiver(mTokens.back());
    NativeBridge::SendMessage("A", "Receive", "lost");
    NativeBridge::SendMessage("A", "Other", "lost too");
    EXPECT_TRUE(Delivered().empty());
    EXPECT_EQ(log.Count("NativeBridge: no receiver A.Receive", LogSeverity::WARNING), 1);
    EXPECT_EQ(log.Count("NativeBridge: no receiver A.Other", LogSeverity::WARNING), 1);
    EXPECT_EQ(NativeBridge::Pending(), 0u);

    // A later receiver under the same name replaces the earlier one, and removing the earlier token leaves it.
    Listen("A", "Receive", "first");
    const int first = mTokens.back();
    Listen("A", "Receive", "second");
    NativeBridge::RemoveReceiver(first);
    NativeBridge::SendMessage("A", "Receive", "m");
    EXPECT_EQ(Delivered(), (Strings{"second:m"}));
}

TEST_F(NativeBridgeTest, MessagesFromOtherThreadsAreDeliveredOnTheMainThread)
{
    constexpr int THREADS = 4, EACH = 200;
    const std::thread::id main = std::this_thread::get_id();
    std::vector<int> lastSeen(THREADS, -1);
    bool inOrder = true, onMain = true;
    mTokens.push_back(NativeBridge::AddReceiver("A", "Receive", [&](const std::string& m) {
        const int thread = m[0] - '0', index = std::stoi(m.substr(2));
        inOrder = inOrder && index == lastSeen[thread] + 1;
        lastSeen[thread] = index;
        onMain = onMain && std::this_thread::get_id() == main;
    }));
    std::vector<std::thread> senders;
    for (int t = 0; t < THREADS; ++t)
        senders.emplace_back([t] {
            for (int i = 0; i < EACH; ++i) NativeBridge::SendMessage("A", "Receive", std::to_string(t) + ":" + std::to_string(i));
        });
    for (std::thread& sender : senders) sender.join();
    NativeBridge::Poll();
    EXPECT_TRUE(inOrder);
    EXPECT_TRUE(onMain);
    EXPECT_EQ(lastSeen, std::vector<int>(THREADS, EACH - 1));
}

TEST_F(NativeBridgeTest, TheStandInPluginAnswersItsMethods)
{
    struct Step {
        const char* method;
        Strings args;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        Strings messages;
        bool lastOk;
    };
    const Case CASES[] = {
        {"show before initialising", {{"ShowIntertitialAds", {}}}, {"fullads_error: the plugin is not initialised"}, true},
        {"initialising without an identifier", {{"InitialAds", {"key"}}}, {"Cpro_init_fail"}, true},
        {"initialising without a key", {{"SetAdsId", {"id"}}, {"InitialAds", {""}}}, {"Cpro_init_fail"}, true},
        {"initialising", {{"SetAdsId", {"id"}}, {"InitialAds", {"key"}}}, {"Cpro_loaded", "fullads_init", "videoads_init"}, true},
        {"both formats shown",
         {{"SetAdsId", {"id"}}, {"InitialAds", {"key"}}, {"ShowIntertitialAds", {}}, {"ShowRewardAds", {}}},
         {"Cpro_loaded", "fullads_init", "videoads_init", "fullads_show", "fullads_end", "fullads_close", "videoads_show",
          "videoads_end", "videoads_close"},
         true},
        {"banner", {{"SetAdsId", {"id"}}, {"InitialAds", {"key"}}, {"ShowBannerAds", {}}},
         {"Cpro_loaded", "fullads_init", "videoads_init", "bannerads_show"}, true},
        {"uninitialised banner stays silent", {{"ShowBannerAds", {}}}, {}, true},
        {"unknown method", {{"ShowEverything", {}}}, {}, false},
        {"argument missing", {{"SetAdsId", {}}}, {}, false},
        {"argument too many", {{"ShowRewardAds", {"now"}}}, {}, false},
    };
    const std::string plugin = "plugin";
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        NativeBridge::Reset();
        Listen(std::string(CrossPromotionPlugin::CALLBACK_OBJECT), std::string(CrossPromotionPlugin::CALLBACK_METHOD), plugin);
        const std::shared_ptr<NativeClass> native = NativeBridge::FindClass(CrossPromotionPlugin::CLASS_NAME);
        ASSERT_NE(native, nullptr);
        NativeResult result;
        for (const Step& step : c.steps) result = native->CallStatic(step.method, step.args);
        EXPECT_EQ(result.ok, c.lastOk);
        EXPECT_EQ(result.error.empty(), c.lastOk);
        Strings expected;
        for (const std::string& m : c.messages) expected.push_back(plugin + ":" + m);
        EXPECT_EQ(Delivered(), expected);
    }
}

TEST_F(NativeBridgeTest, AScriptedPluginAnswersWhatTheTestSays)
{
    auto plugin = std::make_shared<CrossPromotionPlugin>();
    NativeBridge::RegisterClass("test.Plugin", plugin);
    Listen(std::string(CrossPromotionPlugin::CALLBACK_OBJECT), std::string(CrossPromotionPlugin::CALLBACK_METHOD), "p");
    plugin->Script("ShowRewardAds", {{"videoads_close", "videoads_end"}, std::nullopt});   // out of order
    plugin->Script("ShowIntertitialAds", {});                                             // silent
    plugin->Script("InitialAds", {{"fullads_init"}, "no network"});                       // fails, sends nothing

    const std::shared_ptr<NativeClass> native = NativeBridge::FindClass("test.Plugin");
    EXPECT_TRUE(native->CallStatic("ShowRewardAds", {}).ok);
    EXPECT_TRUE(native->CallStatic("ShowIntertitialAds", {}).ok);
    const NativeResult failed = native->CallStatic("InitialAds", {"key"});
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.error, "no network");
    CrossPromotionPlugin::Send("anything at all");
    EXPECT_EQ(Delivered(), (Strings{"p:videoads_close", "p:videoads_end", "p:anything at all"}));
    EXPECT_EQ(plugin->Calls().size(), 3u);
    EXPECT_EQ(plugin->Calls()[2], (CrossPromotionPlugin::Call{"InitialAds", {"key"}}));

    // Unregistered, the class is missing from the build; a reset brings the machine's stand-in back.
    NativeBridge::UnregisterClass(CrossPromotionPlugin::CLASS_NAME);
    EXPECT_EQ(NativeBridge::FindClass(CrossPromotionPlugin::CLASS_NAME), nullptr);
    NativeBridge::Reset();
    EXPECT_NE(NativeBridge::FindClass(CrossPromotionPlugin::CLASS_NAME), nullptr);
    EXPECT_EQ(NativeBridge::FindClass("test.Plugin"), nullptr);
}

TEST_F(NativeBridgeTest, TheAdvertisingIdentifierIsAnsweredOnALaterPoll)
{
    struct Case {
        const char* name;
        AdvertisingId::Answer answer;
        int answers;
    };
    const Case CASES[] = {
        {"identifier", {"ab-12", true, "", false}, 1},
        {"tracking limited", {"", false, "limited", false}, 1},
        {"never answered", {"x", true, "", true}, 0},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        AdvertisingId::SetAnswer(c.answer);
        int answers = 0;
        AdvertisingId::Request([&](const std::string& id, bool tracking, const std::string& error) {
            ++answers;
            EXPECT_EQ(id, c.answer.id);
            EXPECT_EQ(tracking, c.answer.trackingEnabled);
            EXPECT_EQ(error, c.answer.error);
        });
        EXPECT_EQ(answers, 0);                 // never during the request
        NativeBridge::Poll();
        EXPECT_EQ(answers, c.answers);
    }
}

TEST_F(NativeBridgeTest, PrintableEscapesAndCutsWhatALogLineShows)
{
    struct Case {
        const char* name;
        std::string message;
        size_t limit;
        std::string shown;
    };
    const Case CASES[] = {
        {"plain", "fullads_end", 160, "fullads_end"},
        {"empty", "", 160, ""},
        {"control and zero bytes", std::string("a\n\0b", 4), 160, "a\\x0a\\x00b"},
        {"not ASCII", "\xff\xc3\xa9", 160, "\\xff\\xc3\\xa9"},
        {"cut", "abcdef", 3, "abc… (6 bytes)"},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NativeBridge::Printable(c.message, c.limit), c.shown);
    }
}
