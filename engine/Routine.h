// Routine — a C++20 coroutine that waits across frames on the main thread:
//
//     Routine Blink() { while (true) { co_await WaitSeconds(0.5f); Toggle(); } }
//     StartRoutine(Blink());
//
// A routine may co_await NextFrame(), EndOfFrame(), WaitSeconds (game time: stops while the time scale is 0),
// WaitRealSeconds, WaitUntil(predicate), or another Routine (runs it to its end first). Routines belong to the
// component that started them and are cancelled with it.
#pragma once
#include <coroutine>
#include <cstdint>
#include <memory>
#include <vector>

class Component;
using RoutineId = uint64_t;

// The wait of one running routine chain (a started routine and the sub-routines it awaits).
struct RoutineState {
    enum class WAIT : int32_t { NONE, NEXT_FRAME, END_OF_FRAME, GAME_SECONDS, REAL_SECONDS, UNTIL };
    WAIT wait = WAIT::NONE;
    double until = 0.0;
    int64_t sinceFrame = 0;                 // a wait never ends in the frame it began
    bool (*check)(void*) = nullptr;         // WaitUntil's predicate, living in the awaiting frame
    void* checkContext = nullptr;
    std::coroutine_handle<> leaf;           // the innermost suspended coroutine, resumed next
    bool finished = false;
};

class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<> continuation;   // the routine awaiting this one

        Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept
            {
                promise_type& p = h.promise();
                if (p.continuation && p.state && !p.state->finished) return p.continuation;
                if (p.state) p.state->finished = true;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();             // logs and ends the whole chain
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : mHandle(handle) {}
    Routine(Routine&& other) noexcept : mHandle(other.mHandle) { other.mHandle = {}; }
    Routine& operator=(Routine&& other) noexcept;
    ~Routine() { if (mHandle) mHandle.destroy(); }

    // Awaiting a routine runs it inside the caller's chain.
    bool await_ready() const noexcept { return !mHandle || mHandle.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept
    {
        mHandle.promise().state = parent.promise().state;
        mHandle.promise().continuation = parent;
        return mHandle;
    }
    void await_resume() const noexcept {}

    Handle GetHandle() const { return mHandle; }
    bool IsValid() const { return static_cast<bool>(mHandle); }

private:
    Handle mHandle;
};

// [SECTION] Awaitables

struct WaitAwaiter {
    RoutineState::WAIT wait;
    double seconds = 0.0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

inline WaitAwaiter NextFrame() { return {RoutineState::WAIT::NEXT_FRAME}; }
inline WaitAwaiter EndOfFrame() { return {RoutineState::WAIT::END_OF_FRAME}; }
inline WaitAwaiter WaitSeconds(double seconds) { return {RoutineState::WAIT::GAME_SECONDS, seconds}; }
inline WaitAwaiter WaitRealSeconds(double seconds) { return {RoutineState::WAIT::REAL_SECONDS, seconds}; }

template <typename Predicate>
struct UntilAwaiter {
    Predicate predicate;
    bool await_ready() { return false; }
    void await_suspend(Routine::Handle h) noexcept
    {
        RoutineState& s = *h.promise().state;
        s.wait = RoutineState::WAIT::UNTIL;
        s.check = [](void* context) { return static_cast<bool>((*static_cast<Predicate*>(context))()); };
        s.checkContext = &predicate;
        s.leaf = h;
        SetSinceFrame(s);
    }
    void await_resume() const noexcept {}
    static void SetSinceFrame(RoutineState& s);
};

// Waits until the predicate answers true; it is first asked on the next frame.
template <typename Predicate> UntilAwaiter<Predicate> WaitUntil(Predicate predicate) { return {std::move(predicate)}; }

// [SECTION] Scheduler

class Routines {
public:
    static RoutineId Start(Component* owner, Routine routine);   // runs it now up to its first wait
    static void Stop(RoutineId id);
    static void StopAll(const Component* owner);
    static bool IsRunning(RoutineId id);
    static size_t Count();

    static void ResumeAfterUpdate();     // next-frame, seconds and until waits
    static void ResumeAtEndOfFrame();    // end-of-frame waits
    static void Clear();                 // cancels everything (tests, shutdown)

private:
    struct Entry {
        RoutineId id;
        const Component* owner;
        Routine root;
        std::unique_ptr<RoutineState> state;
        bool cancelled = false;
    };
    static void Resume(bool endOfFrame);
    static void Compact();
    static std::vector<Entry>& Entries();
    static inline RoutineId sNextId = 1;
    static inline int sResuming = 0;
};

int64_t CurrentFrameForRoutines();

template <typename Predicate> void UntilAwaiter<Predicate>::SetSinceFrame(RoutineState& s)
{
    s.sinceFrame = CurrentFrameForRoutines();
}
