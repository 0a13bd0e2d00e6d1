#include "game/import/FileSearch.h"
#include <exception>
#include "engine/Log.h"

FileSearch::~FileSearch() { Cancel(); }

void FileSearch::Start(std::vector<std::string> roots, std::vector<std::string> imported)
{
    Cancel();
    mJob = std::make_shared<Job>();
    mJob->roots = std::move(roots);
    mJob->imported = std::move(imported);
    mWorker = std::thread([job = mJob] { Run(job); });
}

void FileSearch::Cancel()
{
    if (mJob) mJob->cancel.store(true);
    // The walk looks at the flag before every folder, so a cancelled worker ends within one folder's listing.
    if (mWorker.joinable()) mWorker.join();
    mJob.reset();
}

std::vector<std::string> FileSearch::TakeResults()
{
    if (!IsDone()) return {};
    std::vector<std::string> results = std::move(mJob->results);
    if (mWorker.joinable()) mWorker.join();      // done: the worker has nothing left to do
    mJob.reset();
    return results;
}

void FileSearch::Run(const std::shared_ptr<Job>& job)
{
    try {
        FileListing::SearchState state;
        state.imported = &job->imported;
        state.cancel = &job->cancel;
        state.progress = &job->progress;
        for (const std::string& root : job->roots) FileListing::Search(job->results, root, 0, state);
        FileListing::SortByFileName(job->results);
    } catch (const std::exception& e) {          // memory, mostly: the search ends with what it has
        Log::Warning("FileSearch: the search stopped: ", e.what());
    }
    job->done.store(true, std::memory_order_release);
}
