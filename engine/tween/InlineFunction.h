// InlineFunction — a callable kept inside the object itself, never on the heap: pooled tweens hold their
// getters, setters and completions in these so that starting and running a tween allocates nothing.
#pragma once
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

template <typename Signature, std::size_t SIZE = 48> class InlineFunction;

template <typename R, typename... Args, std::size_t SIZE>
class InlineFunction<R(Args...), SIZE> {
public:
    InlineFunction() = default;
    ~InlineFunction() { Reset(); }
    InlineFunction(const InlineFunction&) = delete;
    InlineFunction& operator=(const InlineFunction&) = delete;

    // A callable that does not fit is a compile error, not a silent allocation.
    template <typename F> void Set(F&& function)
    {
        using T = std::decay_t<F>;
        static_assert(sizeof(T) <= SIZE, "callable too large for InlineFunction: capture less");
        static_assert(alignof(T) <= alignof(std::max_align_t), "callable over-aligned for InlineFunction");
        Reset();
        ::new (static_cast<void*>(mStorage)) T(std::forward<F>(function));
        mInvoke = [](void* self, Args... args) -> R { return (*static_cast<T*>(self))(std::forward<Args>(args)...); };
        mDestroy = [](void* self) { static_cast<T*>(self)->~T(); };
    }

    void Reset()
    {
        if (mDestroy) mDestroy(mStorage);
        mInvoke = nullptr;
        mDestroy = nullptr;
    }

    explicit operator bool() const { return mInvoke != nullptr; }
    R operator()(Args... args) { return mInvoke(mStorage, std::forward<Args>(args)...); }

private:
    alignas(std::max_align_t) unsigned char mStorage[SIZE];
    R (*mInvoke)(void*, Args...) = nullptr;
    void (*mDestroy)(void*) = nullptr;
};
