/*
 * Runs each piece of work on its own thread and keeps the thread in a list until it is joined: by
 * a later Run once finished, by WaitAll or Shutdown, or at exit. Stopping is cooperative, as the
 * work gets a reference to one shared flag and has to look at it.
 */
#include "platform/cloud/CloudTasks.h"

#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

struct Task {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> finished;
};

struct Tasks {
    std::mutex mutex;
    std::vector<Task> running;
    std::atomic<bool> stop{false};

    ~Tasks()
    {
        // At exit no thread may outlive the state it uses.
        stop = true;
        JoinAll();
    }

    void JoinAll()
    {
        while (true) {
            std::vector<Task> batch;
            {
                std::lock_guard lock(mutex);
                if (running.empty()) return;
                // Taken under the lock but joined outside it, so a running task can still call
                // Run. The loop then collects what was added.
                batch.swap(running);
            }
            for (Task& task : batch) task.thread.join();
        }
    }
};

Tasks& TheTasks()
{
    static Tasks tasks;
    return tasks;
}

} // namespace

void CloudTasks::Run(std::function<void(const std::atomic<bool>& stop)> work)
{
    Tasks& tasks = TheTasks();
    auto finished = std::make_shared<std::atomic<bool>>(false);
    std::lock_guard lock(tasks.mutex);
    // Finished threads are joined here, so a long session does not pile them up.
    std::erase_if(tasks.running, [](Task& task) {
        if (!*task.finished) return false;
        // The flag is set as the thread's last step, so this join is short although the lock is
        // held.
        task.thread.join();
        return true;
    });
    tasks.running.push_back(Task{std::thread([work = std::move(work), finished, &tasks] {
                                     work(tasks.stop);
                                     *finished = true;
                                 }),
                                 finished});
}

void CloudTasks::WaitAll() { TheTasks().JoinAll(); }

void CloudTasks::Shutdown()
{
    Tasks& tasks = TheTasks();
    tasks.stop = true;
    tasks.JoinAll();
    // Lowered only after the joins; earlier, a running task could miss the request.
    tasks.stop = false;
}
