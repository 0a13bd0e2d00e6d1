/*
 * Puts the singleton templates and the main-thread queue through their life in a real scene:
 * lookup, creation, duplicates, scene changes and a missing instance. The fixture switches the
 * application to playing, tests add components and then run a frame, and only after that frame do
 * they check what became of duplicates and scene changes. The queue test fills the queue from
 * worker threads, joins them and lets one frame drain it.
 */
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>
#include "common/EngineFixture.h"
#include "game/core/DoOnMainThread.h"
#include "game/core/Singleton.h"

namespace {

struct Keeper : Singleton<Keeper> {};
// The type's own name is part of the test: the created object must be called "[@Service]".
struct Service : SingletonMono<Service> {};
struct Ad : RecordedInstance<Ad> {};
// Declaring NO_INSTANCE_LOG replaces the error text; Ad declares none and so gets the generic line
// that starts with its class name.
struct Tracker : RecordedInstance<Tracker> {
    static constexpr std::string_view NO_INSTANCE_LOG = "Tracker instance is null, is this an error?";
};
struct Plain { int value = 7; };

class SingletonTest : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        Application::SetPlaying(true);
    }
    // Undoes SetUp in reverse, so playing is switched off while the engine fixture is still up.
    void TearDown() override
    {
        Application::SetPlaying(false);
        EngineFixture::TearDown();
    }
};

} // namespace

TEST_F(SingletonTest, SingletonFindsOrCreatesAndKillsLaterDuplicates)
{
    Scene& scene = SceneManager::LoadScene("Main");
    GameObject* placed = scene.CreateGameObject("Placed");
    Keeper* mine = placed->AddComponent<Keeper>();
    EXPECT_EQ(Keeper::Instance(), mine);

    GameObject* copy = scene.CreateGameObject("Copy");
    copy->AddComponent<Keeper>();
    mDriver.RunFrame(0.016f);
    EXPECT_EQ(SceneManager::Find("Copy"), nullptr);          // the duplicate destroyed its own object
    EXPECT_EQ(Keeper::Instance(), mine);

    SceneManager::LoadScene("Next");                          // the recorded one survives
    mDriver.RunFrame(0.016f);
    EXPECT_EQ(Keeper::Instance(), mine);
    EXPECT_EQ(&mine->GetScene(), &SceneManager::Persistent());

    // This takes the persistent scene's Keeper away too, so mine must not be used from here on.
    SceneManager::UnloadAll();
    Keeper* made = Keeper::Instance();                        // none anywhere: a new object named after the class
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetGameObject().GetName(), "Keeper");
}

TEST_F(SingletonTest, SingletonMonoCreatesABracketedObjectAndAnswersNoneWhenNotRunning)
{
    EXPECT_FALSE(Service::IsInstanceValid());
    // While not playing, instance() returns null and creates nothing, which is why IsInstanceValid
    // stays false after the call.
    Application::SetPlaying(false);
    EXPECT_EQ(Service::instance(), nullptr);
    EXPECT_FALSE(Service::IsInstanceValid());
    Application::SetPlaying(true);
    Service* service = Service::instance();
    ASSERT_NE(service, nullptr);
    EXPECT_TRUE(Service::IsInstanceValid());
    EXPECT_EQ(service->GetGameObject().GetName(), "[@Service]");
    service->Reset();
    EXPECT_EQ(service->GetGameObject().GetName(), "Service");
    SceneManager::LoadScene("Next");
    mDriver.RunFrame(0.016f);
    EXPECT_EQ(Service::Instance(), service);
}

TEST_F(SingletonTest, AMissingRecordedInstanceLogsOneErrorInItsClassesWords)
{
    struct Case { const char* name; std::function<void()> ask; const char* line; };
    const Case CASES[] = {
        {"its own text", [] { EXPECT_EQ(Tracker::Instance(), nullptr); }, "Tracker instance is null, is this an error?"},
        {"the generic text", [] { EXPECT_EQ(Ad::Instance(), nullptr); }, "Ad: no instance recorded"},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<LogSeverity, std::string>> lines;
        // The line arrives as a view and is copied into a string. The sink holds a reference to
        // lines, so it is removed before the ASSERT below can leave the test and before lines goes
        // out of scope.
        const int sink = Log::AddSink([&lines](LogSeverity severity, std::string_view line) { lines.emplace_back(severity, line); });
        c.ask();
        Log::RemoveSink(sink);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].first, LogSeverity::ERROR);
        EXPECT_EQ(lines[0].second, c.line);
    }
}

TEST_F(SingletonTest, RecordedInstanceKeepsTheFirstAndLazySingletonIsMadeOnce)
{
    EXPECT_EQ(Ad::Instance(), nullptr);
    Scene& scene = SceneManager::LoadScene("Main");
    Ad* first = scene.CreateGameObject("A")->AddComponent<Ad>();
    scene.CreateGameObject("B")->AddComponent<Ad>();
    mDriver.RunFrame(0.016f);
    EXPECT_EQ(Ad::Instance(), first);
    // Unlike a duplicate Keeper, a duplicate Ad loses only its component; object "B" must still
    // exist for this lookup to work.
    EXPECT_EQ(SceneManager::Find("B")->GetComponent<Ad>(), nullptr);

    Plain& plain = LazySingleton<Plain>::Instance();
    plain.value = 9;
    // A second object would answer 7, the initial value; 9 shows that both calls reach the same
    // one.
    EXPECT_EQ(LazySingleton<Plain>::Instance().value, 9);
}

TEST_F(SingletonTest, MainThreadQueueRunsTasksFromManyThreadsInQueueOrderOnTheMainThread)
{
    DoOnMainThread::Initial();
    const std::thread::id mainThread = std::this_thread::get_id();
    constexpr int THREADS = 8, TASKS = 500;
    std::vector<std::pair<int, int>> ran;      // (thread, sequence) in the order run
    // Atomic so that a task run on a wrong thread could still set it without a race. The vector
    // ran has no lock, as tasks are expected on the main thread alone.
    std::atomic<bool> wrongThread{false};
    std::vector<std::thread> workers;
    for (int t = 0; t < THREADS; ++t)
        workers.emplace_back([&, t] {
            for (int i = 0; i < TASKS; ++i)
                DoOnMainThread::QueueOnMainThread([&, t, i] {
                    if (std::this_thread::get_id() != mainThread) wrongThread = true;
                    ran.emplace_back(t, i);
                });
        });
    for (std::thread& w : workers) w.join();
    EXPECT_TRUE(ran.empty());                  // nothing runs until the frame

    bool chainedRan = false;
    DoOnMainThread::QueueOnMainThread([&] { DoOnMainThread::QueueOnMainThread([&] { chainedRan = true; }); });
    mDriver.RunFrame(0.016f);
    EXPECT_FALSE(wrongThread);
    ASSERT_EQ(ran.size(), static_cast<size_t>(THREADS * TASKS));
    // next[t] is the sequence number due from thread t. Threads may interleave, so (0,0), (3,0),
    // (0,1) passes, while (0,1) ahead of (0,0) fails.
    std::vector<int> next(THREADS, 0);
    for (auto [t, i] : ran) EXPECT_EQ(i, next[t]++);   // each thread's tasks keep their order
    EXPECT_TRUE(chainedRan);                             // a task queued by a task runs in the same drain
    EXPECT_EQ(DoOnMainThread::Pending(), 0u);
}
