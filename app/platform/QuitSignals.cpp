#include "app/platform/QuitSignals.h"

#include <atomic>
#include <csignal>
#include <SDL2/SDL.h>

namespace {

std::atomic<int> sReceived{0};
static_assert(std::atomic<int>::is_always_lock_free, "the handler may only touch a lock-free atomic");

void OnSignal(int signal)
{
    if (sReceived.exchange(signal) != 0) {
        // Asked twice: the orderly shutdown is taking too long for whoever is waiting.
        std::signal(signal, SIG_DFL);
        std::raise(signal);
    }
}

} // namespace

namespace QuitSignals {

void Install()
{
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;       // no SA_RESTART: a sleep between frames ends early instead of running out
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int Received() { return sReceived.load(); }

int ExitCode() { return 128 + Received(); }

} // namespace QuitSignals
