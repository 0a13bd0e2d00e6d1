// DataFolderLock — one game per data folder: an exclusive lock on a file in the folder, taken before the settings
// store opens and held for the life of the object. The operating system lets go of it when the process ends,
// however it ends, so a crash or a kill never leaves the folder locked.
#pragma once
#include <cstdint>
#include <string>

class DataFolderLock {
public:
    enum class RESULT : int32_t { LOCKED, HELD_ELSEWHERE, UNAVAILABLE };
    static constexpr const char* FILE_NAME = "instance.lock";

    DataFolderLock() = default;
    ~DataFolderLock() { Release(); }
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // UNAVAILABLE: the folder cannot hold a lock file (read-only, missing); the caller plays on unguarded.
    RESULT Acquire(const std::string& folder);
    void Release();
    bool IsHeld() const { return mFd >= 0; }

private:
    int mFd = -1;
};
