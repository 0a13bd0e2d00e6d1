#include <gtest/gtest.h>
#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>
#include "common/TempDir.h"
#include "engine/SettingsStore.h"

TEST(SettingsStore, TypedValuesPersistAcrossReopenAndDelete)
{
    TempDir dir;
    {
        SettingsStore store;
        ASSERT_TRUE(store.Open(dir.File("s.db")));
        store.SetInt("count", 42);
        store.SetFloat("volume", 0.25f);
        store.SetString("profiles", "{\"Diamond\":3}");
        store.SetInt("count", 43);
        store.SetString("gone", "x");
        store.DeleteKey("gone");
    }
    SettingsStore store;
    ASSERT_TRUE(store.Open(dir.File("s.db")));
    EXPECT_EQ(store.GetInt("count"), 43);
    EXPECT_FLOAT_EQ(store.GetFloat("volume"), 0.25f);
    EXPECT_EQ(store.GetString("profiles"), "{\"Diamond\":3}");
    EXPECT_FALSE(store.HasKey("gone"));
    EXPECT_EQ(store.GetInt("missing", -1), -1);
    EXPECT_EQ(store.GetInt("profiles", 5), 5);        // read as the wrong type: the default
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("count"));
}

// A child writes an increasing counter and reports each committed value through a pipe; it is killed at a
// random moment. Whatever the parent reads afterwards must be the last reported value or the next one (the
// write in flight when the kill came), never older and never a torn row.
TEST(SettingsStore, KeepsEveryCommittedWriteWhenTheWriterIsKilled)
{
    TempDir dir;
    const std::string path = dir.File("kill.db");
    std::mt19937 random(1234);
    int before = 0;                        // what the last round left: a child killed early commits nothing
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            SettingsStore store;
            if (!store.Open(path)) _exit(2);
            for (int value = store.GetInt("counter", 0) + 1;; ++value) {
                // The mirror goes first, so a child killed between the two writes leaves it one ahead; the next
                // child rewrites that same value before moving the counter.
                store.SetString("mirror", std::to_string(value));
                store.SetInt("counter", value);
                if (write(fds[1], &value, sizeof value) != sizeof value) _exit(3);
            }
        }
        close(fds[1]);
        usleep(2000 + random() % 30000);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        int value = 0, last = before;
        while (read(fds[0], &value, sizeof value) == sizeof value) last = value;
        close(fds[0]);

        SettingsStore store;
        ASSERT_TRUE(store.Open(path));
        const int stored = store.GetInt("counter", 0);
        EXPECT_TRUE(stored == last || stored == last + 1) << "stored " << stored << ", last committed " << last;
        const int mirror = std::stoi(store.GetString("mirror", "0"));
        EXPECT_TRUE(mirror == stored || mirror == stored + 1) << "mirror " << mirror << ", counter " << stored;
        before = stored;
    }
}
