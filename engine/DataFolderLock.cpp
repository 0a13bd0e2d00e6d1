#include "engine/DataFolderLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include "engine/Log.h"
#include "engine/Paths.h"

DataFolderLock::RESULT DataFolderLock::Acquire(const std::string& folder)
{
    Release();
    const std::string path = Paths::Join(folder, FILE_NAME);
    // flock, not fcntl: it belongs to this open file, so a second open in the same process is refused too, and a
    // read-only file can still be locked. CLOEXEC keeps programs the game starts from holding it.
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        Log::Warning("DataFolderLock: cannot open ", path, ": ", std::strerror(errno), "; another game on this folder goes unnoticed");
        return RESULT::UNAVAILABLE;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        close(fd);
        if (error == EWOULDBLOCK) return RESULT::HELD_ELSEWHERE;
        Log::Warning("DataFolderLock: cannot lock ", path, ": ", std::strerror(error), "; another game on this folder goes unnoticed");
        return RESULT::UNAVAILABLE;
    }
    mFd = fd;
    return RESULT::LOCKED;
}

void DataFolderLock::Release()
{
    if (mFd < 0) return;
    close(mFd);                 // closing the only descriptor of the open file drops its lock
    mFd = -1;
}
