/*
 * Runs coroutines as entries in one static list, each with a heap-allocated state that its whole
 * chain of awaited routines shares. An awaiter writes what it waits for and which coroutine to
 * resume into that state; the two resume passes test it and continue the innermost coroutine.
 * Stopping only marks an entry, and marked or finished entries are erased once no routine is being
 * resumed.
 */
#include "engine/Routine.h"

#include <exception>
#include "engine/Log.h"
#include "engine/Time.h"

int64_t CurrentFrameForRoutines() { return Time::FrameCount(); }

Routine& Routine::operator=(Routine&& other) noexcept
{
    if (this != &other) {
        if (mHandle) mHandle.destroy();
        mHandle = other.mHandle;
        other.mHandle = {};
    }
    return *this;
}

void Routine::promise_type::unhandled_exception()
{
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("Routine ended by an exception: ", e.what());
    } catch (...) {
        Log::Error("Routine ended by an unknown exception");
    }
    // Makes FinalAwaiter return to the scheduler instead of the continuation, so a failing
    // sub-routine ends the routines awaiting it too.
    if (state) state->finished = true;
}

void WaitAwaiter::await_suspend(Routine::Handle h) const noexcept
{
    RoutineState& s = *h.promise().state;
    s.wait = wait;
    s.leaf = h;
    s.sinceFrame = Time::FrameCount();
    s.check = nullptr;
    // At game time 10.0, a wait of 0.5 sets 10.5; the routine resumes in the first later frame
    // that has reached it.
    if (wait == RoutineState::WAIT::GAME_SECONDS) s.until = Time::GameTime() + seconds;
    if (wait == RoutineState::WAIT::REAL_SECONDS) s.until = Time::UnscaledTime() + seconds;
}

std::vector<Routines::Entry>& Routines::Entries()
{
    static std::vector<Entry> entries;
    return entries;
}

RoutineId Routines::Start(Component* owner, Routine routine)
{
    if (!routine.IsValid()) return 0;
    Entry entry{sNextId++, owner, std::move(routine), std::make_unique<RoutineState>()};
    // The promise keeps a raw pointer, which stays valid when the list grows because the state has
    // its own allocation.
    entry.root.GetHandle().promise().state = entry.state.get();
    RoutineState* state = entry.state.get();
    Routine::Handle root = entry.root.GetHandle();
    const RoutineId id = entry.id;
    Entries().push_back(std::move(entry));
    ++sResuming;                     // the routine may start or stop others while it runs
    root.resume();
    --sResuming;
    if (sResuming == 0) Compact();
    (void)state;
    return id;
}

void Routines::Stop(RoutineId id)
{
    for (Entry& e : Entries())
        if (e.id == id) e.cancelled = true;
    // Erasing destroys the coroutine frame, which must not happen while that coroutine is running,
    // as when a routine stops itself.
    if (sResuming == 0) Compact();
}

void Routines::StopAll(const Component* owner)
{
    for (Entry& e : Entries())
        if (e.owner == owner) e.cancelled = true;
    if (sResuming == 0) Compact();
}

bool Routines::IsRunning(RoutineId id)
{
    for (const Entry& e : Entries())
        if (e.id == id) return !e.cancelled && !e.state->finished;
    return false;
}

size_t Routines::Count()
{
    size_t n = 0;
    for (const Entry& e : Entries()) n += (!e.cancelled && !e.state->finished) ? 1 : 0;
    return n;
}

void Routines::ResumeAfterUpdate() { Resume(false); }

void Routines::ResumeAtEndOfFrame() { Resume(true); }

void Routines::Resume(bool endOfFrame)
{
    using WAIT = RoutineState::WAIT;
    std::vector<Entry>& entries = Entries();
    const int64_t frame = Time::FrameCount();
    ++sResuming;
    const size_t count = entries.size();     // routines started now first run on their own schedule
    for (size_t i = 0; i < count; ++i) {
        RoutineState* s = entries[i].state.get();
        if (entries[i].cancelled || s->finished) continue;
        bool ready = false;
        switch (s->wait) {
        case WAIT::NONE: break;
        // Has no frame test, so a wait begun during Update ends in the same frame.
        case WAIT::END_OF_FRAME: ready = endOfFrame; break;
        case WAIT::NEXT_FRAME: ready = !endOfFrame && frame > s->sinceFrame; break;
        case WAIT::GAME_SECONDS: ready = !endOfFrame && frame > s->sinceFrame && Time::GameTime() >= s->until; break;
        case WAIT::REAL_SECONDS: ready = !endOfFrame && frame > s->sinceFrame && Time::UnscaledTime() >= s->until; break;
        case WAIT::UNTIL: ready = !endOfFrame && frame > s->sinceFrame && s->check(s->checkContext); break;
        }
        if (!ready) continue;
        // Cleared before resuming: a nested pass then finds nothing to wait for and cannot resume
        // the running coroutine again.
        s->wait = WAIT::NONE;
        s->leaf.resume();                    // the vector may grow here: use indices, not references
    }
    --sResuming;
    if (sResuming == 0) Compact();
}

void Routines::Compact()
{
    std::erase_if(Entries(), [](const Entry& e) { return e.cancelled || e.state->finished; });
}

void Routines::Clear()
{
    for (Entry& e : Entries()) e.cancelled = true;
    if (sResuming == 0) Compact();
}
