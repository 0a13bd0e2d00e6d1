// Web — the web-request service: a libcurl worker thread for transfers and a decoder thread for audio. The
// frame driver calls Poll once per frame on the main thread; finished requests become done there, in the
// order they finished.
#pragma once
#include <cstddef>

class Web {
public:
    static void Poll();
    // Aborts what is running and stops the threads (shutdown, tests). A later request starts them again.
    static void Shutdown();
    // Requests started and not yet delivered by Poll.
    static size_t GetPendingCount();
};
