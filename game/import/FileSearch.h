// FileSearch — the file browser's automatic search on a worker thread: walks each root (FileListing::Search),
// then sorts what it found by file name. The main thread polls IsDone once per frame and takes the results; it
// never waits for the walk. The worker reads only what it was given: the roots and a copy of the imported songs'
// paths, made on the main thread when the search starts.
#pragma once
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include "game/import/FileListing.h"

class FileSearch {
public:
    FileSearch() = default;
    ~FileSearch();                       // cancels a search under way and lets its worker end
    FileSearch(const FileSearch&) = delete;
    FileSearch& operator=(const FileSearch&) = delete;

    // Starts a new search; one under way is cancelled first and its results are never delivered.
    void Start(std::vector<std::string> roots, std::vector<std::string> imported);
    void Cancel();

    bool IsRunning() const { return mJob != nullptr && !IsDone(); }
    bool IsDone() const { return mJob && mJob->done.load(std::memory_order_acquire); }
    // The sorted results of a finished search, once: the search is over after it (IsDone answers false again).
    std::vector<std::string> TakeResults();
    int GetFoldersVisited() const { return mJob ? mJob->progress.folders.load() : 0; }
    int GetFilesFound() const { return mJob ? mJob->progress.files.load() : 0; }

private:
    // Shared with the worker thread.
    struct Job {
        std::vector<std::string> roots;
        std::vector<std::string> imported;
        std::vector<std::string> results;
        FileListing::Progress progress;
        std::atomic<bool> cancel{false};
        std::atomic<bool> done{false};
    };
    static void Run(const std::shared_ptr<Job>& job);

    std::shared_ptr<Job> mJob;
    std::thread mWorker;
};
