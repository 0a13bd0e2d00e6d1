#include "game/services/InHouseCrossPromotionHelper.h"

#include <chrono>
#include <thread>
#include <gtest/gtest.h>
#include "common/EngineFixture.h"
#include "common/LogLines.h"
#include "game/core/DoOnMainThread.h"
#include "game/services/IPManager.h"
#include "game/services/InHouseCrossPromotionAndroid.h"
#include "platform/native/AdvertisingId.h"
#include "platform/native/CrossPromotionPlugin.h"

namespace {

using Strings = std::vector<std::string>;
using Call = CrossPromotionPlugin::Call;
using STATE = InHouseCrossPromotionHelper::STATE;
constexpr float FRAME = 1.0f / 32.0f;

// Some tests call TearDown and SetUp themselves to get a fresh helper per row, so SetUp clears the
// record and both leave the process-wide state in a known condition. A row's own answers and
// scripts have to be installed after SetUp, which replaces them.
class InHouseCrossPromotionHelperTest : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        mGot.clear();
        // Drops classes and messages from earlier tests before this test's plugin is registered.
        NativeBridge::Reset();
        mPlugin = std::make_shared<CrossPromotionPlugin>();
        NativeBridge::RegisterClass(std::string(InHouseCrossPromotionAndroid::PackageClassName), mPlugin);
        AdvertisingId::SetAnswer(AdvertisingId::Answer{"ads-id-1", true, "", false});
        IPManager::SetHostName("localhost");
        // The worker's answers and the plugin's messages land at the start of each frame, as in the game.
        mDriver.AddServiceHook([] {
            // The queue is emptied before the bridge is polled, so within one frame the helper
            // sees the workers' answers ahead of the plugin's messages.
            DoOnMainThread::RunQueued();
            NativeBridge::Poll();
        });
        SceneManager::LoadScene("Main");
        mHelper = SceneManager::Active().CreateGameObject("CrossPromotion")->AddComponent<InHouseCrossPromotionHelper>();
        // The two keys differ so that a test can tell which one was chosen.
        mHelper->androidSecretKey = "android-key";
        mHelper->iosSecretKey = "ios-key";
        mHelper->OnIntertitialInitEvent.Subscribe([this] { mGot.push_back("full init"); });
        mHelper->OnRewardVideoInitEvent.Subscribe([this] { mGot.push_back("video init"); });
    }
    void TearDown() override
    {
        // The engine goes down first and takes the helper with it. Answers still queued are then
        // run with no helper to act on them, and cannot spill into the next test.
        EngineFixture::TearDown();
        DoOnMainThread::RunQueued();
        AdvertisingId::SetAnswer(std::nullopt);
        IPManager::SetHostName("");
        Application::SetPlatform("LinuxPlayer");
        NativeBridge::Reset();
    }

    // Runs frames until `done` holds; the address comes from a worker, so real time passes between frames.
    template <typename Done> void RunUntil(Done done)
    {
        // Checks before the first frame, so a condition that already holds costs none. The loop is
        // bounded at 30000 frames of at least 1 ms each. A failed ASSERT below leaves just this
        // function, not the test that called it.
        for (int i = 0; i < 30000 && !done(); ++i) {
            mDriver.RunFrame(FRAME);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(done());
    }
    // Brings the helper to ACTIVE and lets the plugin's start-up messages pass before clearing the
    // record. Emptying the replies to the three shows afterwards means that a completion can run
    // only through a message the test sends itself.
    void Activate()
    {
        mHelper->Initialize();
        RunUntil([this] { return mHelper->GetState() == STATE::ACTIVE; });
        mDriver.RunFrames(2, FRAME);            // the plugin's answers to its initialisation
        mGot.clear();
        mPlugin->Script("ShowIntertitialAds", {});   // silent from here on: each test sends what it needs
        mPlugin->Script("ShowRewardAds", {});
        mPlugin->Script("ShowBannerAds", {});
    }
    // Makes a completion that notes its name and result, for example "video:false". The name is
    // copied into it because the completion may run long after this call.
    InHouseCrossPromotionHelper::Completion Record(std::string name)
    {
        return [this, name](bool shown) { mGot.push_back(name + (shown ? ":true" : ":false")); };
    }
    void ShowAllThree()
    {
        mHelper->ShowIntertitialAds(Record("full"));
        mHelper->ShowRewardVideoAds(Record("video"));
        mHelper->ShowRewardBannerAds(Record("banner"));
    }
    // What the messages, delivered through the bridge, made the helper do.
    Strings Deliver(const Strings& messages)
    {
        // Clears the record first, so the result holds just what these messages caused. The bridge
        // is polled directly and no frame runs, which keeps timing out of the message tests.
        mGot.clear();
        for (const std::string& message : messages) CrossPromotionPlugin::Send(message);
        NativeBridge::Poll();
        return mGot;
    }

    std::shared_ptr<CrossPromotionPlugin> mPlugin;
    InHouseCrossPromotionHelper* mHelper = nullptr;
    Strings mGot;
};

} // namespace

TEST_F(InHouseCrossPromotionHelperTest, EachMessageRunsItsCallbackInOrder)
{
    struct Case {
        const char* name;
        Strings messages;
        Strings callbacks;
    };
    // The first message that ends a show settles its completion, and whatever follows finds
    // nothing pending: after "fullads_end" a "fullads_close" does nothing. Errors are found
    // anywhere in the text, because the plugin wraps them in details, while the other names must
    // match the whole text, so "fullads_end " with a trailing space is unknown.
    const Case CASES[] = {
        {"interstitial end then close: once", {"fullads_end", "fullads_close"}, {"full:true"}},
        {"interstitial close alone", {"fullads_close"}, {"full:true"}},
        {"rewarded end then close: once", {"videoads_end", "videoads_close"}, {"video:true"}},
        {"rewarded close before end", {"videoads_close", "videoads_end"}, {"video:true"}},
        {"interstitial error", {"fullads_error"}, {"full:false"}},
        {"rewarded error inside a longer text", {"load: videoads_error no fill (3)"}, {"video:false"}},
        {"error, then a late close", {"fullads_error: time-out", "fullads_close"}, {"full:false"}},
        {"formats interleaved", {"videoads_show", "fullads_end", "videoads_end"}, {"full:true", "video:true"}},
        {"init messages", {"fullads_init", "videoads_init"}, {"full init", "video init"}},
        {"an init again raises again", {"videoads_init", "videoads_init"}, {"video init", "video init"}},
        {"both errors in one text: the rewarded one is tested first", {"videoads_error fullads_error"}, {"video:false"}},
        {"the other names change nothing",
         {"Cpro_init_fail", "Cpro_loaded", "Cpro_error", "Cpro_Request", "fullads_show", "fullads_click", "videoads_show",
          "videoads_click", "bannerads_show", "bannerads_click", "bannerads_close"},
         {}},
        {"names match exactly", {"fullads_end ", "FULLADS_CLOSE", " videoads_end", "fullads_init\n"}, {}},
    };
    Activate();
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        // A completion is pending for each format, so a message that settles the wrong one shows
        // up in the record.
        ShowAllThree();
        EXPECT_EQ(Deliver(c.messages), c.callbacks);
        Deliver({"fullads_close", "videoads_close"});   // what is still pending is settled before the next row
    }
}

TEST_F(InHouseCrossPromotionHelperTest, AnErrorIsLoggedWholeOnlyWhenItFailsAPendingShow)
{
    Activate();
    LogLines log;
    // With no show waiting the error has nobody to fail, and it leaves no log line either.
    EXPECT_TRUE(Deliver({"videoads_error: nothing pending"}).empty());
    EXPECT_EQ(log.Count("ad request failed to load"), 0);

    mHelper->ShowRewardVideoAds(Record("video"));
    EXPECT_EQ(Deliver({"[net] videoads_error: no fill, retry in 30 s"}), (Strings{"video:false"}));
    EXPECT_EQ(log.Count("[CrossPromotion: ] ad request failed to load: [net] videoads_error: no fill, retry in 30 s",
                        LogSeverity::ERROR), 1);
}

TEST_F(InHouseCrossPromotionHelperTest, UnknownAndMalformedMessagesAreLoggedAndIgnored)
{
    // The two texts with a null character are built with explicit lengths, 12 + 1 and 1 + 13,
    // since a plain literal would be cut at the null. Cut that way, the first would read as a
    // valid "videoads_end". The long one has 1,048,576 characters.
    const std::string CASES[] = {
        "",
        "hello",
        std::string("videoads_end\0", 13),
        std::string("\0fullads_close", 14),
        "\xff\xfe\xfd",
        std::string(1 << 20, 'x'),
        "\n",
    };
    Activate();
    LogLines log;
    for (const std::string& message : CASES) {
        SCOPED_TRACE(NativeBridge::Printable(message, 20));
        log.Clear();
        mHelper->ShowIntertitialAds(Record("full"));
        EXPECT_TRUE(Deliver({message}).empty());
        EXPECT_EQ(log.Count("[CrossPromotion: ] unknown message ignored", LogSeverity::WARNING), 1);
        EXPECT_LT(log.LongestLine(), 1000u);                      // a huge message does not flood the log
        EXPECT_EQ(Deliver({"fullads_close"}), (Strings{"full:true"}));   // the pending show survived it
    }
}

TEST_F(InHouseCrossPromotionHelperTest, ActivationHandsTheHostTextThenTheIdentifierAndKeyToThePlugin)
{
    LogLines log;
    mHelper->Initialize();
    EXPECT_TRUE(mPlugin->Calls().empty());       // the identifier is asked for, not there yet
    RunUntil([this] { return mHelper->GetState() == STATE::ACTIVE; });
    EXPECT_EQ(mHelper->GetAdsId(), "ads-id-1");
    // The order is fixed: the host text, then the identifier, then the key. Later checks rely on
    // these three calls being the whole activation.
    ASSERT_EQ(mPlugin->Calls().size(), 3u);
    EXPECT_EQ(mPlugin->Calls()[0].method, "ActiveHost");
    EXPECT_EQ(mPlugin->Calls()[1], (Call{"SetAdsId", {"ads-id-1"}}));
    EXPECT_EQ(mPlugin->Calls()[2], (Call{"InitialAds", {"android-key"}}));
    EXPECT_TRUE(mHelper->IsAdsProviderInitialized("Crosspromotion"));
    EXPECT_FALSE(mHelper->IsAdsProviderInitialized("CrossPromotion"));    // named by the list, not by the class
    EXPECT_EQ(mHelper->GetAdsProvider("Crosspromotion")->Name(), "CrossPromotion");

    const std::string& text = mPlugin->Calls()[0].args.at(0);
    EXPECT_EQ(mPlugin->GetActivation(), text);
    Strings fields;
    // Collects what stands before each separator, so text after the last one would be left out.
    // Twelve facts each end in a separator and two more follow, which gives 14 fields with the
    // last two empty.
    for (size_t start = 0, end; (end = text.find(';', start)) != std::string::npos; start = end + 1)
        fields.push_back(text.substr(start, end - start));
    ASSERT_EQ(fields.size(), 14u);
    EXPECT_TRUE(text.ends_with("127.0.0.1;;;"));
    EXPECT_EQ(fields[0], "ads-id-1");
    EXPECT_EQ(fields[1], Application::Identifier());
    EXPECT_EQ(fields[2], Application::Version());
    EXPECT_EQ(fields[3], Application::ProductName());
    EXPECT_EQ(fields[4], "android-key");
    EXPECT_EQ(fields[5], "True");
    EXPECT_EQ(log.Count("android-key"), 0);       // the key stays out of the log

    // The plugin's own answers to its initialisation arrive on the next frame.
    mDriver.RunFrame(FRAME);
    EXPECT_EQ(mGot, (Strings{"full init", "video init"}));
    mGot.clear();
    mHelper->ShowIntertitialAds(Record("full"));
    EXPECT_EQ(mPlugin->Calls().back(), (Call{"ShowIntertitialAds", {}}));
    mDriver.RunFrames(2, FRAME);
    EXPECT_EQ(mGot, (Strings{"full:true"}));      // the stand-in's end and close: one completion

    // A second Initialize builds nothing and activates nothing again.
    mHelper->Initialize();
    mDriver.RunFrames(4, FRAME);
    // The three calls of the activation and the one show. A repeated activation would have added
    // to them.
    EXPECT_EQ(mPlugin->Calls().size(), 4u);
}

TEST_F(InHouseCrossPromotionHelperTest, TheActivationTextListsEveryFieldThenTwoMoreSeparators)
{
    InHouseCrossPromotionHelper::HostFacts facts{"id", "org.app", "1.2", "App", "key", false, "arm64", "phone",
                                                 "Handheld", "Android OS 14", "English", "10.0.0.2"};
    EXPECT_EQ(InHouseCrossPromotionHelper::BuildActivationText(facts),
              "id;org.app;1.2;App;key;False;arm64;phone;Handheld;Android OS 14;English;10.0.0.2;;;");
    facts = {};
    // Empty facts still produce all 14 separators, so the positions of the fields do not shift
    // when a value is missing. The flag is true by default and is written as "True".
    EXPECT_EQ(InHouseCrossPromotionHelper::BuildActivationText(facts), ";;;;;True;;;;;;;;;");
}

TEST_F(InHouseCrossPromotionHelperTest, TheRunningPlatformChoosesTheSecretKey)
{
    struct Case {
        const char* platform;
        const char* key;
    };
    // Anything that is not the iOS player gets the Android key, the desktop included. The key is
    // chosen at the moment of the call, so the same helper answers differently once the platform
    // changes.
    const Case CASES[] = {{"Android", "android-key"}, {"IPhonePlayer", "ios-key"}, {"LinuxPlayer", "android-key"}};
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.platform);
        Application::SetPlatform(c.platform);
        EXPECT_EQ(mHelper->GetSecretKey(), c.key);
    }
}

TEST_F(InHouseCrossPromotionHelperTest, WithoutAnIdentifierNothingIsSentButShowsStillReachThePlugin)
{
    struct Case {
        const char* name;
        AdvertisingId::Answer answer;
        STATE state;
    };
    // The first two rows get an answer without an identifier and fall back to INACTIVE. In the
    // third no answer comes, so the helper is still waiting when it is checked.
    const Case CASES[] = {
        {"tracking limited", {"", false, "", false}, STATE::INACTIVE},
        {"unavailable", {"", true, "no advertising service", false}, STATE::INACTIVE},
        {"never answered", {"", true, "", true}, STATE::ASKING_ID},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        AdvertisingId::SetAnswer(c.answer);
        mHelper->Initialize();
        mDriver.RunFrames(6, FRAME);
        EXPECT_EQ(mHelper->GetState(), c.state);
        EXPECT_TRUE(mPlugin->Calls().empty());
        EXPECT_FALSE(mHelper->IsAdsProviderInitialized("Crosspromotion"));
        // The request goes to the uninitialised plugin, whose error fails it.
        mHelper->ShowRewardVideoAds(Record("video"));
        // The show is the one call the plugin has received: neither the host text nor the
        // identifier or key went out before it.
        EXPECT_EQ(mPlugin->Calls(), (std::vector<Call>{{"ShowRewardAds", {}}}));
        mDriver.RunFrames(2, FRAME);
        EXPECT_EQ(mGot, (Strings{"video:false"}));
    }
}

TEST_F(InHouseCrossPromotionHelperTest, WithoutAnIPv4AddressActivationStopsBeforeTheHost)
{
    LogLines log;
    IPManager::SetHostName("no-such-host.invalid");
    mHelper->Initialize();
    RunUntil([this] { return mHelper->GetState() == STATE::INACTIVE; });
    EXPECT_TRUE(mPlugin->Calls().empty());
    EXPECT_EQ(log.Count("[CrossPromotion: ] No network adapters with an IPv4 address in the system!", LogSeverity::ERROR), 1);

    // Another try, once the device has an address, goes through.
    IPManager::SetHostName("localhost");
    // Initialize may be called again from INACTIVE and starts over, whereas on an active helper it
    // does nothing.
    mHelper->Initialize();
    RunUntil([this] { return mHelper->GetState() == STATE::ACTIVE; });
    EXPECT_EQ(mPlugin->Calls().front().method, "ActiveHost");
}

TEST_F(InHouseCrossPromotionHelperTest, BridgeErrorsAreSwallowedAndTheProviderCountsAsInitialised)
{
    struct Case {
        const char* name;
        const char* failing;
        Strings calls;
    };
    // A refused call ends the sequence, so after a failing SetAdsId the key is not sent. The
    // helper becomes ACTIVE all the same, so that state does not prove that the plugin accepted
    // everything.
    const Case CASES[] = {
        {"identifier refused", "SetAdsId", {"ActiveHost", "SetAdsId"}},
        {"key refused", "InitialAds", {"ActiveHost", "SetAdsId", "InitialAds"}},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        LogLines log;
        // The second member of the reply is the error the bridge reports. The plugin is new after
        // SetUp, so the script must be set here.
        mPlugin->Script(c.failing, {{}, "java.lang.IllegalStateException"});
        mHelper->Initialize();
        RunUntil([this] { return mHelper->GetState() == STATE::ACTIVE; });
        Strings calls;
        for (const Call& call : mPlugin->Calls()) calls.push_back(call.method);
        EXPECT_EQ(calls, c.calls);
        EXPECT_TRUE(mHelper->IsAdsProviderInitialized("Crosspromotion"));
        EXPECT_EQ(log.Count(std::string(c.failing) + " failed: java.lang.IllegalStateException", LogSeverity::ERROR), 1);
    }
}

TEST_F(InHouseCrossPromotionHelperTest, WithoutThePluginNothingHangs)
{
    NativeBridge::UnregisterClass(InHouseCrossPromotionAndroid::PackageClassName);
    mHelper->Initialize();
    // The frame count makes sure that a few frames have run before INACTIVE is accepted as the
    // outcome.
    RunUntil([this] { return mHelper->GetState() == STATE::INACTIVE && Time::FrameCount() > 2; });
    // The host could not be activated; a show has no plugin to answer it and fails at once.
    mHelper->ShowIntertitialAds(Record("full"));
    EXPECT_EQ(mGot, (Strings{"full:false"}));
}

TEST_F(InHouseCrossPromotionHelperTest, AShowBeforeInitializeFailsAtOnceWithoutAPlugin)
{
    ShowAllThree();
    // Without a provider each completion runs inside the show call, and here that includes the
    // banner's.
    EXPECT_EQ(mGot, (Strings{"full:false", "video:false", "banner:false"}));
    EXPECT_TRUE(mPlugin->Calls().empty());
    EXPECT_TRUE(Deliver({"fullads_close", "videoads_end"}).empty());     // nothing left pending
}

TEST_F(InHouseCrossPromotionHelperTest, ASecondShowReplacesThePendingCompletion)
{
    Activate();
    mHelper->ShowRewardVideoAds(Record("first"));
    mHelper->ShowRewardVideoAds(Record("second"));
    // The first completion is dropped without being told true or false, so a caller that shows
    // twice must not count on hearing back from both.
    EXPECT_EQ(Deliver({"videoads_end", "videoads_close"}), (Strings{"second:true"}));

    // A completion that asks for another show gets its own answer, not the one it is running for.
    mHelper->ShowIntertitialAds([this](bool shown) {
        mGot.push_back(shown ? "outer:true" : "outer:false");
        mHelper->ShowIntertitialAds(Record("inner"));
    });
    // The completion is taken out of its slot before it runs. Clearing the slot afterwards would
    // wipe out the "inner" one stored during the call, and the close below would then find
    // nothing.
    EXPECT_EQ(Deliver({"fullads_end"}), (Strings{"outer:true"}));
    EXPECT_EQ(Deliver({"fullads_close"}), (Strings{"inner:true"}));
}

TEST_F(InHouseCrossPromotionHelperTest, TheBannerCompletionIsKeptAndNeverRun)
{
    Activate();
    mHelper->ShowRewardBannerAds(Record("banner"));
    EXPECT_EQ(mPlugin->Calls().back(), (Call{"ShowBannerAds", {}}));
    // The two closing messages at the end find nothing pending, so the list stays empty. Nothing
    // may therefore wait for a banner's result once a plugin is there.
    EXPECT_TRUE(Deliver({"bannerads_show", "bannerads_click", "bannerads_close", "fullads_close", "videoads_end"}).empty());
}

TEST_F(InHouseCrossPromotionHelperTest, AnswersForADestroyedHelperAreDropped)
{
    mHelper->Initialize();
    RunUntil([this] { return mHelper->GetState() == STATE::ASKING_ADDRESS; });
    SceneManager::UnloadAll();                    // while the worker resolves the address
    // Sleeps without running frames, because a frame would empty the queue through the service
    // hook and the pending answer could not be counted.
    for (int i = 0; i < 30000 && DoOnMainThread::Pending() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(DoOnMainThread::Pending(), 1u);
    // Runs the answer after its helper is gone: it must notice that and stop, without calling the
    // plugin or bringing a new helper into being.
    DoOnMainThread::RunQueued();
    EXPECT_TRUE(mPlugin->Calls().empty());
    EXPECT_FALSE(InHouseCrossPromotionHelper::IsInstanceValid());
}
