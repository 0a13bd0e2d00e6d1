// DoOnMainThread — the main-thread task queue. Any thread may queue a task; once per frame the queue runs every
// task on the main thread in queue order, including tasks queued by the tasks it runs.
#pragma once
#include <deque>
#include <functional>
#include <mutex>
#include "game/core/Singleton.h"

class DoOnMainThread : public SingletonMono<DoOnMainThread> {
public:
    using Task = std::function<void()>;

    static void QueueOnMainThread(Task task);
    // Makes sure the queue's object exists, so queued tasks are run.
    static void Initial();
    // Runs queued tasks until none is left: one at a time taken under the lock, run outside it.
    static void RunQueued();
    static size_t Pending();

    void Update() override;

private:
    static std::mutex& Mutex();
    static std::deque<Task>& Queue();
};
