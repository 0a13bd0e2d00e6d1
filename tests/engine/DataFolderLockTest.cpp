/*
 * Checks that a data folder has one holder at a time, first between objects in one process, then
 * between a parent and a forked child that is killed. The child reports through a pipe, so the
 * parent tries the folder only once the child has answered.
 */
#include <gtest/gtest.h>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#include "common/TempDir.h"
#include "engine/DataFolderLock.h"

using RESULT = DataFolderLock::RESULT;

TEST(DataFolderLock, OneHolderPerFolderUntilReleased)
{
    TempDir dir, other;
    DataFolderLock first, second, elsewhere;
    EXPECT_EQ(first.Acquire(dir.Path()), RESULT::LOCKED);
    EXPECT_EQ(second.Acquire(dir.Path()), RESULT::HELD_ELSEWHERE);   // even from the same process
    EXPECT_FALSE(second.IsHeld());
    EXPECT_EQ(elsewhere.Acquire(other.Path()), RESULT::LOCKED);
    first.Release();
    EXPECT_EQ(second.Acquire(dir.Path()), RESULT::LOCKED);
    EXPECT_EQ(DataFolderLock().Acquire(dir.File("missing")), RESULT::UNAVAILABLE);
}

// A game killed outright never runs its destructors; the folder must be free the moment it is gone.
TEST(DataFolderLock, AKilledHolderLetsGo)
{
    TempDir dir;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        DataFolderLock lock;
        const char held = lock.Acquire(dir.Path()) == RESULT::LOCKED ? 'y' : 'n';
        if (write(fds[1], &held, 1) != 1) _exit(3);
        for (;;) pause();
    }
    // With the parent's copy of the write end closed, a child that dies without writing ends the
    // read below instead of leaving it blocked.
    close(fds[1]);
    char held = 0;
    ASSERT_EQ(read(fds[0], &held, 1), 1);
    close(fds[0]);
    EXPECT_EQ(held, 'y');
    DataFolderLock lock;
    EXPECT_EQ(lock.Acquire(dir.Path()), RESULT::HELD_ELSEWHERE);
    kill(child, SIGKILL);
    int status = 0;
    // Reaping the child first means it has fully exited, so the next Acquire cannot race its
    // death.
    waitpid(child, &status, 0);
    EXPECT_EQ(lock.Acquire(dir.Path()), RESULT::LOCKED);
}
