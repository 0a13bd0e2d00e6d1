// CloudTasks — the background threads of the cloud stand-in. Each asynchronous operation runs on a thread of its
// own and calls its completion there, as the real SDK's tasks do; callers hand what touches game state to the
// main thread themselves.
#pragma once
#include <atomic>
#include <functional>

class CloudTasks {
public:
    // `stop` turns true when Shutdown asks the running work to end soon.
    static void Run(std::function<void(const std::atomic<bool>& stop)> work);
    // Waits until every task has ended, including tasks started meanwhile (tests).
    static void WaitAll();
    // Asks the running tasks to stop, waits for them, then lets new ones run again.
    static void Shutdown();
};
