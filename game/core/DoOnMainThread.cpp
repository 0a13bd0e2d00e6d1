/*
 * Holds tasks in one queue behind one mutex, both made on first use, so queueing works before the
 * component exists. Update drains the queue through RunQueued, and a task that queues another has
 * it run in the same drain.
 */
#include "game/core/DoOnMainThread.h"

#include <exception>

std::mutex& DoOnMainThread::Mutex()
{
    static std::mutex mutex;
    return mutex;
}

std::deque<DoOnMainThread::Task>& DoOnMainThread::Queue()
{
    static std::deque<Task> queue;
    return queue;
}

void DoOnMainThread::QueueOnMainThread(Task task)
{
    if (!task) return;
    std::lock_guard lock(Mutex());
    Queue().push_back(std::move(task));
}

void DoOnMainThread::Initial() { Instance(); }

void DoOnMainThread::RunQueued()
{
    while (true) {
        Task task;
        {
            // Held just for the removal: std::mutex is not recursive, so a task calling
            // QueueOnMainThread or Pending under this lock would lock it twice.
            std::lock_guard lock(Mutex());
            if (Queue().empty()) return;
            task = std::move(Queue().front());
            Queue().pop_front();
        }
        try {
            task();
        } catch (const std::exception& e) {     // one bad task must not stop the others
            Log::Error("DoOnMainThread: task failed: ", e.what());
        }
    }
}

size_t DoOnMainThread::Pending()
{
    std::lock_guard lock(Mutex());
    return Queue().size();
}

void DoOnMainThread::Update() { RunQueued(); }
