// Notification — a class-wide event: one ordered subscriber list, called in subscription order on Raise.
#pragma once
#include <cstddef>
#include <functional>
#include <vector>

template <typename... Args>
class Notification {
public:
    using Handler = std::function<void(Args...)>;

    // Returns a token for Unsubscribe.
    int Subscribe(Handler handler)
    {
        // While raising, the list must not move under the handler being called: new ones wait aside.
        (mRaising > 0 ? mAdded : mHandlers).push_back({mNextToken, std::move(handler)});
        return mNextToken++;
    }

    // Safe during Raise, even from the handler itself: it is skipped and destroyed afterwards.
    void Unsubscribe(int token)
    {
        for (Entry& entry : mHandlers)
            if (entry.token == token) entry.removed = true;
        for (Entry& entry : mAdded)
            if (entry.token == token) entry.removed = true;
        if (mRaising == 0) Compact();
    }

    void Clear()
    {
        for (Entry& entry : mHandlers) entry.removed = true;
        mAdded.clear();
        if (mRaising == 0) Compact();
    }

    // Handlers subscribed during a Raise are first called on the next one.
    void Raise(Args... args)
    {
        ++mRaising;
        for (size_t i = 0; i < mHandlers.size(); ++i)
            if (!mHandlers[i].removed) mHandlers[i].handler(args...);
        if (--mRaising == 0) Compact();
    }

    size_t Count() const
    {
        size_t n = 0;
        for (const Entry& entry : mHandlers) n += entry.removed ? 0 : 1;
        for (const Entry& entry : mAdded) n += entry.removed ? 0 : 1;
        return n;
    }

private:
    struct Entry {
        int token;
        Handler handler;
        bool removed = false;     // a handler may unsubscribe itself: it is destroyed only after the Raise
    };

    void Compact()
    {
        for (Entry& entry : mAdded) mHandlers.push_back(std::move(entry));
        mAdded.clear();
        std::erase_if(mHandlers, [](const Entry& e) { return e.removed; });
    }

    std::vector<Entry> mHandlers;
    std::vector<Entry> mAdded;
    int mNextToken = 1;
    int mRaising = 0;
};
