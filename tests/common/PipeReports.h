// PipeReports — the crash tests' writer in a child process and the count of what it reported through a pipe.
#pragma once
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

// Blocks until `count` bytes came through or the writer went away; the number read.
inline int ReadBytes(int fd, int count)
{
    int got = 0;
    char byte = 0;
    while (got < count && read(fd, &byte, 1) == 1) ++got;
    return got;
}

// A child process that runs `writer(fd)` with the write end of a pipe, to be killed while it writes; the parent
// keeps the read end (Reports()). A child left running is killed when this goes.
class ForkedWriter {
public:
    template <typename Write> explicit ForkedWriter(Write writer)
    {
        int fds[2];
        if (pipe(fds) != 0) return;
        mChild = fork();
        if (mChild == 0) {
            close(fds[0]);
            writer(fds[1]);
            _exit(0);
        }
        close(fds[1]);
        if (mChild < 0) close(fds[0]);
        else mReports = fds[0];
    }
    ~ForkedWriter()
    {
        if (mChild > 0) KillAndWait();
        if (mReports >= 0) close(mReports);
    }
    ForkedWriter(const ForkedWriter&) = delete;
    ForkedWriter& operator=(const ForkedWriter&) = delete;

    bool IsRunning() const { return mReports >= 0; }
    int Reports() const { return mReports; }

    // SIGKILLs the child and waits for it; its wait status.
    int KillAndWait()
    {
        int status = 0;
        kill(mChild, SIGKILL);
        waitpid(mChild, &status, 0);
        mChild = -1;
        return status;
    }

private:
    pid_t mChild = -1;
    int mReports = -1;
};
